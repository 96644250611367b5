// The attribute tables' start-up values and look-ups.
#include "attributes/graattr.h"

namespace kevra {

namespace {

// Pens 1..9: colour, width, point radius.
constexpr TjwvColor kStandardPens[9] = {
    {0xC0C000, 0.1, 0.2},  {0x000000, 0.15, 0.3}, {0x00C000, 0.2, 0.4},
    {0x00C0C0, 0.25, 0.5}, {0xC000C0, 0.3, 0.5},  {0xFF0000, 0.35, 0.5},
    {0x808000, 0.4, 0.5},  {0x8000FF, 0.5, 0.5},  {0xFF80FF, 0.01, 0.2},
};

// Pens 101..116: the sixteen predefined colours of the SXF exchange standard; white (108) is
// shown black on the white background.
constexpr int32_t kSxfColors[16] = {
    0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000000,
    0x8000C0, 0x4080C0, 0x0080FF, 0x80C080, 0xFF8000, 0xFF4080, 0xC0C0C0, 0x808080,
};

// Holds for 0 to 15 only: 9 gives '9' and 10 gives 'A'.
char16_t HexDigit(int v) { return static_cast<char16_t>(v < 10 ? u'0' + v : u'A' + v - 10); }

}  // namespace

// The tables get their full size before DataInit runs, because its SetDefault methods fill
// existing entries and never add any.
TgraAttribute::TgraAttribute()
    : jwvLay(kLayerCount), jwvLayN(kLayerCount), jwvCol(kColorCount), jwvColN(kColorCount) {
    DataInit();
}

// The constructor has already run DataInit, so the tables are filled before the first setter here.
// After all the calls the one lasting difference from a plainly constructed object is that
// DispHojo is on.
std::unique_ptr<TgraAttribute> TgraAttribute::CreateConfigured() {
    auto a = std::make_unique<TgraAttribute>();
    a->SetDisplayMode(false);
    a->SetBackColor(0);  // before SetDefaultColor: the palette depends on BkColor
    a->SetDefaultColor();
    a->SetDefaultLayer();
    a->SetDefaultColor();
    a->SetDefaultWidth();
    a->SetDefaultTenR();
    a->SetDispHojo(1);
    a->SetGrayColor(0x808080);
    a->SetDispKijun(0);
    return a;
}

void TgraAttribute::DataInit() {
    DispMode = false;
    PrintMode = false;
    Sikii0 = Sikii1 = Sikii2 = -1;
    BkColor = 0;
    BackColor = 0xFFFFFF;
    ForeColor = 0x000000;
    GrayColor = 0x808080;
    DispHojo = false;
    DispKijun = false;
    SetDefaultLayer();
    // Needs BkColor and ForeColor assigned above, since it reads both.
    SetDefaultColor();
    SetDefaultWidth();
    SetDefaultTenR();
    DisplayHatch = true;
    DisplayHasen = true;
}

void TgraAttribute::SetDefaultLayer() {
    for (int i = 0; i < jwvLayN; ++i) {
        TjwvLayer& l = jwvLay[i];
        l.sta = 1;
        l.sca = 1.0;
        // Layer index 26 is group 1, layer 10, and gets the labels "[1] " and "(A) ".
        l.gna = std::u16string(u"[") + HexDigit(i / 16) + u"] ";
        l.nam = std::u16string(u"(") + HexDigit(i % 16) + u") ";
    }
}

void TgraAttribute::SetDefaultColor() {
    // Every pen starts with ForeColor, and pens 117 to 356 keep it because the loops below do not
    // reach them.
    for (int i = 0; i < jwvColN; ++i) jwvCol[i].color = ForeColor;
    // The loops write up to index 24 (pen 116), so they run only on a full-size table.
    if (BkColor != 0 || jwvColN < kColorCount) return;
    for (int p = 1; p <= 9; ++p) jwvCol[ColNoToIndex(p)].color = kStandardPens[p - 1].color;
    for (int p = 101; p <= 116; ++p) jwvCol[ColNoToIndex(p)].color = kSxfColors[p - 101];
}

void TgraAttribute::SetDefaultWidth() {
    // Pens from 101 up keep this width, as only pens 1 to 9 have one of their own.
    for (int i = 0; i < jwvColN; ++i) jwvCol[i].width = 0.18;
    if (jwvColN < kColorCount) return;
    for (int p = 1; p <= 9; ++p) jwvCol[ColNoToIndex(p)].width = kStandardPens[p - 1].width;
}

void TgraAttribute::SetDefaultTenR() {
    for (int i = 0; i < jwvColN; ++i) jwvCol[i].ten_r = 0.2;
    if (jwvColN < kColorCount) return;
    for (int p = 1; p <= 9; ++p) jwvCol[ColNoToIndex(p)].ten_r = kStandardPens[p - 1].ten_r;
}

// Existing table entries are not recoloured; they take up ForeColor only when SetDefaultColor runs
// again.
void TgraAttribute::SetBackColor(int32_t) {
    BkColor = 0;
    BackColor = 0xFFFFFF;
    ForeColor = 0x000000;
}

int32_t TgraAttribute::GetAttrLayerState(int n) const {
    if (n < 0 || n >= jwvLayN) return 1;
    return jwvLay[n].sta;
}

int32_t TgraAttribute::GetAttrColcol(int jn) const {
    const int i = ColNoToIndex(jn);
    // A pen without an entry arrives here as -1 and must be caught before indexing.
    return i < 0 || i >= jwvColN ? BackColor : jwvCol[i].color;
}

double TgraAttribute::GetAttrColwid(int jn) const {
    const int i = ColNoToIndex(jn);
    return i < 0 || i >= jwvColN ? 0.0 : jwvCol[i].width;
}

double TgraAttribute::GetAttrColten(int jn) const {
    const int i = ColNoToIndex(jn);
    return i < 0 || i >= jwvColN ? 0.1 : jwvCol[i].ten_r;
}

// Subtracting 92 packs the second range right behind the first: pen 9 gives 8, pen 101 gives 9,
// and pen 356 gives 264, the last entry.
int TgraAttribute::ColNoToIndex(int jn) {
    if (jn >= 1 && jn <= 9) return jn - 1;
    if (jn >= 101 && jn <= 356) return jn - 92;
    return -1;
}

const TgraAttribute& GraAttr() {
    // A local static is initialised once even if several threads make the first call together, and
    // the const type keeps callers from changing the shared tables.
    static const std::unique_ptr<const TgraAttribute> tables = TgraAttribute::CreateConfigured();
    return *tables;
}

}  // namespace kevra
