// Layout of a text entity: paper units, base point, face-name style marks, then the run.
#pragma once

#include <string>
#include <string_view>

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

// Draws a text entity (GLDrawText of the drawing object). s divides the file coordinates into
// paper units (1 when they already are, else the layer group's scale); dcol ≥ 0 overrides the
// pen colour. A text that describes a picture ("^@BM" with a comma) draws nothing here.
void DrawTextEntity(Canvas& C, double s, int dcol, const TTextEntityFields& e);

// A disc (view units) that holds everything DrawTextEntity draws for e and s, so that a text far
// outside the view can be skipped: its centre (cx, cy) and radius r. Only plain texts get one:
// false (no bound) for a text with escapes or spacing markers, one that may be a special-text
// code, one with proportional spacing, and any text with a number that is not finite.
// With end given, the bound holds at every view scale: the drawing lies within r of the segment
// from (cx, cy) to *end (the run's end point, where a run with a negative width starts and where
// the line that stands for a text of a size out of range goes). Without it, within r of (cx, cy)
// at the present view scale.
struct TTextEnd {
    double x = 0, y = 0;
};
bool TextEntityReach(const TTextEntityFields& e, double s, double& cx, double& cy, double& r,
                     TTextEnd* end = nullptr);

}  // namespace kevra
