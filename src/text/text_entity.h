// Layout of a text entity: paper units, base point, face-name style marks, then the run.
#pragma once

#include <string>
#include <string_view>

#include "common/textvars.h"
#include "common/view.h"
#include "graphics/canvas.h"

namespace kevra {

// The fields of a text entity record that its drawing reads (the record, TJwwEntText, belongs to
// the drawing object; TextEntityFieldsOf takes them from it).
struct TTextEntityFields {
    int Col = 0;  // pen number: the text colour
    int no = 0;   // 1 vertical writing, anything else horizontal
    int cc = 0;   // base point 0..8 (bottom left .. top right); any other value acts as 0
    double mw = 0, mh = 0, md = 0;  // character width, height and gap: paper units
    double x1 = 0, y1 = 0;          // base point: file units
    double x2 = 0, y2 = 0;          // direction from the start of the run to its end: file units
    std::u16string_view fo;         // face name with style marks
    std::u16string_view st;         // the text
};

template <class TText>
TTextEntityFields TextEntityFieldsOf(const TText& e) {
    return {e.att.Col, e.no, e.cc, e.mw, e.mh, e.md, e.x1, e.y1, e.x2, e.y2, e.fo, e.st};
}

// Takes the style marks off a face name: a trailing "!/" or "/!" (bold italic), else "/"
// (italic), else "!" (bold); then a leading "<" and a trailing ">". Returns the face, flags
// receives the style bits (0 without a mark).
std::u16string FaceOfMarks(std::u16string_view fo, int& flags);

// Where DrawTextEntity puts the run of e: its start (xs, ys) after the base-point shift and its
// end (xe, ye), in view units (s as for DrawTextEntity).
void RunEnds(const TTextEntityFields& e, double s, double& xs, double& ys, double& xe, double& ye);

// Draws a text entity (GLDrawText of the drawing object). s divides the file coordinates into
// paper units (1 when they already are, else the layer group's scale); dcol ≥ 0 overrides the
// pen colour; vars is the drawing's text-variable context. A text that describes a picture ("^@BM"
// with a comma) draws nothing here.
void DrawTextEntity(Canvas& C, const TView& V, const TTextVars& vars, double s, int dcol,
                    const TTextEntityFields& e);

// A box [x1, x2] × [y1, y2] (view units) that holds everything DrawTextEntity draws for e and s,
// at any view scale, so that a text far outside the view can be skipped. Only plain texts get
// one: false (no bound) for a text with escapes or spacing markers, one that may be a special-text
// code, one with proportional spacing, and any text with a number that is not finite.
bool TextEntityBox(const TTextEntityFields& e, double s, double& x1, double& y1, double& x2,
                   double& y2);

}  // namespace kevra
