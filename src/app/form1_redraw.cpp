// TForm1's redraw of the view, the paint event, and the search command.
#include "app/form1.h"

#include <chrono>
#include <thread>

#include "app/dpi_scale.h"
#include "app/file_search.h"
#include "app/search.h"
#include "app/viewbackground.h"
#include "attributes/graattr.h"
#include "common/abort.h"
#include "graphics/unitgra.h"
#include "model/jgdata.h"
#include "util/myfunc.h"

namespace kevra {

void TForm1::RedrawView() {
    LastPassStopped = false;
    if (!FirstDrawFlag || !JG) return;
    // A held Escape would stop the drawing pass at once: wait for its release.
    while (CheckDrawAbort()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    DrawRB1 = false;

    Canvas& c = host_.ViewCanvas();
    const int w = PaintBoxWidth();
    const int h = PaintBoxHeight();
    DrawViewBackground(c, View, w, h, {grd, grdn, grdx, grdy});
    // A pass stopped by Escape has partial counts.
    LastPassStopped = !JG->GLDrawALL_Kevra(c, View);
    if (host_.GetMarkHits())
        JG->GLDrawMarking2(c, View, ScaleForDpi(10, host_.ScreenDpi()) / View.ViewScale);
    // The current hit of the hits window, marked or not, over the red rings.
    if (HitsOpen && HitIndex >= 0 && HitIndex < static_cast<int>(Hits.size()))
        DrawHitRing(c, View, Hits[static_cast<std::size_t>(HitIndex)]);

    // The copy that paint events show; a picture cut short by Escape is kept as it is.
    RepBmp.reset();
    RepBmp = c.CopyToBitmap(w, h);
}

void TForm1::PaintBox1Paint() {
    if (!Running()) return;
    DrawRB1 = false;
    if (!RepBmp) {
        ZoomFitAll();  // first paint after start-up, or the last copy failed
        return;
    }
    Canvas& c = host_.ViewCanvas();
    const int w = PaintBoxWidth();
    const int h = PaintBoxHeight();
    // After an enlargement the blue frame and the background show beyond the old picture.
    ClearCanvas(c, w, h);
    SetPlainPen(c, clBlue, 0, 0);
    PixRect(c, 0, 0, w - 1, h - 1);
    c.DrawBitmap(0, 0, *RepBmp);
}

void TForm1::Button3Click() {
    SearchKeyword(Wildcard);
}

void TForm1::SearchKeyword(bool wildcard) {
    if (!JG) return;
    const std::u16string t = host_.GetKeywordText();
    if (!t.empty()) host_.SetKeywordHistory(PutKeywordFirst(host_.GetKeywordHistory(), t));
    host_.SetKeywordText(t);  // changing the list can empty the edit field
    if (wildcard && WildcardPatternTooLong(t)) {
        // The folder window refuses such a pattern before handing it on; a caller that did not
        // gets the same refusal in the report list rather than a walk of minutes.
        ShowReport({std::u16string(kPatternTooLongText)});
        return;
    }

    SetSearch(*JG, t, host_.GetExactMatch(), true, wildcard);
    HitIndex = -1;  // the old hit is no hit of the new search
    RedrawView();
    ShowReport(SearchReportLines(JG->b_out1, JG->b_out2, LastPassStopped, BlocksLeftOut));
    Searched = true;
    SearchStopped = LastPassStopped;
    SearchedTexts = JG->b_out1;
    SearchedDims = JG->b_out2;
    if (HitsOpen) FillHits();
}

}  // namespace kevra
