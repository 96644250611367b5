// Splitting one line of the exchange file into tokens: views of the line, no allocation per token.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kevra {

// Tokens of one line. Blanks (space, tab) separate tokens; a double quote is dropped and, like an
// equals sign (which is kept), switches to literal mode, in which the rest of the line joins the
// current token. A line ending in blanks therefore has an empty last token that counts.
class TTempTokens {
  public:
    static constexpr int kMaxTokens = 400;  // tokens beyond the 400th are dropped

    // Splits a line. The tokens are views of `line` (or of an internal buffer when a quote sits
    // inside a token), valid until the next Split and while `line` lives.
    void Split(std::u16string_view line);

    // Number of tokens n (at least 1; token 0 is empty only for an empty or blank line).
    int Count() const { return n_; }
    // Token k; empty when the line does not reach it.
    std::u16string_view operator[](int k) const {
        return (k >= 0 && k < n_) ? tok_[static_cast<std::size_t>(k)] : std::u16string_view();
    }

  private:
    std::array<std::u16string_view, kMaxTokens> tok_{};
    int n_ = 0;
    // A token joined across a dropped quote ("cn" + "$<font>" from cn"$<font>). At most one per
    // line, because literal mode lasts to the end of the line. Reused, so it rarely allocates.
    std::u16string joined_;
};

}  // namespace kevra
