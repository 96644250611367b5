// Layout of a text entity.
#include "text/text_entity.h"

#include "graphics/unitgra.h"
#include "text/text_draw.h"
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
