// Layout of a text entity.
#include "text/text_entity.h"

#include <algorithm>
#include <cmath>

#include "common/view.h"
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

void RunEnds(const TTextEntityFields& e, double s, double& xs, double& ys, double& xe, double& ye) {
    const bool vertical = e.no == 1;
    xs = e.x1 / s;
    ys = e.y1 / s;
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
    xe = e.x2 / s + xs;
    ye = e.y2 / s + ys;
}

bool TextEntityBox(const TTextEntityFields& e, double s, double& x1, double& y1, double& x2,
                   double& y2) {
    const std::u16string_view st = e.st;
    if (st.empty()) return false;
    // Special-text codes begin with one of these and may expand to long values; spacing markers
    // (a caret and a digit, middle dots at the end) and escapes change the advance.
    constexpr std::u16string_view kCodeStarts = u"$%&=_";
    if (kCodeStarts.find(st[0]) != std::u16string_view::npos) return false;
    if (st.find(u'^') != std::u16string_view::npos) return false;
    if (st.back() == u'\u30FB' || st.back() == u'\uFF65') return false;
    // Proportional spacing advances by widths the platform measures. A run drawn backwards (a
    // negative size along it) turns the sign of the spacing before the range is tested, so either
    // sign may be proportional.
    if (std::fabs(e.md) >= 0.0009999999 && std::fabs(e.md) <= 0.0100000001) return false;
    double xs, ys, xe, ye;
    RunEnds(e, s, xs, ys, xe, ye);
    const bool vertical = e.no == 1;
    const double h = std::fabs(vertical ? e.mw : e.mh);
    const double w = std::fabs(vertical ? e.mh : e.mw);
    // The run goes from the start along the line to the end (or, with a negative width, from the
    // end back), each character advancing at most w + |md| (U half-width units in all); a text of
    // a size out of range is a line from start to end. Each character's cell reaches at most
    // 2w + 3h from its place (reference corner, cell, a face turned by 180 degrees).
    const double run = (TextWidthUnits(st) / 2.0 + 1) * (w + std::fabs(e.md));
    const double a = AngleOf(xe - xs, ye - ys);
    const double ux = std::cos(a) * run, uy = std::sin(a) * run;
    const double pad =
        (2 * w + 3 * h) * (1 + 1e-9) + (run + std::fabs(xe - xs) + std::fabs(ye - ys)) * 1e-9;
    x1 = std::min({xs, xs + ux, xe, xe - ux}) - pad;
    x2 = std::max({xs, xs + ux, xe, xe - ux}) + pad;
    y1 = std::min({ys, ys + uy, ye, ye - uy}) - pad;
    y2 = std::max({ys, ys + uy, ye, ye - uy}) + pad;
    return std::isfinite(x1) && std::isfinite(x2) && std::isfinite(y1) && std::isfinite(y2);
}

void DrawTextEntity(Canvas& C, const TView& V, const TTextVars& vars, double s, int dcol,
                    const TTextEntityFields& e) {
    if (e.st.starts_with(u"^@BM") && e.st.find(u',') != std::u16string_view::npos) return;
    SetEntityPen(C, e.Col, 1);
    if (dcol >= 0) {
        C.SetPenColor(static_cast<TColor>(dcol));
        C.SetFontColor(static_cast<TColor>(dcol));
    }
    const bool vertical = e.no == 1;
    double xs, ys, xe, ye;
    RunEnds(e, s, xs, ys, xe, ye);

    const double h = vertical ? e.mw : e.mh;
    const double w = vertical ? e.mh : e.mw;
    int flags = 0;
    std::u16string face = FaceOfMarks(e.fo, flags);
    if (vertical) face.insert(face.begin(), u'@');
    DrawSpecialText(C, V, vars, flags, face, xs, ys, xe, ye, h, w, e.md, e.st);
}

}  // namespace kevra
