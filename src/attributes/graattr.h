// Jw_cad's display attributes: pen colours, widths, point radii, layer states.
#pragma once

namespace kevra {

class TgraAttribute {
public:
    // Filled in by the attribute tables' implementation.
};

}  // namespace kevra
