// The canvas over GDI: draws on any device context (a window's paint DC or a memory DC with a DIB
// section), caching one pen, brush or font per distinct description.
//
// What it maps to in GDI:
//  - pens: CreatePen with PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT or PS_NULL,
//    the platform's standard cosmetic patterns; a pen wider than one pixel is solid;
//  - pen mode: SetROP2 R2_COPYPEN or R2_XORPEN (it applies to brush fills too, as in GDI);
//  - brushes: CreateSolidBrush, CreateHatchBrush HS_*; clear = the stock NULL_BRUSH;
//  - background mode: OPAQUE with the brush colour while the brush is solid (the gaps of
//    dotted pens take it), TRANSPARENT otherwise (hatch and pen gaps keep the pixels);
//  - polygons: SetPolyFillMode ALTERNATE (even-odd);
//  - text: CreateFontIndirectW with a positive lfHeight (the cell height) and
//    lfEscapement = lfOrientation, TextOutW aligned TA_TOP | TA_LEFT; faces beginning with
//    "@" are the font engine's vertical forms; MeasureText selects the font into a scratch DC
//    and uses GetTextExtentPoint32W. Text cells are filled under any brush but the clear one;
//    those of turned fonts by the canvas as a turned polygon, since Wine fills the unturned
//    rectangle under turned text;
//  - bitmaps: CreateCompatibleBitmap + BitBlt.
//
// Lines are deferred: GDI calls cost far more than the pixels of a short segment (under Wine a
// call costs as much as drawing a few hundred pixels), so segments drawn with the copy mode are
// gathered and drawn by one PolyPolyline per batch, each segment its own two-point polyline, so
// every one keeps the end-pixel rule and starts its own dot pattern as a single LineTo does. A
// batch holds only operations that paint the one colour over the pixels (solid pens, styled pens
// with transparent gaps, and SetPixel of that colour), so their order within it cannot matter.
// On a DC that draws on a 32-bit DIB section in its own pixel coordinates, the batch's pixels are
// stored in the section's memory after GDI has drawn the segments.
// Any other drawing, any change of the DC's pen or modes, and Flush() draw the batch first.
//
// Coordinates beyond 2^26 in size never reach GDI, which keeps device coordinates in 27 bits:
// lines, polylines and polygons are clipped against that square first, rectangles clamped to
// it, and pixels, texts and bitmaps placed outside it are not drawn.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "graphics/canvas.h"

namespace kevra {

// A bitmap made by GdiCanvas::CopyToBitmap; owns its GDI bitmap.
class GdiCanvasBitmap final : public CanvasBitmap {
  public:
    GdiCanvasBitmap(HBITMAP bitmap, int32_t width, int32_t height)
        : bitmap_(bitmap), width_(width), height_(height) {}
    ~GdiCanvasBitmap() override;
    GdiCanvasBitmap(const GdiCanvasBitmap&) = delete;
    GdiCanvasBitmap& operator=(const GdiCanvasBitmap&) = delete;

    int32_t Width() const override { return width_; }
    int32_t Height() const override { return height_; }
    HBITMAP Handle() const { return bitmap_; }

  private:
    HBITMAP bitmap_;
    int32_t width_, height_;
};

class GdiCanvas : public Canvas {
  public:
    // Draws on dc, which the caller keeps alive while the canvas lives. The canvas changes the DC's
    // selected pen, brush and font and its modes; it selects the original objects back when it
    // is destroyed, and deletes every object it made.
    explicit GdiCanvas(HDC dc);
    ~GdiCanvas() override;
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    // At most this many fonts are kept; beyond it the least recently used one that is not
    // selected is deleted. The text engine makes a font per character size, and a session of
    // zooming makes many sizes, while a process has only 10000 GDI objects.
    static constexpr std::size_t kMaxFonts = 128;
    // Pens and brushes come from a few colour tables, but colours are data too.
    static constexpr std::size_t kMaxPens = 128;
    static constexpr std::size_t kMaxBrushes = 64;

    // --- Canvas --------------------------------------------------------------------------------
    void SetPenColor(TColor color) override { pen_.color = color & 0xFFFFFF; }
    void SetPenWidth(int32_t width) override { pen_.width = width < 0 ? 0 : width; }
    void SetPenStyle(PenStyle style) override { pen_.style = style; }
    void SetPenMode(PenMode mode) override { penMode_ = mode; }
    TColor PenColor() const override { return pen_.color; }
    void SetBrushColor(TColor color) override { brush_.color = color & 0xFFFFFF; }
    void SetBrushStyle(BrushStyle style) override { brush_.style = style; }
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void SetPixel(int32_t x, int32_t y, TColor color) override;
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void Polyline(const TPixPoint* pts, int32_t count) override;
    void Polygon(const TPixPoint* pts, int32_t count) override;
    void SetFont(const FontDesc& font) override { font_ = font; }
    void SetFontColor(TColor color) override { fontColor_ = color & 0xFFFFFF; }
    void PutText(int32_t x, int32_t y, std::u16string_view text) override;
    TextExtent MeasureText(const FontDesc& font, std::u16string_view text) override;
    std::unique_ptr<CanvasBitmap> CopyToBitmap(int32_t width, int32_t height) override;
    void DrawBitmap(int32_t x, int32_t y, const CanvasBitmap& bitmap) override;

    // The screen's DPI the pens are made for: a pen width is pixels at 96 DPI, and its pen is
    // PenWidthForDpi(width, dpi) device pixels wide (a one-pixel line round(dpi / 96) pixels, its
    // dots and dashes kept). 96, the default, leaves every pen as given.
    void SetPenDpi(int32_t dpi);
    int32_t PenDpi() const { return penDpi_; }

    // Draws what is deferred. Call it before reading or copying the DC's pixels by other means
    // than this canvas (the canvas's own operations and its destructor flush by themselves).
    void Flush();
    // Segments and pixels drawn by one batch at most.
    static constexpr std::size_t kMaxBatch = 4096;

    // --- Inspection ----------------------------------------------------------------------------
    HDC Dc() const { return dc_; }
    // Number of pens, brushes and fonts the canvas holds now (stock objects not counted).
    std::size_t GdiObjectCount() const;
    // Their handles; once the canvas is destroyed, none of them is a valid object any more.
    std::vector<HGDIOBJ> GdiObjects() const;
    // The face the font engine chose for a description (GetTextFaceW), for tests of font matching.
    std::u16string ChosenFace(const FontDesc& font);

    // The LOGFONTW made from a description (no GDI call; exposed for tests).
    static LOGFONTW MakeLogFont(const FontDesc& font);

  private:
    struct PenDesc {
        TColor color = clBlack;
        int32_t width = 1;
        PenStyle style = PenStyle::Solid;
        auto operator<=>(const PenDesc&) const = default;
    };
    struct BrushDesc {
        TColor color = clWhite;
        BrushStyle style = BrushStyle::Solid;
        auto operator<=>(const BrushDesc&) const = default;
    };
    struct FontKey {
        FontDesc desc;
        bool operator<(const FontKey& o) const;
    };

    // A bounded cache of GDI objects by description, least recently used first in `order`.
    template <class Key>
    class ObjectCache {
      public:
        explicit ObjectCache(std::size_t capacity) : capacity_(capacity) {}
        // The object of the key, made with make() when missing; `keep` is never evicted.
        template <class Make>
        HGDIOBJ Get(const Key& key, HGDIOBJ keep, Make make);
        void DeleteAll();
        std::size_t Size() const { return map_.size(); }
        void AppendHandles(std::vector<HGDIOBJ>& out) const;

      private:
        struct Entry {
            HGDIOBJ handle;
            typename std::list<Key>::iterator pos;
        };
        std::size_t capacity_;
        std::list<Key> order_;  // least recently used first
        std::map<Key, Entry> map_;
    };

    // Select the current pen and brush into the DC and set its raster and background modes.
    void RealizePen();
    void RealizeBrush();
    void RealizeModes();
    HFONT FontFor(const FontDesc& font);
    // Notes the surface when the DC draws on a 32-bit DIB section in its own pixel coordinates
    // (no mapping, origin or clipping): pixels are then set in its memory.
    void FindPlainDib();
    // Whether a segment of the selected pen in the applied modes only paints pen colour over
    // the pixels (so it may join a batch of that colour).
    bool PenPaintsOnlyItsColour() const;
    // Makes room in the batch for an operation painting `colour`: flushes when the batch is of
    // another colour or full.
    void OpenBatch(TColor colour);
    void FlushIfPending() {
        if (!batchSegments_.empty() || !batchPixels_.empty() || !batchTexts_.empty()) Flush();
    }
    // Draws the deferred characters, font by font.
    void FlushTexts();

    HDC dc_;
    HDC scratch_ = nullptr;  // memory DC for measuring and for bitmap copies
    // What the DCs had selected before the canvas touched them, restored at the end.
    HGDIOBJ origPen_ = nullptr, origBrush_ = nullptr, origFont_ = nullptr;
    HGDIOBJ scratchOrigFont_ = nullptr;
    int origRop2_ = 0, origBkMode_ = 0, origPolyFill_ = 0, origGraphicsMode_ = 0;
    COLORREF origBkColor_ = 0, origTextColor_ = 0;
    UINT origTextAlign_ = 0;

    PenDesc pen_;
    int32_t penDpi_ = 96;  // SetPenDpi
    PenMode penMode_ = PenMode::Copy;
    BrushDesc brush_;
    FontDesc font_;
    TColor fontColor_ = clBlack;

    // The modes last set on the DC (-1: not yet), so that unchanged modes cost no GDI call.
    int appliedRop2_ = -1, appliedBkMode_ = -1;
    COLORREF appliedBkColor_ = 0xFFFFFFFF, appliedTextColor_ = 0xFFFFFFFF;
    // The descriptions behind selPen_ and selFont_ (when those came from them), so that drawing
    // with an unchanged pen or font skips the cache: the text engine asks for a font per
    // character, the renderers for a pen per entity.
    std::optional<PenDesc> selPenDesc_;
    std::optional<FontDesc> selFontDesc_;
    TPixPoint pos_;  // current position, kept here as it may lie beyond GDI's range
    // The DIB section the DC draws on, when FindPlainDib found one.
    struct PlainDib {
        uint32_t* bits = nullptr;
        int32_t width = 0, height = 0;
        std::ptrdiff_t stride = 0;  // pixels from one row to the next in memory
        bool topDown = false;
    } dib_;
    // The deferred batch: segments as point pairs drawn with the selected pen, and pixels, all
    // of batchColour_.
    std::vector<POINT> batchSegments_;
    std::vector<POINT> batchPixels_;
    TColor batchColour_ = 0;
    // The deferred characters: consecutive texts on a clear background in one colour,
    // batchTextColour_. They are drawn font by font when the batch is flushed, each font selected
    // once: characters of one colour drawn on a clear background give the same pixels in any
    // order, and a drawing whose texts mix half- and full-width characters would otherwise
    // change fonts at every change of width, which costs GDI far more than a character.
    struct PendingText {
        std::size_t font;  // index in batchFonts_
        int32_t x, y;
        std::u16string text;
    };
    std::vector<PendingText> batchTexts_;
    std::vector<FontDesc> batchFonts_;  // the batch's fonts, in the order first used
    TColor batchTextColour_ = 0;
    HGDIOBJ selPen_ = nullptr, selBrush_ = nullptr, selFont_ = nullptr;
    ObjectCache<PenDesc> pens_{kMaxPens};
    ObjectCache<BrushDesc> brushes_{kMaxBrushes};
    ObjectCache<FontKey> fonts_{kMaxFonts};
};

// A 32-bit top-down DIB section selected into its own memory DC. Pixels are 0x00RRGGBB in memory
// order B, G, R, 0 (note: not TColor's 0x00BBGGRR); row y starts at Pixels() + y * Width().
class DibSection {
  public:
    // A width × height surface, all pixels 0 (black). Sizes below 1 become 1.
    DibSection(int32_t width, int32_t height);
    ~DibSection();
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    bool Valid() const { return bits_ != nullptr; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    HDC Dc() const { return dc_; }
    HBITMAP Bitmap() const { return bitmap_; }
    // The pixels after any pending GDI drawing has been flushed.
    const uint32_t* Pixels() const;
    uint32_t* MutablePixels();
    // The pixel as a TColor (0x00BBGGRR); 0 outside the surface.
    TColor PixelColor(int32_t x, int32_t y) const;
    // Sets every pixel to the colour, bypassing GDI.
    void Fill(TColor color);

  private:
    int32_t width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ origBitmap_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// 0x00BBGGRR <-> a DIB pixel 0x00RRGGBB.
constexpr uint32_t ColorToDibPixel(TColor c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr TColor DibPixelToColor(uint32_t p) {
    return ColorToDibPixel(p & 0xFFFFFF);
}

// A canvas drawing into its own DIB section: the off-screen target of tests and golden images.
class GdiBitmapCanvas final : private DibSection, public GdiCanvas {
  public:
    GdiBitmapCanvas(int32_t width, int32_t height)
        : DibSection(width, height), GdiCanvas(DibSection::Dc()) {}

    // The surface and its pixels, with every deferred line drawn. (Drawing what is deferred
    // leaves the canvas's state as it was, hence the const views.)
    const DibSection& Surface() const {
        FlushDeferred();
        return *this;
    }
    DibSection& Surface() {
        Flush();
        return *this;
    }
    const uint32_t* Pixels() const {
        FlushDeferred();
        return DibSection::Pixels();
    }
    TColor PixelColor(int32_t x, int32_t y) const {
        FlushDeferred();
        return DibSection::PixelColor(x, y);
    }
    void Fill(TColor color) {
        Flush();
        DibSection::Fill(color);
    }
    using DibSection::Height;
    using DibSection::Width;
    HDC Dc() const { return DibSection::Dc(); }

  private:
    void FlushDeferred() const { const_cast<GdiBitmapCanvas*>(this)->Flush(); }
};

}  // namespace kevra
