// Spacing markers at the end of a text.
#include "text/text_markers.h"

#include <algorithm>

#include "text/text_units.h"

namespace kevra {

namespace {

// Scans the text once, summing the gaps and noting the markers that end it. The markers then come
// off from the back: half-width dot, full-width dots, caret with digit. Each step works on the
// text, w and sp that the one before it left.
constexpr char16_t kHalfDot = 0xFF65;  // ･ HALFWIDTH KATAKANA MIDDLE DOT
constexpr char16_t kFullDot = 0x30FB;  // ・ KATAKANA MIDDLE DOT

void DropLast(std::u16string& s, std::size_t n) {
    s.resize(s.size() - std::min(n, s.size()));
}

}  // namespace

void ApplyTextMarkers(std::u16string& s, int U, double& w, double& sp) {
    double gap = 0;  // the gaps after every character but the last
    bool dot = false;
    std::size_t dots = 0;
    int digit = 0;
    bool caret = false;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = CharUnitsAt(s, i);
        const bool last = i + n >= s.size();
        const char16_t c = n == 1 ? s[i] : 0;
        if (!last) gap += (n == 1 && IsHalfWidthUnit(c)) ? sp / 2 : sp;
        if (c == kHalfDot && last) {
            dot = true;
            caret = false;
        } else if (c == kFullDot) {
            ++dots;
            caret = false;
        } else if (c == u'^') {
            digit = 0;
            caret = true;
        } else if (c >= u'1' && c <= u'9' && caret) {
            digit = c - u'0';
            caret = false;
        } else {
            // An ordinary character cancels the markers seen so far, so only those at the end
            // count.
            dot = false;
            dots = 0;
            digit = 0;
            caret = false;
        }
        i += n;
    }

    if (dot) {
        DropLast(s, 1);
        const int u = LeadingWidthUnits(s);
        if (u > 0) {
            sp = (w / 2 + gap) / u * 2;
            // The full-width dots below spread this sum again, so it must already hold the
            // half-width dot's share.
            gap = w / 2 + gap;
        }
    }
    if (dots > 0) {
        DropLast(s, dots);
        const int u = LeadingWidthUnits(s);
        // For 漢字・ with w 4 and sp 0, 4 over 2 units gives sp 4, so the run still spans 12.
        if (u > 0) sp = (static_cast<double>(dots) * w + gap) / u * 2;
    }
    if (digit > 0) {
        DropLast(s, 2);
        // At least 2 units must remain, which keeps the factor positive: U 10 with ^2 gives 0.8.
        if (U - digit >= 2) {
            const double r = static_cast<double>(U - digit) / U;
            w *= r;
            sp *= r;
        }
    }
}

}  // namespace kevra
