// TSharedText: an immutable string whose copies share one buffer. A drawing's texts mostly use a
// handful of faces; holding a text's face name this way costs one allocation per face instead of
// one per text (a face with its marks, "<ＭＳ ゴシック>", is too long to be held inside a string).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kevra {

class TSharedText {
  public:
    TSharedText() = default;
    explicit TSharedText(std::u16string_view s)
        : p_(s.empty() ? nullptr : std::make_shared<const std::u16string>(s)) {}
    TSharedText& operator=(std::u16string_view s) { return *this = TSharedText(s); }
    // A literal would otherwise match both the one above and the copy assignment.
    TSharedText& operator=(const char16_t* s) { return *this = std::u16string_view(s); }

    std::u16string_view view() const {
        return p_ ? std::u16string_view(*p_) : std::u16string_view();
    }
    operator std::u16string_view() const { return view(); }

    friend bool operator==(const TSharedText& a, std::u16string_view b) { return a.view() == b; }

  private:
    std::shared_ptr<const std::u16string> p_;  // none for the empty text
};

}  // namespace kevra
