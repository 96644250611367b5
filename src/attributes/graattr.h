// Jw_cad's display attributes as tables: per pen a colour, line width and point radius, per layer a
// state, and the background and foreground colours.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kevra {

// One pen's entry of the colour table.
struct TjwvColor {
    int32_t color = 0;  // 0x00BBGGRR
    double width = 0;   // line width, millimetres
    double ten_r = 0;   // radius of a point entity, millimetres
};

// One layer's entry. Every record keeps sta 1: nothing in this program changes a layer.
struct TjwvLayer {
    int32_t sta = 1;    // layer state: 1 shown normally (2 would be greyed)
    double sca = 1.0;   // layer scale
    std::u16string gna; // group label "[G] ", G the group as one upper-case hex digit
    std::u16string nam; // layer label "(L) "
};

// The display attributes. Jw_cad's line-type table is not kept: with display mode always off no
// drawing reads it (non-solid line types are drawn with a plain dotted pen).
class TgraAttribute {
public:
    static constexpr int kLayerCount = 256;  // 16 groups × 16 layers, index LGrp × 16 + Lay
    static constexpr int kColorCount = 265;  // pens 1..9 and 101..356

    bool DispMode = false;   // handed to renderers; nothing turns it on
    bool PrintMode = false;  // nothing turns it on: colours are returned as stored
    int32_t Sikii0 = -1, Sikii1 = -1, Sikii2 = -1;  // print-mode thresholds
    int32_t BkColor = 0;           // background colour number; 0 = white background
    int32_t BackColor = 0xFFFFFF;  // view background; also the colour of a pen with no entry
    int32_t ForeColor = 0x000000;  // colour of every table entry without a colour of its own
    int32_t GrayColor = 0x808080;  // colour of layers in state 2
    bool DispHojo = false;         // auxiliary entities (pen 9, line type 9) are shown
    bool DispKijun = false;        // read by nothing
    std::vector<TjwvLayer> jwvLay;
    int jwvLayN = 0;
    std::vector<TjwvColor> jwvCol;
    int jwvColN = 0;
    bool DisplayHatch = false, DisplayHasen = false;  // read by nothing

    // Allocates the tables and runs DataInit.
    TgraAttribute();
    // The one instance as the main window sets it up at start-up: Create, SetDisplayMode(false),
    // SetBackColor(0), SetDefaultColor, SetDefaultLayer, SetDefaultColor, SetDefaultWidth,
    // SetDefaultTenR, SetDispHojo(1), SetGrayColor(0x808080), SetDispKijun(0).
    static std::unique_ptr<TgraAttribute> CreateConfigured();

    void DataInit();
    void SetDisplayMode(bool m) { DispMode = m; }
    bool GetDisplayMode() const { return DispMode; }
    void SetDefaultLayer();
    void SetDefaultColor();
    void SetDefaultWidth();
    void SetDefaultTenR();
    // Only background 0 (white) is known: any other number is treated as 0.
    void SetBackColor(int32_t no);
    int32_t GetBackColorNo() const { return BkColor; }
    int32_t GetBackColor() const { return BackColor; }
    void SetGrayColor(int32_t c) { GrayColor = c; }
    int32_t GetGrayColor() const { return GrayColor; }
    void SetDispHojo(int32_t i) { DispHojo = i != 0; }
    int32_t GetDispHojo() const { return DispHojo ? 1 : 0; }
    void SetDispKijun(int32_t i) { DispKijun = i != 0; }

    // State of layer index n; 1 outside 0..255.
    int32_t GetAttrLayerState(int n) const;
    // Colour of pen jn; BackColor for a pen without an entry.
    int32_t GetAttrColcol(int jn) const;
    // Line width of pen jn in mm; 0.0 without an entry.
    double GetAttrColwid(int jn) const;
    // Point radius of pen jn in mm; 0.1 without an entry.
    double GetAttrColten(int jn) const;
    // Pens 1..9 → 0..8, pens 101..356 → 9..264, anything else −1.
    static int ColNoToIndex(int jn);
};

// The attribute tables of the program, configured once (CreateConfigured) on first use and never
// changed after: every drawing, view and thread reads the same tables.
const TgraAttribute& GraAttr();

}  // namespace kevra
