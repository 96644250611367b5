// The abstract raster canvas: every pen, brush, line, polygon, text and bitmap operation the
// drawing code uses. The GDI implementation lives in shell/win32; the recording one serves the
// tests.
//
// Coordinates are pixels of the target, (0, 0) at the upper left, x to the right, y downwards,
// signed 32-bit. The drawing code hands on coordinates far outside the target unchanged (up to the
// whole 32-bit range); an implementation must cope with them without failing, clipping or clamping
// as its platform needs. Colours are 0x00BBGGRR.
//
// The canvas keeps a current state (pen, brush, font, font colour, current position) that every
// drawing call uses until it is changed. Nothing here reports an error: a failed drawing call
// draws nothing or less; the one fallible operation, CopyToBitmap, returns null.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/view.h"

namespace kevra {

// 0x00BBGGRR: red in the low byte, green in the next, blue in the third; the top byte is 0.
using TColor = uint32_t;

// The fixed colours that drawing code names.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clSilver = 0xC0C0C0;

// Pen line patterns. Dash and dot lengths are the platform's standard cosmetic patterns. A pen wider
// than one pixel is always drawn solid, whatever its style (as GDI does with non-geometric pens).
enum class PenStyle : uint8_t {
    Solid,
    Dash,
    Dot,
    DashDot,
    DashDotDot,
    Clear,  // draws nothing
};

// How the pen colour meets the pixels already there.
enum class PenMode : uint8_t {
    Copy,  // the pen colour replaces the pixel
    Xor,   // pixel = pixel XOR pen colour: drawing the same figure twice restores the picture
};

// Fill of rectangles and polygons. With a hatch, only the hatch lines are painted (brush colour)
// and the gaps between them keep what was there; the gaps of a dotted pen are left untouched too.
// With Solid, the gaps of a dotted pen take the brush colour.
enum class BrushStyle : uint8_t {
    Solid,
    Clear,       // no fill
    Horizontal,  // horizontal hatch
    Vertical,    // vertical hatch
    FDiagonal,   // forward diagonal: lines falling from upper left to lower right
    BDiagonal,   // backward diagonal: lines rising from lower left to upper right
    Cross,       // horizontal and vertical
    DiagCross,   // both diagonals
};

// Description of a font to make. Two equal descriptions make the same font, so an implementation
// may cache fonts by description.
struct FontDesc {
    std::u16string face;     // face name, at most 31 code units (longer names are cut)
    int32_t height = 0;      // cell height in pixels (ascent plus descent), > 0
    int32_t width = 0;       // average character width in pixels; 0 lets the platform choose
    int32_t escapement = 0;  // tenths of a degree counter-clockwise, 0 .. 3599
    int32_t weight = 400;    // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charSet = 1;  // platform character-set code: 1 default, 77, 128 ...

    bool operator==(const FontDesc&) const = default;
};

// Size in pixels of a measured string.
struct TextExtent {
    int32_t cx = 0;  // advance width of the whole string
    int32_t cy = 0;  // cell height of the font
    bool operator==(const TextExtent&) const = default;
};

// A picture held by the canvas implementation (a GDI bitmap, or a recorded token). Opaque to the
// drawing code: it is created by Canvas::CopyToBitmap and drawn with Canvas::DrawBitmap on the
// canvas that made it; releasing the pointer releases the picture.
class CanvasBitmap {
public:
    virtual ~CanvasBitmap() = default;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // --- Pen: used by LineTo, Rectangle, Polyline and Polygon outlines --------------------------
    virtual void SetPenColor(TColor color) = 0;
    // Width in pixels; 0 and 1 both give the thinnest (one-pixel) pen; negative counts as 0.
    virtual void SetPenWidth(int32_t width) = 0;
    virtual void SetPenStyle(PenStyle style) = 0;
    virtual void SetPenMode(PenMode mode) = 0;
    // The colour last set with SetPenColor (0 before any); the drawing code reads it back.
    virtual TColor PenColor() const = 0;

    // --- Brush: fills the interior of Rectangle and Polygon, and text backgrounds ---------------
    virtual void SetBrushColor(TColor color) = 0;
    virtual void SetBrushStyle(BrushStyle style) = 0;

    // --- Lines and shapes ----------------------------------------------------------------------
    // Sets the current position; draws nothing.
    virtual void MoveTo(int32_t x, int32_t y) = 0;
    // Draws with the pen from the current position to (x, y), leaving out the pixel (x, y) itself,
    // then makes (x, y) the current position. A line to the current position draws nothing.
    virtual void LineTo(int32_t x, int32_t y) = 0;
    // Sets the one pixel (x, y) to color. The pen mode does not apply: even in Xor mode the pixel
    // simply takes the colour (as GDI's SetPixel does).
    virtual void SetPixel(int32_t x, int32_t y, TColor color) = 0;
    // Axis-parallel rectangle as GDI's Rectangle: the corners are taken in either order; with
    // l = min(x1, x2), r = max(x1, x2), t = min(y1, y2), b = max(y1, y2) the pen outlines the
    // pixels x = l .. r − 1, y = t .. b − 1 (the right column r and bottom row b stay untouched)
    // and the brush fills the interior inside the outline. A one-pixel-wide pen is assumed
    // for this exact footprint; wider pens spread about the same outline.
    virtual void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    // Open polyline through pts[0] .. pts[count − 1] with the pen, each segment as LineTo (the last
    // pixel of the last segment is not drawn). Fewer than 2 points draw nothing. Does not use or
    // change the current position.
    virtual void Polyline(const TPixPoint* pts, int32_t count) = 0;
    // Closed polygon through the points (the edge from the last point back to the first is added),
    // interior filled with the brush by the even-odd rule, then outlined with the pen. Fewer than 2
    // points draw nothing.
    virtual void Polygon(const TPixPoint* pts, int32_t count) = 0;

    // --- Text ----------------------------------------------------------------------------------
    // Makes the font of the description (or takes it from a cache) and makes it current.
    virtual void SetFont(const FontDesc& font) = 0;
    virtual void SetFontColor(TColor color) = 0;
    // (Not named TextOut: <windows.h> makes that a macro.)
    // Draws text with the current font and font colour so that the top left corner of the first
    // character cell lies on pixel (x, y), the whole string rotated about (x, y) by the font's
    // escapement. With a clear brush the background is left untouched; with any other brush the
    // cells are first filled with the brush colour.
    virtual void PutText(int32_t x, int32_t y, std::u16string_view text) = 0;
    // Advance width and cell height in pixels of text drawn in the described font. Neither the
    // current font nor anything drawn changes.
    virtual TextExtent MeasureText(const FontDesc& font, std::u16string_view text) = 0;

    // --- Bitmaps -------------------------------------------------------------------------------
    // A new bitmap of width × height holding a copy of the canvas pixels from (0, 0) to
    // (width − 1, height − 1); null when it cannot be made (for instance a size ≤ 0).
    virtual std::unique_ptr<CanvasBitmap> CopyToBitmap(int32_t width, int32_t height) = 0;
    // Copies the bitmap's pixels with its top left corner on (x, y), unchanged by pen or brush.
    // The bitmap must come from this canvas's CopyToBitmap (or one of the same implementation).
    virtual void DrawBitmap(int32_t x, int32_t y, const CanvasBitmap& bitmap) = 0;
};

}  // namespace kevra
