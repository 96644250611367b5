// Hit marks: red rings of the given radius on the base points of matching texts and dimension
// texts, placed with the layer group's scale, stopped by Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/unitgra.h"
#include "render_fixture.h"

namespace kevra {
namespace {

using Marks = testing::RenderFixture;

// The polyline points of one ring of radius r about (cx, cy), as WorldEllipse draws it.
std::vector<RecordedSegment> RingAt(const TView& V, double cx, double cy, double r) {
    RecordingCanvas ref;
    WorldEllipse(ref, V, cx, cy, r, 1.0, 0.0);
    return ref.Segments();
}

bool SameSegments(const std::vector<RecordedSegment>& a, const std::vector<RecordedSegment>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x1 != b[i].x1 || a[i].y1 != b[i].y1 || a[i].x2 != b[i].x2 || a[i].y2 != b[i].y2)
            return false;
    return true;
}

TEST_F(Marks, RingsOnScaledBasePoints) {
    SetView(0, 0, 200, 200, 1, 200, 200);
    jg.LGrpScale[5] = 50;
    AddText(u"KEY KEY", 5000, 2500).att.LGrp = 5;  // twice in the text: one ring
    AddText(u"other", 10, 10);
    TJwwEntDim& d = AddDim(u"key", 30, 40);
    d.txt.att.LGrp = 5;  // the text part's own group places the ring
    d.txt.x1 = 1500;
    d.txt.y1 = 2000;
    d.lin.att.LGrp = 0;
    Search(u"key", false);
    jg.GLDrawMarking2(canvas, V, 10);

    std::vector<RecordedSegment> want = RingAt(V, 100, 50, 10);
    const std::vector<RecordedSegment> dimRing = RingAt(V, 30, 40, 10);
    want.insert(want.end(), dimRing.begin(), dimRing.end());
    const std::vector<RecordedSegment> got = canvas.Segments();
    EXPECT_TRUE(SameSegments(got, want));
    for (const RecordedSegment& s : got) {
        EXPECT_EQ(s.state.penColor, clRed);
        EXPECT_EQ(s.state.penStyle, PenStyle::Solid);
        EXPECT_EQ(s.state.penWidth, 3);
    }
    // The counters belong to the drawing pass.
    EXPECT_EQ(jg.b_out1, 0);
    EXPECT_EQ(jg.b_out2, 0);
}

TEST_F(Marks, WhichTextsAreMarked) {
    AddText(u"ABC", 10, 10);
    AddText(u"", 20, 20);
    AddText(u" 　", 30, 30);
    AddDim(u"", 40, 40);
    struct Case {
        std::u16string keyword;
        bool exact;
        std::size_t rings;
    } cases[] = {
        {u"ZZZ", false, 0}, {u"", false, 0},
        {u"", true, 3},  // the empty and blank texts and the empty dimension text
        {u"b", false, 1},   {u"b", true, 0},
    };
    const std::size_t perRing = RingAt(V, 10, 10, 2).size();
    for (const Case& c : cases) {
        RecordingCanvas got;
        got.SetPenColor(0x123456);
        Search(c.keyword, c.exact);
        jg.GLDrawMarking2(got, V, 2);
        EXPECT_EQ(got.Segments().size(), c.rings * perRing) << platform::ToUtf8(c.keyword);
        // Without a hit the pen is not touched.
        if (c.rings == 0) {
            EXPECT_EQ(got.State().penColor, 0x123456u);
        }
    }
}

TEST_F(Marks, RadiusInPixelsStaysAfterZoom) {
    AddText(u"KEY", 25, 25);
    Search(u"KEY", false);
    // Ten pixels at 2 and at 4 pixels per unit: the ring spans 20 pixels across either way.
    for (double scale : {2.0, 4.0}) {
        SetView(25 - 50 / scale, 25 - 50 / scale, 25 + 50 / scale, 25 + 50 / scale, scale, 100,
                100);
        RecordingCanvas got;
        jg.GLDrawMarking2(got, V, 10 / scale);
        int minX = 1000, maxX = -1000;
        for (const RecordedSegment& s : got.Segments()) {
            minX = std::min({minX, s.x1, s.x2});
            maxX = std::max({maxX, s.x1, s.x2});
        }
        EXPECT_EQ(minX, 40) << scale;
        EXPECT_EQ(maxX, 60) << scale;
    }
}

TEST_F(Marks, EscapeStopsTheMarks) {
    for (int i = 0; i < 25; ++i) AddText(u"KEY", 10, 10);
    AddDim(u"KEY", 20, 20);
    Search(u"KEY", false);
    const std::size_t perRing = RingAt(V, 10, 10, 2).size();
    struct Case {
        int stopAt;
        std::size_t rings;
    } cases[] = {
        {1, 0},   // held from the start: nothing
        {2, 1},   // the poll at text 0
        {3, 11},  // at text 10
        {5, 25},  // between texts and dimensions
        {6, 26},  // at dimension 0, after its ring
        {0, 26},
    };
    for (const Case& c : cases) {
        int polls = 0;
        platform::SetEscapeProbeForTesting([&] { return ++polls == c.stopAt; });
        RecordingCanvas got;
        jg.GLDrawMarking2(got, V, 2);
        EXPECT_EQ(got.Segments().size(), c.rings * perRing) << c.stopAt;
    }
}

}  // namespace
}  // namespace kevra
