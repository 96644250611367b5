// Layout of a text entity.
#include "text/text_entity.h"

#include <algorithm>
#include <cmath>

#include "common/gval.h"
#include "graphics/unitgra.h"
#include "text/text_draw.h"
#include "text/text_units.h"
#include "util/myfunc.h"

namespace kevra {

std::u16string FaceOfMarks(std::u16string_view fo, int& flags) {
    flags = 0;
    if (fo.ends_with(u"!/") || fo.ends_with(u"/!")) {
        flags = kTextBold | kTextItalic;
        fo.remove_suffix(2);
    } else if (fo.ends_with(u'/')) {
        flags = kTextItalic;
        fo.remove_suffix(1);
    } else if (fo.ends_with(u'!')) {
        flags = kTextBold;
        fo.remove_suffix(1);
    }
    if (fo.starts_with(u'<')) fo.remove_prefix(1);
    if (fo.ends_with(u'>')) fo.remove_suffix(1);
    return std::u16string(fo);
}

bool TextEntityReach(const TTextEntityFields& e, double s, double& cx, double& cy, double& r,
                     TTextEnd* end) {
    const std::u16string_view st = e.st;
    if (st.empty()) return false;
    // Special-text codes begin with one of these and may expand to long values; spacing markers
    // (a caret and a digit, middle dots at the end) and escapes change the advance.
    constexpr std::u16string_view kCodeStarts = u"$%&=_";
    if (kCodeStarts.find(st[0]) != std::u16string_view::npos) return false;
    if (st.find(u'^') != std::u16string_view::npos) return false;
    if (st.back() == u'\u30FB' || st.back() == u'\uFF65') return false;
    // Proportional spacing advances by widths the platform measures.
    if (e.md >= 0.0009999999 && e.md <= 0.0100000001) return false;
    cx = e.x1 / s;
    cy = e.y1 / s;
    // From the base point: the shift to the start of the run and the run itself, each at most
    // (U / 2 + 1) advances of a full-width character (U half-width units), then a character cell
    // of at most |mw| + |mh| each way, turned or hanging, and the cell height across the run.
    const double advance = std::max(std::fabs(e.mw), std::fabs(e.mh)) + std::fabs(e.md);
    const double cell = std::fabs(e.mw) + std::fabs(e.mh);
    // A text has at most two half-width units per code unit (counting them would cost a pass).
    r = (2 * static_cast<double>(st.size()) + 2) * advance + 3 * cell;
    // The run's end point matters when the run starts there (a negative width) or when the size
    // is out of range and a line to it stands for the text.
    const bool vertical = e.no == 1;
    const double h = vertical ? e.mw : e.mh;
    const double w = vertical ? e.mh : e.mw;
    if (end) {
        end->x = cx + e.x2 / s;
        end->y = cy + e.y2 / s;
        if (!std::isfinite(end->x) || !std::isfinite(end->y)) return false;
    } else if (!(w >= 0) || !SizeFits(h, ViewScale) || !SizeFits(w, ViewScale)) {
        r += std::fabs(e.x2 / s) + std::fabs(e.y2 / s);
    }
    return std::isfinite(cx) && std::isfinite(cy) && std::isfinite(r);
}

void DrawTextEntity(Canvas& C, double s, int dcol, const TTextEntityFields& e) {
    if (e.st.starts_with(u"^@BM") && e.st.find(u',') != std::u16string_view::npos) return;
    SetEntityPen(C, e.Col, 1);
    if (dcol >= 0) {
        C.SetPenColor(static_cast<TColor>(dcol));
        C.SetFontColor(static_cast<TColor>(dcol));
    }
    const bool vertical = e.no == 1;
    double xs = e.x1 / s;
    double ys = e.y1 / s;

    // Offset of the base point in the run's box, L along the run and H across it.
    double L = TextSpan(e.st, e.mw, e.md);
    double H = e.mh;
    if (vertical) ExchangeReal(L, H);
    double dx = 0, dy = 0;
    if (e.cc >= 0 && e.cc <= 8) {
        dx = e.cc % 3 == 0 ? 0 : e.cc % 3 == 1 ? -L / 2 : -L;
        dy = e.cc / 3 == 0 ? 0 : e.cc / 3 == 1 ? -H / 2 : -H;
    }
    const double a = AngleOf(e.x2, e.y2);
    xs += RotateX(dx, dy, 0, 0, a);
    ys += RotateY(dx, dy, 0, 0, a);
    const double xe = e.x2 / s + xs;
    const double ye = e.y2 / s + ys;

    const double h = vertical ? e.mw : e.mh;
    const double w = vertical ? e.mh : e.mw;
    int flags = 0;
    std::u16string face = FaceOfMarks(e.fo, flags);
    if (vertical) face.insert(face.begin(), u'@');
    DrawSpecialText(C, flags, face, xs, ys, xe, ye, h, w, e.md, e.st);
}

}  // namespace kevra
