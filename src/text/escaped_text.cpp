// Caret escapes inside a text.
#include "text/escaped_text.h"

#include <cmath>
#include <numbers>
#include <string>

#include "attributes/graattr.h"
#include "text/text_draw.h"
#include "text/text_units.h"

namespace kevra {

namespace {

// Change of face or colour made at the next flush.
enum class FaceSwitch {
    None,
    ResetColour,  // pen and brush back to the run's own colour
    Gothic,       // face "ＭＳ ゴシック"
    OwnFace,      // the run's face as passed in
};

// Placement of the character after a mode escape.
enum Mode {
    kPlain = 0,
    kUp = 1,       // ^u superscript
    kDown = 2,     // ^d subscript
    kOver = 3,     // ^o half-size overlay in the centre of the character before
    kOverlay = 4,  // ^n full-size overlay centred on the character before
    kRight4 = 5,   // ^b overlay a quarter width right of centre
    kRight5 = 6,   // ^B overlay a fifth width right of centre
    kCentre = 7,   // ^c half-height character raised to the middle of the line
    kSmall = 8,    // ^w one or two half-size half-width characters over the character before
};

class EscapeLayout {
  public:
    EscapeLayout(Canvas& c, const TView& v, int flags, std::u16string_view face, double x, double y,
                 double angle, double h, double w, double sp)
        : c_(c),
          v_(v),
          flags_(flags),
          runFace_(face),
          angle_(angle),
          h_(h),
          w_(w),
          sp_(sp),
          tx_(std::cos(angle)),
          ty_(std::sin(angle)),
          mx_(std::cos(angle + std::numbers::pi / 2)),
          my_(std::sin(angle + std::numbers::pi / 2)),
          x_(x),
          y_(y),
          curStyle_(flags),
          nextStyle_(flags),
          face_(face),
          ownColour_(c.PenColor()) {}

    void Walk(std::u16string_view s);

  private:
    void Flush(bool faceSwitch);
    void Place(std::u16string_view ch, bool halfWidth);
    void DrawAt(double along, double up, double height, double width, double spacing,
                std::u16string_view ch) {
        DrawTextRun(c_, v_, curStyle_, face_, x_ + along * tx_ + up * mx_, y_ + along * ty_ + up * my_,
                    angle_, height, width, spacing, ch);
    }
    void Advance(double d) {
        x_ += d * tx_;
        y_ += d * ty_;
    }
    void Literal(char16_t e) {
        buffer_ += u'^';
        buffer_ += e;
        prevWidth_ = 1;
    }

    Canvas& c_;
    const TView& v_;
    const int flags_;
    const std::u16string_view runFace_;
    const double angle_, h_, w_, sp_;
    const double tx_, ty_;  // run direction
    const double mx_, my_;  // upward normal
    std::u16string buffer_;
    double x_, y_;  // cursor
    int curStyle_, nextStyle_;
    int nextColour_ = -1;
    FaceSwitch switch_ = FaceSwitch::None;
    std::u16string face_;
    int mode_ = kPlain;
    int prevWidth_ = 0;  // width units of the last character handled, 0 at the start
    bool escapesOn_ = true;
    const TColor ownColour_;
};

void EscapeLayout::Flush(bool faceSwitch) {
    DrawTextRun(c_, v_, curStyle_, face_, x_, y_, angle_, h_, w_, sp_, buffer_);
    Advance(TextWidthUnits(buffer_) * (w_ + sp_) / 2);
    buffer_.clear();
    curStyle_ = nextStyle_;
    if (nextColour_ != -1) {
        // Without the attribute object (never so in the program) the colour stays.
        c_.SetPenColor(static_cast<TColor>(GraAttr().GetAttrColcol(nextColour_)));
        nextColour_ = -1;
    }
    if (!faceSwitch) return;
    switch (switch_) {
        case FaceSwitch::ResetColour:
            c_.SetPenColor(ownColour_);
            c_.SetBrushColor(ownColour_);
            break;
        case FaceSwitch::Gothic:
            face_ = u"ＭＳ ゴシック";
            break;
        case FaceSwitch::OwnFace:
            face_ = runFace_;
            break;
        case FaceSwitch::None:
            break;
    }
    switch_ = FaceSwitch::None;
}

void EscapeLayout::Place(std::u16string_view ch, bool halfWidth) {
    const double h = h_, w = w_, sp = sp_;
    const double ah = std::fabs(h);
    // From the cursor back to the middle of the character before the escape.
    const double D = prevWidth_ * (sp / 2 + w / 4);
    const double step = (w + sp) / 2;
    switch (mode_) {
        case kUp:
            DrawAt(0, ah / 2, h / 2, halfWidth ? w : w / 2, sp, ch);
            Advance(step);
            break;
        case kDown:
            DrawAt(0, 0, h / 2, halfWidth ? w : w / 2, sp, ch);
            Advance(step);
            break;
        case kOver:
            DrawAt(-(D + (halfWidth ? w / 8 : w / 4)), ah / 4, h / 2, w / 2, sp, ch);
            break;
        case kOverlay:
            DrawAt(-(D + (halfWidth ? w / 4 : w / 2)), 0, h, w, sp, ch);
            break;
        case kRight4:
            DrawAt(-(D + (halfWidth ? w / 8 : w / 4)), 0, h, w, sp, ch);
            break;
        case kRight5:
            DrawAt(-(D + (halfWidth ? 0.15 * w : 0.3 * w)), 0, h, w, sp, ch);
            break;
        case kCentre:
            DrawAt(0, ah / 4, h / 2, halfWidth ? w : w / 2, sp, ch);
            Advance(step);
            break;
        case kSmall:  // half-width characters only; the caller joins a second one
            DrawAt(-(D + static_cast<double>(ch.size()) * w / 8), ah / 4, h / 2, w / 2, 0, ch);
            break;
        default:
            break;
    }
}

void EscapeLayout::Walk(std::u16string_view s) {
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        if (s[i] != u'^') {
            const std::u16string_view ch = s.substr(i, CharUnitsAt(s, i));
            i += ch.size();
            if (ch.size() == 1 && IsHalfWidthUnit(ch[0])) {
                if (mode_ == kPlain) {
                    buffer_ += ch;
                } else if (mode_ == kSmall && i < n && IsHalfWidthUnit(s[i])) {
                    const char16_t two[2] = {ch[0], s[i]};
                    ++i;
                    Place(std::u16string_view(two, 2), true);
                } else {
                    Place(ch, true);
                }
                prevWidth_ = 1;
            } else {
                if (mode_ == kPlain) {
                    buffer_ += ch;
                } else if (mode_ == kSmall) {
                    buffer_ += u"^w";
                    buffer_ += ch;
                } else {
                    Place(ch, false);
                }
                prevWidth_ = 2;
            }
            mode_ = kPlain;
            continue;
        }

        if (i + 1 >= n) {  // a caret at the end is drawn as a caret
            buffer_ += u'^';
            break;
        }
        const char16_t e = s[i + 1];
        i += 2;
        if (!escapesOn_) {
            if (e == u'^') {
                Flush(false);
                escapesOn_ = true;
            } else {
                Literal(e);
            }
            continue;
        }
        mode_ = kPlain;
        switch (e) {
            case u'!':
                nextStyle_ |= kTextBold;
                Flush(true);
                break;
            case u'/':
                nextStyle_ |= kTextItalic;
                Flush(true);
                break;
            case u'_':
                nextStyle_ |= kTextUnderline;
                Flush(true);
                break;
            case u'-':
                nextStyle_ |= kTextStrikeOut;
                Flush(true);
                break;
            case u'$': {
                if (i >= n) {
                    buffer_ += u"^$";
                    i = n;
                    break;
                }
                const char16_t f = s[i++];
                if (f >= u'1' && f <= u'9') {  // the only units that read as pen numbers 1 to 9
                    nextColour_ = f - u'0';
                    Flush(true);
                } else {
                    buffer_ += u"^$";
                    buffer_ += f;
                    prevWidth_ = 1;
                }
                break;
            }
            case u'#':
                nextStyle_ = flags_;
                Flush(true);
                break;
            case u'\\':
                if (i < n) {
                    if (s[i] == u'"') switch_ = FaceSwitch::Gothic;
                    ++i;  // any other unit is dropped
                }
                Flush(true);
                break;
            case u'&':
                switch_ = FaceSwitch::OwnFace;
                Flush(true);
                break;
            case u'%':
                nextStyle_ = flags_;
                switch_ = FaceSwitch::ResetColour;
                Flush(true);
                break;
            case u'*':
                escapesOn_ = false;
                Flush(true);
                break;
            case u'u':
            case u'd':
            case u'o':
            case u'n':
            case u'b':
            case u'B':
            case u'c':
            case u'w': {
                if (i >= n || s[i] == u'^') {
                    Literal(e);
                    break;
                }
                static constexpr std::u16string_view kModes = u"udonbBcw";
                mode_ = static_cast<int>(kModes.find(e)) + 1;
                Flush(true);
                break;
            }
            default:
                Literal(e);
                break;
        }
    }
    if (!buffer_.empty()) DrawTextRun(c_, v_, curStyle_, face_, x_, y_, angle_, h_, w_, sp_, buffer_);
}

}  // namespace

void DrawEscapedText(Canvas& c, const TView& v, int flags, std::u16string_view face, double x,
                     double y, double angle, double h, double w, double sp, std::u16string_view s) {
    EscapeLayout(c, v, flags, face, x, y, angle, h, w, sp).Walk(s);
}

}  // namespace kevra
