// The canvas over GDI: object caches, state realisation, clipping to GDI's coordinate range.
#include "shell/win32/gdi_canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <tuple>

#include "app/dpi_scale.h"

namespace kevra {

namespace {

// Half the side of the square that coordinates handed to GDI stay in (GDI keeps 27 bits).
constexpr int32_t kCoordLimit = 1 << 26;
// Cell heights and widths of fonts are clamped to this many pixels: no screen shows more, and the
// font engine would otherwise render gigantic glyph bitmaps.
constexpr int32_t kMaxFontPixels = 4096;

bool InRange(int32_t v) {
    return v >= -kCoordLimit && v <= kCoordLimit;
}
bool InRange(const TPixPoint& p) {
    return InRange(p.X) && InRange(p.Y);
}

int32_t Clamp(int32_t v) {
    return std::clamp(v, -kCoordLimit, kCoordLimit);
}

struct DPoint {
    double x, y;
};

POINT ToPoint(const DPoint& p) {
    return POINT{static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y))};
}

// Liang-Barsky clipping of a segment against the square; false when nothing of it is inside.
bool ClipSegment(const TPixPoint& a, const TPixPoint& b, POINT& ca, POINT& cb) {
    if (InRange(a) && InRange(b)) {
        ca = POINT{a.X, a.Y};
        cb = POINT{b.X, b.Y};
        return true;
    }
    const double x0 = a.X, y0 = a.Y;
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    const double lim = kCoordLimit;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 + lim, lim - x0, y0 + lim, lim - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
    }
    ca = ToPoint({x0 + t0 * dx, y0 + t0 * dy});
    cb = ToPoint({x0 + t1 * dx, y0 + t1 * dy});
    return true;
}

// Sutherland-Hodgman clipping of a closed polygon against the square. The even-odd interior
// inside the square is kept; the new edges run along the square's sides, far outside any target.
std::vector<POINT> ClipPolygon(const TPixPoint* pts, int32_t count) {
    std::vector<DPoint> cur(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) cur[i] = {double(pts[i].X), double(pts[i].Y)};
    const double lim = kCoordLimit;
    // Each edge as (axis, sign): inside when sign * coord <= lim.
    for (int edge = 0; edge < 4 && !cur.empty(); ++edge) {
        const bool onX = edge < 2;
        const double sign = (edge % 2 == 0) ? -1.0 : 1.0;
        auto value = [&](const DPoint& p) { return sign * (onX ? p.x : p.y); };
        std::vector<DPoint> out;
        out.reserve(cur.size() + 4);
        for (std::size_t i = 0; i < cur.size(); ++i) {
            const DPoint& s = cur[(i + cur.size() - 1) % cur.size()];
            const DPoint& e = cur[i];
            const bool sIn = value(s) <= lim, eIn = value(e) <= lim;
            if (sIn != eIn) {
                const double t = (lim - value(s)) / (value(e) - value(s));
                out.push_back({s.x + t * (e.x - s.x), s.y + t * (e.y - s.y)});
            }
            if (eIn) out.push_back(e);
        }
        cur.swap(out);
    }
    std::vector<POINT> result;
    result.reserve(cur.size());
    for (const DPoint& p : cur) result.push_back(ToPoint(p));
    return result;
}

int GdiPenStyle(PenStyle s) {
    switch (s) {
        case PenStyle::Solid:
            return PS_SOLID;
        case PenStyle::Dash:
            return PS_DASH;
        case PenStyle::Dot:
            return PS_DOT;
        case PenStyle::DashDot:
            return PS_DASHDOT;
        case PenStyle::DashDotDot:
            return PS_DASHDOTDOT;
        case PenStyle::Clear:
            return PS_NULL;
    }
    return PS_SOLID;
}

// The HS_* code of a hatch, or -1 for solid and clear.
int GdiHatch(BrushStyle s) {
    switch (s) {
        case BrushStyle::Horizontal:
            return HS_HORIZONTAL;
        case BrushStyle::Vertical:
            return HS_VERTICAL;
        case BrushStyle::FDiagonal:
            return HS_FDIAGONAL;
        case BrushStyle::BDiagonal:
            return HS_BDIAGONAL;
        case BrushStyle::Cross:
            return HS_CROSS;
        case BrushStyle::DiagCross:
            return HS_DIAGCROSS;
        case BrushStyle::Solid:
        case BrushStyle::Clear:
            return -1;
    }
    return -1;
}

const wchar_t* Wide(std::u16string_view s) {
    return reinterpret_cast<const wchar_t*>(s.data());
}

int TextLength(std::u16string_view s) {
    return static_cast<int>(std::min<std::size_t>(s.size(), INT_MAX));
}

}  // namespace

GdiCanvasBitmap::~GdiCanvasBitmap() {
    if (bitmap_) DeleteObject(bitmap_);
}

// --- Object cache --------------------------------------------------------------------------------

template <class Key>
template <class Make>
HGDIOBJ GdiCanvas::ObjectCache<Key>::Get(const Key& key, HGDIOBJ keep, Make make) {
    auto it = map_.find(key);
    if (it != map_.end()) {
        order_.splice(order_.end(), order_, it->second.pos);
        return it->second.handle;
    }
    HGDIOBJ handle = make();
    if (!handle) return nullptr;
    if (map_.size() >= capacity_) {
        for (auto victim = order_.begin(); victim != order_.end(); ++victim) {
            auto found = map_.find(*victim);
            if (found->second.handle == keep) continue;
            DeleteObject(found->second.handle);
            map_.erase(found);
            order_.erase(victim);
            break;
        }
    }
    order_.push_back(key);
    map_.emplace(key, Entry{handle, std::prev(order_.end())});
    return handle;
}

template <class Key>
void GdiCanvas::ObjectCache<Key>::DeleteAll() {
    for (auto& [key, entry] : map_) DeleteObject(entry.handle);
    map_.clear();
    order_.clear();
}

template <class Key>
void GdiCanvas::ObjectCache<Key>::AppendHandles(std::vector<HGDIOBJ>& out) const {
    for (const auto& [key, entry] : map_) out.push_back(entry.handle);
}

bool GdiCanvas::FontKey::operator<(const FontKey& o) const {
    const FontDesc& a = desc;
    const FontDesc& b = o.desc;
    return std::tie(a.face, a.height, a.width, a.escapement, a.weight, a.italic, a.underline,
                    a.strikeOut, a.charSet) < std::tie(b.face, b.height, b.width, b.escapement,
                                                       b.weight, b.italic, b.underline, b.strikeOut,
                                                       b.charSet);
}

// --- Life cycle ----------------------------------------------------------------------------------

GdiCanvas::GdiCanvas(HDC dc) : dc_(dc) {
    scratch_ = CreateCompatibleDC(dc_);
    if (scratch_) scratchOrigFont_ = GetCurrentObject(scratch_, OBJ_FONT);
    origPen_ = GetCurrentObject(dc_, OBJ_PEN);
    origBrush_ = GetCurrentObject(dc_, OBJ_BRUSH);
    origFont_ = GetCurrentObject(dc_, OBJ_FONT);
    origRop2_ = GetROP2(dc_);
    origBkMode_ = GetBkMode(dc_);
    origBkColor_ = GetBkColor(dc_);
    origTextColor_ = GetTextColor(dc_);
    origTextAlign_ = GetTextAlign(dc_);
    origPolyFill_ = GetPolyFillMode(dc_);
    origGraphicsMode_ = GetGraphicsMode(dc_);
    // The footprints of Rectangle and the end-pixel rule hold in the compatible mode.
    SetGraphicsMode(dc_, GM_COMPATIBLE);
    SetPolyFillMode(dc_, ALTERNATE);
    SetTextAlign(dc_, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    FindPlainDib();
    // The modes the DC has now, so that a batch knows what it draws with before any is set.
    appliedRop2_ = origRop2_;
    appliedBkMode_ = origBkMode_;
    appliedBkColor_ = origBkColor_;
    appliedTextColor_ = origTextColor_;
}

GdiCanvas::~GdiCanvas() {
    Flush();
    SelectObject(dc_, origPen_);
    SelectObject(dc_, origBrush_);
    SelectObject(dc_, origFont_);
    SetROP2(dc_, origRop2_);
    SetBkMode(dc_, origBkMode_);
    SetBkColor(dc_, origBkColor_);
    SetTextColor(dc_, origTextColor_);
    SetTextAlign(dc_, origTextAlign_);
    SetPolyFillMode(dc_, origPolyFill_);
    SetGraphicsMode(dc_, origGraphicsMode_);
    pens_.DeleteAll();
    brushes_.DeleteAll();
    fonts_.DeleteAll();
    if (scratch_) DeleteDC(scratch_);
}

std::size_t GdiCanvas::GdiObjectCount() const {
    return pens_.Size() + brushes_.Size() + fonts_.Size();
}

std::vector<HGDIOBJ> GdiCanvas::GdiObjects() const {
    std::vector<HGDIOBJ> out;
    pens_.AppendHandles(out);
    brushes_.AppendHandles(out);
    fonts_.AppendHandles(out);
    return out;
}

// --- State realisation ---------------------------------------------------------------------------

void GdiCanvas::SetPenDpi(int32_t dpi) {
    if (dpi <= 0) dpi = kDesignDpi;
    if (dpi == penDpi_) return;
    FlushIfPending();  // what is batched keeps the pen it was given
    penDpi_ = dpi;
    selPenDesc_.reset();  // the next line makes its pen at the new width
}

void GdiCanvas::RealizePen() {
    PenDesc key = pen_;
    if (key.style == PenStyle::Clear) {
        key = PenDesc{0, 1, PenStyle::Clear};
    } else if (key.width <= 1) {
        // A one-pixel line; wider on a high-DPI screen, where a geometric pen keeps its dots.
        key.width = PenWidthForDpi(1, penDpi_);
    } else {
        key.width = PenWidthForDpi(key.width, penDpi_);
        key.style = PenStyle::Solid;  // GDI draws wide cosmetic styles solid anyway
    }
    if (selPenDesc_ && *selPenDesc_ == key) return;  // the same pen is selected already
    FlushIfPending();  // the batch's segments are drawn with the pen selected now
    HGDIOBJ pen;
    if (key.style == PenStyle::Clear) {
        pen = GetStockObject(NULL_PEN);
    } else {
        pen = pens_.Get(key, selPen_, [&] {
            if (key.width > 1 && key.style != PenStyle::Solid) {
                // Dots and dashes as long as the pen is wide, square ends.
                const LOGBRUSH brush{BS_SOLID, key.color, 0};
                return static_cast<HGDIOBJ>(ExtCreatePen(
                    PS_GEOMETRIC | GdiPenStyle(key.style) | PS_ENDCAP_FLAT | PS_JOIN_MITER,
                    static_cast<DWORD>(key.width), &brush, 0, nullptr));
            }
            return static_cast<HGDIOBJ>(CreatePen(GdiPenStyle(key.style), key.width, key.color));
        });
        if (!pen) pen = GetStockObject(NULL_PEN);  // a failed pen draws nothing
    }
    if (pen != selPen_) {
        SelectObject(dc_, pen);
        selPen_ = pen;
    }
    selPenDesc_ = key;
}

void GdiCanvas::RealizeBrush() {
    HGDIOBJ brush;
    if (brush_.style == BrushStyle::Clear) {
        brush = GetStockObject(NULL_BRUSH);
    } else {
        const BrushDesc key = brush_;
        brush = brushes_.Get(key, selBrush_, [&]() -> HGDIOBJ {
            const int hatch = GdiHatch(key.style);
            return hatch < 0 ? CreateSolidBrush(key.color) : CreateHatchBrush(hatch, key.color);
        });
        if (!brush) brush = GetStockObject(NULL_BRUSH);
    }
    if (brush != selBrush_) {
        FlushIfPending();
        SelectObject(dc_, brush);
        selBrush_ = brush;
    }
}

void GdiCanvas::RealizeModes() {
    const int rop = penMode_ == PenMode::Xor ? R2_XORPEN : R2_COPYPEN;
    if (rop != appliedRop2_) {
        FlushIfPending();
        SetROP2(dc_, rop);
        appliedRop2_ = rop;
    }
    // A solid brush gives the gaps of styled pens (and text cells) its colour; hatches and clear
    // brushes leave every gap as it was.
    const bool opaque = brush_.style == BrushStyle::Solid;
    const int mode = opaque ? OPAQUE : TRANSPARENT;
    if (mode != appliedBkMode_) {
        FlushIfPending();
        SetBkMode(dc_, mode);
        appliedBkMode_ = mode;
    }
    if (opaque && brush_.color != appliedBkColor_) {
        FlushIfPending();
        SetBkColor(dc_, brush_.color);
        appliedBkColor_ = brush_.color;
    }
}

void GdiCanvas::FindPlainDib() {
    dib_ = {};
    DIBSECTION ds{};
    HGDIOBJ bitmap = GetCurrentObject(dc_, OBJ_BITMAP);
    if (!bitmap || GetObjectW(bitmap, sizeof ds, &ds) != sizeof ds || !ds.dsBm.bmBits ||
        ds.dsBm.bmBitsPixel != 32 || ds.dsBmih.biCompression != BI_RGB || ds.dsBm.bmWidth <= 0 ||
        ds.dsBm.bmHeight <= 0 || ds.dsBm.bmWidthBytes % 4 != 0)
        return;
    // Pixel coordinates must be the surface's own: no mapping, no origin, no clipping.
    POINT vp{}, win{};
    if (GetMapMode(dc_) != MM_TEXT || !GetViewportOrgEx(dc_, &vp) || !GetWindowOrgEx(dc_, &win) ||
        vp.x || vp.y || win.x || win.y)
        return;
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    const int clipped = clip ? GetClipRgn(dc_, clip) : -1;
    if (clip) DeleteObject(clip);
    if (clipped != 0) return;
    dib_.bits = static_cast<uint32_t*>(ds.dsBm.bmBits);
    dib_.width = ds.dsBm.bmWidth;
    dib_.height = ds.dsBm.bmHeight;
    dib_.stride = ds.dsBm.bmWidthBytes / 4;
    // Which way up the rows lie, asked of GDI itself (the header GetObject gives back does not
    // say it the same way everywhere): the first row in memory is the top one when a change to
    // it shows at pixel (0, 0).
    GdiFlush();
    const COLORREF before = GetPixel(dc_, 0, 0);
    const uint32_t saved = dib_.bits[0];
    dib_.bits[0] = saved ^ 0x00FFFFFF;
    const COLORREF after = GetPixel(dc_, 0, 0);
    dib_.bits[0] = saved;
    if (before == CLR_INVALID || after == CLR_INVALID) {
        dib_ = {};
        return;
    }
    dib_.topDown = after != before;
}

bool GdiCanvas::PenPaintsOnlyItsColour() const {
    if (appliedRop2_ != R2_COPYPEN || !selPenDesc_ || selPenDesc_->style == PenStyle::Clear)
        return false;
    return selPenDesc_->style == PenStyle::Solid || appliedBkMode_ == TRANSPARENT;
}

void GdiCanvas::OpenBatch(TColor colour) {
    if (!batchTexts_.empty()) FlushTexts();  // segments and pixels go over the characters
    const std::size_t held = batchSegments_.size() / 2 + batchPixels_.size();
    if (held > 0 && (colour != batchColour_ || held >= kMaxBatch)) Flush();
    batchColour_ = colour;
}

void GdiCanvas::FlushTexts() {
    if (appliedBkMode_ != TRANSPARENT) {
        SetBkMode(dc_, TRANSPARENT);
        appliedBkMode_ = TRANSPARENT;
    }
    if (batchTextColour_ != appliedTextColor_) {
        SetTextColor(dc_, batchTextColour_);
        appliedTextColor_ = batchTextColour_;
    }
    for (std::size_t f = 0; f < batchFonts_.size(); ++f) {
        const FontDesc& desc = batchFonts_[f];
        if (!selFontDesc_ || !(*selFontDesc_ == desc)) {
            HFONT font = FontFor(desc);
            if (!font) continue;  // a font that cannot be made draws nothing
            if (font != selFont_) {
                SelectObject(dc_, font);
                selFont_ = font;
            }
            selFontDesc_ = desc;
        }
        for (const PendingText& t : batchTexts_) {
            if (t.font == f) TextOutW(dc_, t.x, t.y, Wide(t.text), TextLength(t.text));
        }
    }
    batchTexts_.clear();
    batchFonts_.clear();
}

void GdiCanvas::Flush() {
    if (!batchTexts_.empty()) FlushTexts();
    // Every polyline of a batch has two points.
    static const std::vector<DWORD> twos(kMaxBatch, 2);
    if (!batchSegments_.empty()) {
        ::PolyPolyline(dc_, batchSegments_.data(), twos.data(),
                       static_cast<DWORD>(batchSegments_.size() / 2));
        batchSegments_.clear();
    }
    if (batchPixels_.empty()) return;
    if (dib_.bits) {
        // Straight into the surface, once GDI has finished what it was given: SetPixel with the
        // copy mode stores the colour itself and nothing else.
        GdiFlush();
        const uint32_t pixel = ColorToDibPixel(batchColour_);
        for (const POINT& p : batchPixels_) {
            if (p.x < 0 || p.y < 0 || p.x >= dib_.width || p.y >= dib_.height) continue;
            const int32_t row = dib_.topDown ? p.y : dib_.height - 1 - p.y;
            dib_.bits[static_cast<std::ptrdiff_t>(row) * dib_.stride + p.x] = pixel;
        }
    } else {
        // A pixel is the one-pixel segment to its right neighbour, drawn with the thin solid pen
        // of its colour (the neighbour, the end pixel, is left out as by every segment).
        const PenDesc key{batchColour_, 1, PenStyle::Solid};
        HGDIOBJ pen = pens_.Get(
            key, selPen_, [&] { return static_cast<HGDIOBJ>(CreatePen(PS_SOLID, 1, key.color)); });
        std::vector<POINT> stubs;
        stubs.reserve(batchPixels_.size() * 2);
        for (const POINT& p : batchPixels_) {
            stubs.push_back(p);
            stubs.push_back(POINT{p.x + 1, p.y});
        }
        if (pen) {
            HGDIOBJ old = SelectObject(dc_, pen);
            ::PolyPolyline(dc_, stubs.data(), twos.data(), static_cast<DWORD>(batchPixels_.size()));
            SelectObject(dc_, old);
        } else {
            for (const POINT& p : batchPixels_) ::SetPixelV(dc_, p.x, p.y, batchColour_);
        }
    }
    batchPixels_.clear();
}

LOGFONTW GdiCanvas::MakeLogFont(const FontDesc& font) {
    LOGFONTW lf{};
    // A positive height asks for the cell height (ascent plus descent); 0 is the default size.
    lf.lfHeight = std::clamp(font.height, 0, kMaxFontPixels);
    lf.lfWidth = std::clamp(font.width, 0, kMaxFontPixels);
    const int32_t e = font.escapement % 3600;
    lf.lfEscapement = e < 0 ? e + 3600 : e;
    lf.lfOrientation = lf.lfEscapement;
    lf.lfWeight = std::clamp(font.weight, 0, 1000);
    lf.lfItalic = font.italic ? TRUE : FALSE;
    lf.lfUnderline = font.underline ? TRUE : FALSE;
    lf.lfStrikeOut = font.strikeOut ? TRUE : FALSE;
    lf.lfCharSet = font.charSet;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::size_t n = std::min<std::size_t>(font.face.size(), LF_FACESIZE - 1);
    for (std::size_t i = 0; i < n; ++i) lf.lfFaceName[i] = static_cast<wchar_t>(font.face[i]);
    lf.lfFaceName[n] = 0;
    return lf;
}

HFONT GdiCanvas::FontFor(const FontDesc& font) {
    FontKey key{font};
    if (key.desc.face.size() >= LF_FACESIZE) key.desc.face.resize(LF_FACESIZE - 1);
    key.desc.escapement = MakeLogFont(font).lfEscapement;
    HGDIOBJ f = fonts_.Get(key, selFont_, [&] {
        const LOGFONTW lf = MakeLogFont(key.desc);
        return static_cast<HGDIOBJ>(CreateFontIndirectW(&lf));
    });
    return static_cast<HFONT>(f);
}

// --- Lines and shapes ----------------------------------------------------------------------------

void GdiCanvas::MoveTo(int32_t x, int32_t y) {
    pos_ = {x, y};
}

void GdiCanvas::LineTo(int32_t x, int32_t y) {
    const TPixPoint from = pos_;
    pos_ = {x, y};
    if (from.X == x && from.Y == y) return;
    POINT a, b;
    if (!ClipSegment(from, pos_, a, b)) return;
    RealizePen();
    RealizeModes();
    if (selPenDesc_->style == PenStyle::Clear) return;  // the null pen draws nothing
    if (PenPaintsOnlyItsColour()) {
        OpenBatch(selPenDesc_->color);
        batchSegments_.push_back(a);
        batchSegments_.push_back(b);
        return;
    }
    FlushIfPending();
    MoveToEx(dc_, a.x, a.y, nullptr);
    ::LineTo(dc_, b.x, b.y);
}

void GdiCanvas::SetPixel(int32_t x, int32_t y, TColor color) {
    if (!InRange(x) || !InRange(y)) return;
    color &= 0xFFFFFF;
    if (appliedRop2_ == R2_COPYPEN) {
        OpenBatch(color);
        batchPixels_.push_back(POINT{x, y});
        return;
    }
    FlushIfPending();
    ::SetPixelV(dc_, x, y, color);
}

void GdiCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    FlushIfPending();
    RealizePen();
    RealizeBrush();
    RealizeModes();
    ::Rectangle(dc_, Clamp(x1), Clamp(y1), Clamp(x2), Clamp(y2));
}

void GdiCanvas::Polyline(const TPixPoint* pts, int32_t count) {
    if (!pts || count < 2) return;
    FlushIfPending();
    RealizePen();
    RealizeModes();
    if (std::all_of(pts, pts + count, [](const TPixPoint& p) { return InRange(p); })) {
        std::vector<POINT> p(static_cast<std::size_t>(count));
        for (int32_t i = 0; i < count; ++i) p[i] = POINT{pts[i].X, pts[i].Y};
        ::Polyline(dc_, p.data(), count);
        return;
    }
    // Clipped piece by piece; pieces that meet inside the range stay one run.
    std::vector<POINT> run;
    auto flush = [&] {
        if (run.size() >= 2) ::Polyline(dc_, run.data(), static_cast<int>(run.size()));
        run.clear();
    };
    for (int32_t i = 1; i < count; ++i) {
        POINT a, b;
        if (!ClipSegment(pts[i - 1], pts[i], a, b)) {
            flush();
            continue;
        }
        if (run.empty() || run.back().x != a.x || run.back().y != a.y) {
            flush();
            run.push_back(a);
        }
        run.push_back(b);
    }
    flush();
}

void GdiCanvas::Polygon(const TPixPoint* pts, int32_t count) {
    if (!pts || count < 2) return;
    FlushIfPending();
    RealizePen();
    RealizeBrush();
    RealizeModes();
    std::vector<POINT> p;
    if (std::all_of(pts, pts + count, [](const TPixPoint& q) { return InRange(q); })) {
        p.resize(static_cast<std::size_t>(count));
        for (int32_t i = 0; i < count; ++i) p[i] = POINT{pts[i].X, pts[i].Y};
    } else {
        p = ClipPolygon(pts, count);
    }
    if (p.size() >= 2) ::Polygon(dc_, p.data(), static_cast<int>(p.size()));
}

// --- Text ----------------------------------------------------------------------------------------

void GdiCanvas::PutText(int32_t x, int32_t y, std::u16string_view text) {
    if (text.empty() || !InRange(x) || !InRange(y)) return;
    if (brush_.style == BrushStyle::Clear) {
        // Deferred: drawn with the characters of the same colour around it, font by font.
        if (!batchSegments_.empty() || !batchPixels_.empty() ||
            (!batchTexts_.empty() &&
             (fontColor_ != batchTextColour_ || batchTexts_.size() >= kMaxBatch)))
            Flush();
        RealizeModes();  // the clear brush: no background
        batchTextColour_ = fontColor_;
        std::size_t f = 0;
        while (f < batchFonts_.size() && !(batchFonts_[f] == font_)) ++f;
        if (f == batchFonts_.size()) batchFonts_.push_back(font_);
        batchTexts_.push_back(PendingText{f, x, y, std::u16string(text)});
        return;
    }
    FlushIfPending();
    if (!selFontDesc_ || !(*selFontDesc_ == font_)) {
        HFONT font = FontFor(font_);
        if (!font) return;
        if (font != selFont_) {
            SelectObject(dc_, font);
            selFont_ = font;
        }
        selFontDesc_ = font_;
    }
    RealizeModes();
    if (fontColor_ != appliedTextColor_) {
        SetTextColor(dc_, fontColor_);
        appliedTextColor_ = fontColor_;
    }
    const int len = TextLength(text);
    const bool opaque = brush_.style != BrushStyle::Clear;
    if (opaque && font_.escapement % 3600 != 0) {
        const int32_t escapement = MakeLogFont(font_).lfEscapement;
        // GDI is asked to fill only unrotated cells: some font engines (Wine's) fill the
        // unrotated rectangle under rotated text. The turned cell is filled here instead.
        SIZE size{};
        if (GetTextExtentPoint32W(dc_, Wide(text), len, &size)) {
            const double a = escapement * std::numbers::pi / 1800.0;
            const double ux = std::cos(a), uy = -std::sin(a);  // along the string, y down
            const double vx = std::sin(a), vy = std::cos(a);   // from the cell top downwards
            const DPoint p{double(x), double(y)};
            const POINT cell[4] = {
                ToPoint(p),
                ToPoint({p.x + size.cx * ux, p.y + size.cx * uy}),
                ToPoint({p.x + size.cx * ux + size.cy * vx, p.y + size.cx * uy + size.cy * vy}),
                ToPoint({p.x + size.cy * vx, p.y + size.cy * vy}),
            };
            const BrushDesc key{brush_.color, BrushStyle::Solid};
            HGDIOBJ fill = brushes_.Get(
                key, selBrush_, [&] { return static_cast<HGDIOBJ>(CreateSolidBrush(key.color)); });
            if (fill) {
                HGDIOBJ oldPen = SelectObject(dc_, GetStockObject(NULL_PEN));
                HGDIOBJ oldBrush = SelectObject(dc_, fill);
                const int oldRop = SetROP2(dc_, R2_COPYPEN);
                ::Polygon(dc_, cell, 4);
                SetROP2(dc_, oldRop);
                SelectObject(dc_, oldBrush);
                SelectObject(dc_, oldPen);
            }
        }
        SetBkMode(dc_, TRANSPARENT);
        appliedBkMode_ = TRANSPARENT;
    } else {
        // Text cells take the brush colour under any brush but the clear one.
        const int mode = opaque ? OPAQUE : TRANSPARENT;
        if (mode != appliedBkMode_) {
            SetBkMode(dc_, mode);
            appliedBkMode_ = mode;
        }
        if (opaque && brush_.color != appliedBkColor_) {
            SetBkColor(dc_, brush_.color);
            appliedBkColor_ = brush_.color;
        }
    }
    TextOutW(dc_, x, y, Wide(text), len);
}

TextExtent GdiCanvas::MeasureText(const FontDesc& font, std::u16string_view text) {
    HFONT f = FontFor(font);
    if (!f || !scratch_) return {};
    SelectObject(scratch_, f);
    SIZE size{};
    if (!GetTextExtentPoint32W(scratch_, Wide(text), TextLength(text), &size)) size = SIZE{};
    SelectObject(scratch_, scratchOrigFont_);
    return TextExtent{size.cx, size.cy};
}

std::u16string GdiCanvas::ChosenFace(const FontDesc& font) {
    HFONT f = FontFor(font);
    if (!f || !scratch_) return {};
    SelectObject(scratch_, f);
    wchar_t face[LF_FACESIZE] = {};
    const int n = GetTextFaceW(scratch_, LF_FACESIZE, face);
    SelectObject(scratch_, scratchOrigFont_);
    std::u16string out;
    for (int i = 0; i < n && face[i]; ++i) out.push_back(static_cast<char16_t>(face[i]));
    return out;
}

// --- Bitmaps -------------------------------------------------------------------------------------

std::unique_ptr<CanvasBitmap> GdiCanvas::CopyToBitmap(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || !scratch_) return nullptr;
    FlushIfPending();
    HBITMAP bmp = CreateCompatibleBitmap(dc_, width, height);
    if (!bmp) return nullptr;
    HGDIOBJ old = SelectObject(scratch_, bmp);
    const BOOL ok = BitBlt(scratch_, 0, 0, width, height, dc_, 0, 0, SRCCOPY);
    SelectObject(scratch_, old);
    if (!ok) {
        DeleteObject(bmp);
        return nullptr;
    }
    return std::make_unique<GdiCanvasBitmap>(bmp, width, height);
}

void GdiCanvas::DrawBitmap(int32_t x, int32_t y, const CanvasBitmap& bitmap) {
    const auto* b = dynamic_cast<const GdiCanvasBitmap*>(&bitmap);
    if (!b || !scratch_ || !InRange(x) || !InRange(y)) return;
    FlushIfPending();
    HGDIOBJ old = SelectObject(scratch_, b->Handle());
    BitBlt(dc_, x, y, b->Width(), b->Height(), scratch_, 0, 0, SRCCOPY);
    SelectObject(scratch_, old);
}

// --- DIB section ---------------------------------------------------------------------------------

DibSection::DibSection(int32_t width, int32_t height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width_;
    bi.bmiHeader.biHeight = -height_;  // top-down: row 0 first in memory
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_ && dc_) {
        bits_ = static_cast<uint32_t*>(bits);
        origBitmap_ = SelectObject(dc_, bitmap_);
    }
}

DibSection::~DibSection() {
    if (dc_ && origBitmap_) SelectObject(dc_, origBitmap_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
}

const uint32_t* DibSection::Pixels() const {
    GdiFlush();
    return bits_;
}

uint32_t* DibSection::MutablePixels() {
    GdiFlush();
    return bits_;
}

TColor DibSection::PixelColor(int32_t x, int32_t y) const {
    if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    GdiFlush();
    return DibPixelToColor(bits_[static_cast<std::size_t>(y) * width_ + x]);
}

void DibSection::Fill(TColor color) {
    uint32_t* p = MutablePixels();
    if (!p) return;
    std::fill(p, p + static_cast<std::size_t>(width_) * height_, ColorToDibPixel(color));
}

}  // namespace kevra
