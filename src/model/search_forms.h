// The keyword match rule and a store of normalised search forms, filled once per entity so that
// redrawing a large drawing does not normalise every text again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "util/substring.h"
#include "util/wildcard.h"

namespace kevra {

// Whether the normalised text T is a hit for the normalised keyword: with exact, T equals the
// keyword code unit for code unit (so an empty keyword hits exactly the empty forms); otherwise
// the keyword occurs in T as a contiguous run of code units, never when either is empty (the
// rule of FindText, inline here because the search pass runs it once per text). Linear in the
// lengths of T and the keyword, however long and repetitive both are.
inline bool SearchTextMatches(std::u16string_view T, std::u16string_view keyw, bool exact) {
    if (exact) return T == keyw;
    return !keyw.empty() && FindUnits(T, keyw) != std::u16string_view::npos;
}

// The same rule when the keyword may be a wildcard pattern: with one, the pattern decides.
inline bool SearchTextMatches(std::u16string_view T, std::u16string_view keyw, bool exact,
                              const TWildcard* wild) {
    if (wild) return wild->Matches(T, exact);
    return SearchTextMatches(T, keyw, exact);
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
    // Changes with every Clear: what was worked out from the entries held before is stale.
    std::size_t Generation() const { return generation_; }

  private:
    std::size_t generation_ = 0;
    std::u16string pool_;            // the forms one after the other
    std::vector<std::size_t> ends_;  // end of entry i in pool_
    std::u16string scratch_;         // reused normalisation buffer
};

// Running counts of the entries of a store of forms that match one keyword: Prefix()[i] is the
// number of hits among entries 0 .. i − 1. Worked out by one pass over a whole list and reused by
// passes that visit only a few entries of it (a view zoomed in on a large drawing), which must
// still report the counts of the whole list, or of its first entries when Escape stops them.
class TMatchCounts {
  public:
    // Whether the counts are those of the keyword over the first n entries of forms.
    bool Fits(const TSearchForms& forms, std::u16string_view keyw, bool exact, int n) const {
        return n >= 0 && prefix_.size() == static_cast<std::size_t>(n) + 1 &&
               generation_ == forms.Generation() && forms.Size() >= prefix_.size() - 1 &&
               exact_ == exact && keyw_ == keyw;
    }
    const std::vector<int>& Prefix() const { return prefix_; }
    // Starts counting anew for a keyword; then Add once per entry in list order.
    void Start(const TSearchForms& forms, std::u16string_view keyw, bool exact, int n) {
        keyw_.assign(keyw);
        exact_ = exact;
        generation_ = forms.Generation();
        prefix_.clear();
        prefix_.reserve(static_cast<std::size_t>(n) + 1);
        prefix_.push_back(0);
    }
    void Add(int hitsSoFar) { prefix_.push_back(hitsSoFar); }
    // A pass that stopped before the end leaves counts that fit nothing.
    void Drop() { prefix_.clear(); }

  private:
    std::u16string keyw_;
    bool exact_ = false;
    std::size_t generation_ = 0;
    std::vector<int> prefix_;
};

}  // namespace kevra
