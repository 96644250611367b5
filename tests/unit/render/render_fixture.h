// Test fixture for the drawing pass, renderers, hit marks and picking: a known view, a drawing
// object to fill by hand, and an Escape probe that is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../view_fixture.h"
#include "model/jgdata.h"
#include "platform/platform.h"
#include "util/myfunc.h"

namespace kevra::testing {

// Appends a default record to a list.
template <class T>
T& AddEnt(std::vector<T>& list) {
    return list.emplace_back();
}

class RenderFixture : public ViewFixture {
  protected:
    void TearDown() override {
        platform::SetEscapeProbeForTesting({});
        ViewFixture::TearDown();
    }

    // Keyword as the search command hands it over.
    void Search(std::u16string_view keyword, bool exact, bool draw = true) {
        jg.b_keyw = NormalizeSearchText(keyword);
        jg.b_chC = exact;
        jg.b_chA = draw;
    }

    TJwwEntText& AddText(std::u16string st, double x = 10, double y = 10, int pen = 2) {
        TJwwEntText& t = AddEnt(jg.EntText);
        t.att.Col = pen;
        t.att.Ltp = 1;
        t.mw = t.mh = 3;
        t.x1 = x;
        t.y1 = y;
        t.x2 = 1;
        t.fo = u"ＭＳ ゴシック";
        t.st = std::move(st);
        return t;
    }

    TJwwEntDim& AddDim(std::u16string st, double x = 20, double y = 20) {
        TJwwEntDim& d = AddEnt(jg.EntDim);
        d.att.Col = 2;
        d.lin.att.Col = 2;
        d.lin.att.Ltp = 1;
        d.lin.x1 = x;
        d.lin.y1 = y - 2;
        d.lin.x2 = x + 10;
        d.lin.y2 = y - 2;
        d.txt.att.Col = 2;
        d.txt.no = 2;
        d.txt.mw = d.txt.mh = 3;
        d.txt.x1 = x;
        d.txt.y1 = y;
        d.txt.x2 = 1;
        d.txt.fo = u"ＭＳ ゴシック";
        d.txt.st = std::move(st);
        return d;
    }

    TJwwEntLine& AddLine(double x1, double y1, double x2, double y2, int pen = 2, int ltp = 1) {
        TJwwEntLine& l = AddEnt(jg.EntLine);
        l.att.Col = pen;
        l.att.Ltp = ltp;
        l.x1 = x1;
        l.y1 = y1;
        l.x2 = x2;
        l.y2 = y2;
        return l;
    }

    TJGdata jg;
};

}  // namespace kevra::testing
