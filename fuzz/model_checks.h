// Checks of a model that every reader must leave behind, for the fuzz targets.
#pragma once

#include <vector>

#include "model/entity_kinds.h"
#include "model/jgdata.h"

namespace kevra::fuzzing {

// The entity index names every entity of every list once, in the order of each list: the k-th
// entry of a kind in EntNo is entry k of that kind's list.
inline bool IndexMatchesLists(const TJGdata& d) {
    std::vector<int> next(16, 0);
    for (const TJwwEntNo& e : d.EntNo) {
        if (e.yn < 1 || e.yn > 15 || e.no != next[static_cast<std::size_t>(e.yn)]) return false;
        ++next[static_cast<std::size_t>(e.yn)];
    }
    return WalkKinds(TAllKinds{}, [&](auto kind) {
        return next[static_cast<std::size_t>(kind.code)] == TJGdata::Count(kind.List(d));
    });
}

}  // namespace kevra::fuzzing
