// The keyword match rule and a store of normalised search forms, filled once per entity so that
// redrawing a large drawing does not normalise every text again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kevra {

// Whether the normalised text T is a hit for the normalised keyword: with exact, T equals the
// keyword code unit for code unit (so an empty keyword hits exactly the empty forms); otherwise
// the keyword occurs in T as a contiguous run of code units, never when either is empty (the
// rule of FindText, inline here because the search pass runs it once per text).
inline bool SearchTextMatches(std::u16string_view T, std::u16string_view keyw, bool exact) {
    if (exact) return T == keyw;
    return !keyw.empty() && T.find(keyw) != std::u16string_view::npos;
}

// Normalised forms of a list of strings, kept in one buffer. Entry i is the form of the i-th
// string of its list; entries are added in list order and never change. The owner empties the
// store whenever its list is rebuilt (the entities are not edited once read).
class TSearchForms {
  public:
    // Entries held so far.
    std::size_t Size() const { return ends_.size(); }
    // Entry i; i < Size().
    std::u16string_view At(std::size_t i) const {
        const std::size_t from = i == 0 ? 0 : ends_[i - 1];
        return std::u16string_view(pool_.data() + from, ends_[i] - from);
    }
    // Appends the normalised form of text as the next entry.
    void Append(std::u16string_view text);
    void Clear();

  private:
    std::u16string pool_;            // the forms one after the other
    std::vector<std::size_t> ends_;  // end of entry i in pool_
    std::u16string scratch_;         // reused normalisation buffer
};

}  // namespace kevra
