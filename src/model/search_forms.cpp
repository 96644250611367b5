// The store of normalised search forms.
#include "model/search_forms.h"

#include "util/myfunc.h"

namespace kevra {

void TSearchForms::Append(std::u16string_view text) {
    NormalizeSearchTextInto(text, scratch_);
    pool_ += scratch_;
    // Each entry is where its form ends in pool_; it starts at the previous end, or 0. An empty
    // form repeats that end.
    ends_.push_back(pool_.size());
}

void TSearchForms::Clear() {
    ++generation_;
    pool_.clear();
    pool_.shrink_to_fit();
    ends_.clear();
    ends_.shrink_to_fit();
    scratch_.clear();
}

}  // namespace kevra
