// Models and views shared by the redraw, pick and Escape benchmarks: the synthetic drawings of
// 10 k, 100 k and 1 M entities, read once per process, and the views the window shows of them.
#pragma once

#include <map>
#include <memory>

#include "app/viewnav.h"
#include "attributes/graattr.h"
#include "common/view.h"
#include "exchange_gen.h"
#include "model/jgdata.h"
#include "platform/platform.h"

namespace kevra::bench {

// The drawing of `entities` entities (seed 1), read as the program reads it; the attribute tables
// are the program's own. Kept for the life of the process.
inline TJGdata& Drawing(int entities) {
    static std::map<int, std::unique_ptr<TJGdata>> models;
    auto& d = models[entities];
    if (!d) {
        const std::string bytes = MakeExchangeFile(entities, 1);
        platform::TextLineReader in;
        in.OpenBytes(bytes);
        d = std::make_unique<TJGdata>();
        d->ReadTempLines(in);
    }
    return *d;
}

// Only the geometry of the 100 k drawing (no texts, no dimensions), or only its texts and
// dimensions: the drawings of the geometry and text rows. Kept for the life of the process.
inline TJGdata& Drawing100kPart(bool geometry) {
    static std::unique_ptr<TJGdata> parts[2];
    auto& d = parts[geometry ? 1 : 0];
    if (!d) {
        const std::string bytes = MakeExchangeFile(100000, 1);
        platform::TextLineReader in;
        in.OpenBytes(bytes);
        d = std::make_unique<TJGdata>();
        d->ReadTempLines(in);
        if (geometry) {
            d->EntText.clear();
            d->EntDim.clear();
        } else {
            d->EntLine.clear();
            d->EntCirc.clear();
            d->EntArc.clear();
            d->EntPnt.clear();
            d->EntMark.clear();
            d->EntSld3.clear();
            d->EntSld4.clear();
            d->EntSldC.clear();
        }
    }
    return *d;
}

// The window's first view of a drawing: its extent fitted to width × height pixels.
inline TView FitView(const TJGdata& d, int width, int height) {
    TView v;
    v.FitViewToExtent(d.GetMinMaxZahyo(), width, height);
    return v;
}

// The fitted view zoomed in about its centre until it shows a hundredth of the width (and of the
// height) of the fitted window.
inline TView ZoomToHundredth(const TJGdata& d, int width, int height) {
    TView v = FitView(d, width, height);
    v.ZoomViewAtPoint(width / 2.0, height / 2.0, 100.0);
    return v;
}

}  // namespace kevra::bench
