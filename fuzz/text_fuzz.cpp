// libFuzzer target of the text engine: random strings, sizes, angles and faces through the text
// entity layout and DrawSpecialText onto a recording canvas. It must not crash, hang or draw more
// characters than the text (with its special-text value) holds.
//
// Input: byte 0 style flags (bits 0-3), vertical (bit 4), direct run (bit 5); byte 1 base-point
// code (signed); then nine numbers (mw, mh, md, x1, y1, x2, y2, layer scale, view scale), each one
// byte choosing from a palette of interesting values, or 0xFF followed by 8 raw bytes; then one
// byte n and n UTF-16LE units of face name; the rest is the text in UTF-16LE.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "common/textvars.h"
#include "common/view.h"
#include "graphics/recording_canvas.h"
#include "platform/platform.h"
#include "text/text_draw.h"
#include "text/text_entity.h"

namespace {

class Input {
  public:
    Input(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    uint8_t Byte() { return p_ < end_ ? *p_++ : 0; }
    double Number() {
        static const double kPalette[] = {
            0,
            1,
            2,
            4,
            6,
            10,
            0.5,
            3.7,
            100,
            1000,
            12345.678,
            -1,
            -4,
            -6,
            -100,
            0.005,
            0.001,
            0.01,
            0.0009999999,
            0.0100000001,
            1e-13,
            1e-300,
            1e15,
            1e308,
            -1e308,
            std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(),
            std::numeric_limits<double>::quiet_NaN(),
            std::numeric_limits<double>::denorm_min(),
        };
        const uint8_t b = Byte();
        if (b != 0xFF) return kPalette[b % (sizeof kPalette / sizeof kPalette[0])];
        double d = 0;
        uint8_t raw[8] = {};
        for (uint8_t& r : raw) r = Byte();
        std::memcpy(&d, raw, sizeof d);
        return d;
    }
    std::u16string Units(size_t n) {
        std::u16string s;
        while (n-- > 0 && end_ - p_ >= 2) {
            s += static_cast<char16_t>(p_[0] | (p_[1] << 8));
            p_ += 2;
        }
        return s;
    }
    size_t UnitsLeft() const { return static_cast<size_t>(end_ - p_) / 2; }

  private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// The text-variable context and the view every input is drawn with (the scale comes from the input).
struct TContext {
    kevra::TTextVars vars;
    kevra::TView view;
};

TContext SetUpContext() {
    using namespace kevra;
    platform::DateTime now;
    now.year = 2024;
    now.month = 1;
    now.day = 5;
    now.hour = 9;
    now.minute = 3;
    now.second = 7;
    platform::SetNowForTesting(now);
    platform::LocaleFormat loc;
    loc.shortDayNames = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    platform::SetLocaleForTesting(loc);
    TContext c;
    c.vars.VarFileName = u"C:\\jww\\現場A\\平面図 1F.jww";
    c.vars.VarFileDate = now;
    c.vars.VarScale = 100;
    c.view.ViewX1 = 0;
    c.view.ViewY1 = 0;
    c.view.ViewX2 = 200;
    c.view.ViewY2 = 100;
    c.view.ViewWidth = 2000;
    c.view.ViewHeight = 1000;
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kevra;
    static const TContext context = SetUpContext();

    Input in(data, size);
    const uint8_t mode = in.Byte();
    TTextEntityFields e;
    e.Col = 1;
    e.cc = static_cast<int8_t>(in.Byte());
    e.no = mode & 0x10 ? 1 : 0;
    e.mw = in.Number();
    e.mh = in.Number();
    e.md = in.Number();
    e.x1 = in.Number();
    e.y1 = in.Number();
    e.x2 = in.Number();
    e.y2 = in.Number();
    const double scale = in.Number();
    TView view = context.view;
    view.ViewScale = in.Number();
    const std::u16string face = in.Units(in.Byte());
    const std::u16string text = in.Units(in.UnitsLeft());
    e.fo = face;
    e.st = text;

    RecordingCanvas canvas;
    if (mode & 0x20)
        DrawSpecialText(canvas, view, context.vars, mode & 0x0F, face, e.x1, e.y1, e.x2, e.y2, e.mh, e.mw, e.md, text);
    else
        DrawTextEntity(canvas, view, context.vars, scale, -1, e);

    // Every character drawn comes from the text, or from a special-text value (the longest being
    // the file name or a date), or from "^w" put back before a full-width character.
    const size_t bound = 2 * text.size() + context.vars.VarFileName.size() + 64;
    if (canvas.Count(CanvasOp::PutText) > bound) std::abort();
    for (const CanvasCall& call : canvas.CallsOf(CanvasOp::SetFont)) {
        if (call.font.height < 1 || call.font.face.size() > 31 || call.font.escapement < 0 ||
            call.font.escapement >= 3600)
            std::abort();
    }
    return 0;
}
