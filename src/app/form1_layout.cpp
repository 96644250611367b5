// Where the main window's panels and controls go at a screen's DPI: the design's pixels times
// DPI/96, each size rounded on its own, so that at 96 DPI every number is the design's.
#include "app/form1_layout.h"

#include <algorithm>

#include "app/dpi_scale.h"

namespace kevra::form1 {

namespace {

TBox Box(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return TBox{left, top, std::max(left, right), std::max(top, bottom)};
}

// A control given by its design position and size.
TBox Scaled(int32_t left, int32_t top, int32_t width, int32_t height, int32_t dpi) {
    const int32_t l = ScaleForDpi(left, dpi), t = ScaleForDpi(top, dpi);
    return Box(l, t, l + ScaleForDpi(width, dpi), t + ScaleForDpi(height, dpi));
}

}  // namespace

TLayout ComputeLayout(int32_t clientWidth, int32_t clientHeight, int32_t searchPanelHeight,
                      int32_t dpi) {
    // The fixed heights and widths at this resolution; the client area is the screen's already.
    const int32_t bar = ScaleForDpi(kButtonBarHeight, dpi);
    const int32_t info = ScaleForDpi(kInfoLabelHeight, dpi);
    const int32_t side = ScaleForDpi(kSidePanelWidth, dpi);
    const int32_t splitter = ScaleForDpi(kSplitterHeight, dpi);
    const int32_t controls = ScaleForDpi(kSearchControlsHeight, dpi);
    const int32_t search = ScaleForDpi(searchPanelHeight, dpi);

    TLayout l{};
    const int32_t w = std::max(clientWidth, 0);
    const int32_t h = std::max(clientHeight, 0);
    // Form1: the button bar at the bottom, Panel1 fills the rest.
    l.Panel2 = Box(0, h - bar, w, h);
    const int32_t h1 = std::max(h - bar, 0);
    l.Panel1 = Box(0, 0, w, h1);
    // Panel1: LabelM at the bottom across the whole width, then Panel3 at the right, the view
    // in what is left.
    l.LabelM = Box(0, h1 - info, w, h1);
    const int32_t h1a = std::max(h1 - info, 0);
    l.Panel3 = Box(w - side, 0, w, h1a);
    l.PaintBox1 = Box(0, 0, w - side, h1a);
    // Panel3: LabelN at the bottom; Panel4 at the top, the splitter under it, Memo1 below.
    const int32_t h3 = h1a;
    const int32_t w3 = side;
    l.LabelN = Box(0, h3 - info, w3, h3);
    const int32_t above = std::max(h3 - info, 0);
    // The search area keeps its height while it fits; in a window too low for it, it gives way
    // so that the splitter stays on the screen and can be dragged back.
    l.Panel4Shown = std::clamp(search, 0, std::max(above - splitter, 0));
    l.Panel4 = Box(0, 0, w3, l.Panel4Shown);
    l.Splitter1 = Box(0, l.Panel4Shown, w3, l.Panel4Shown + splitter);
    l.Memo1 = Box(0, l.Panel4Shown + splitter, w3, above);
    // Panel4: the search controls at the top, the report list fills the rest.
    l.Panel5 = Box(0, 0, w3, controls);
    l.ListBox1 = Box(0, controls, w3, l.Panel4Shown);
    return l;
}

TForm1Controls ComputeControls(int32_t dpi) {
    TForm1Controls c;
    c.Label1 = Scaled(kLabel1Left, kLabel1Top, kLabelWidth, kInfoLabelHeight, dpi);
    c.Label2 = Scaled(kLabel2Left, kLabel2Top, kLabelWidth, kInfoLabelHeight, dpi);
    c.ComboBox1 = Scaled(kKeywordLeft, kKeywordTop, kKeywordWidth, kKeywordDropHeight, dpi);
    c.CheckBoxA = Scaled(kExactLeft, kExactTop, kExactWidth, kCheckBoxHeight, dpi);
    c.CheckBoxB = Scaled(kMarkLeft, kMarkTop, kMarkWidth, kCheckBoxHeight, dpi);
    c.Button3 = Scaled(kSearchLeft, kSearchTop, kSearchWidth, kSearchHeight, dpi);
    c.Button1 = Scaled(kCloseLeft, kCloseTop, kCloseWidth, kCloseHeight, dpi);
    c.Button2 = Scaled(kCancelLeft, kCancelTop, kCancelWidth, kCancelHeight, dpi);
    c.FontHeight = ScaleForDpi(kFontHeight, dpi);
    return c;
}

}  // namespace kevra::form1
