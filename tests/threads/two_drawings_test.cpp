// Two drawings read, drawn and searched on two threads at once, with nothing shared but the
// program's constant tables: each thread's counts, hit lists and drawing calls are those of the
// same work done alone. Built natively and under ThreadSanitizer, which reports any data race.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/view.h"
#include "graphics/recording_canvas.h"
#include "model/jgdata.h"
#include "platform/platform.h"
#include "util/myfunc.h"

namespace kevra {
namespace {

std::u16string Fixture(const char* name) {
    return platform::FromUtf8(std::string(KEVRA_FIXTURES) + "/" + name);
}

// What one thread finds in one drawing.
struct TOutcome {
    bool read = false;
    int texts = 0, dims = 0;
    std::vector<int> textIndex, dimIndex;
    int passTexts = 0, passDims = 0;  // the counts of the drawing pass
    std::size_t calls = 0, putTexts = 0;
    bool operator==(const TOutcome&) const = default;
};

// Reads the drawing, fits a view to it, draws it (counting as the window's pass does) and lists the
// hits of the keyword; `rounds` times over, a fresh drawing, view and search each time.
TOutcome Work(const std::u16string& path, std::u16string_view keyword, int rounds) {
    TOutcome out;
    for (int r = 0; r < rounds; ++r) {
        auto d = std::make_unique<TJGdata>();
        out.read = d->OpenTempFile(path);
        if (!out.read) return out;
        d->TextVars = TextVarsOf(*d);
        TView view;
        view.FitViewToExtent(d->GetMinMaxZahyo(), 640, 480);
        d->b_chA = true;
        d->b_chC = false;
        d->b_keyw = NormalizeSearchText(keyword);
        RecordingCanvas canvas;
        d->GLDrawALL_Kevra(canvas, view);
        out.passTexts = d->b_out1;
        out.passDims = d->b_out2;
        out.calls = canvas.Calls().size();
        out.putTexts = canvas.Count(CanvasOp::PutText);
        const TSearchHits hits = d->FindHits(d->b_keyw, false, true);
        out.texts = hits.texts;
        out.dims = hits.dims;
        out.textIndex = hits.textIndex;
        out.dimIndex = hits.dimIndex;
    }
    return out;
}

TEST(TwoDrawings, TwoThreadsFindWhatOneThreadFinds) {
    const std::u16string plan = Fixture("search/plan.utf8.txt");
    const std::u16string sample = Fixture("sample.JWC_TEMP.TXT");
    const TOutcome planAlone = Work(plan, u"洋室", 1);
    const TOutcome sampleAlone = Work(sample, u"室", 1);
    ASSERT_TRUE(planAlone.read);
    ASSERT_TRUE(sampleAlone.read);
    EXPECT_GT(planAlone.texts, 0);
    EXPECT_GT(sampleAlone.texts, 0);
    EXPECT_GT(sampleAlone.putTexts, 0u);
    // The drawing pass and the search without drawing agree.
    EXPECT_EQ(planAlone.passTexts, planAlone.texts);
    EXPECT_EQ(sampleAlone.passTexts, sampleAlone.texts);
    EXPECT_EQ(sampleAlone.passDims, sampleAlone.dims);

    TOutcome planThreaded, sampleThreaded;
    std::thread a([&] { planThreaded = Work(plan, u"洋室", 20); });
    std::thread b([&] { sampleThreaded = Work(sample, u"室", 20); });
    a.join();
    b.join();
    EXPECT_EQ(planThreaded, planAlone);
    EXPECT_EQ(sampleThreaded, sampleAlone);
}

}  // namespace
}  // namespace kevra
