// The windows at a screen's DPI. WM_DPICHANGED is sent by hand, so those cases run on any screen;
// the cases of a 144-DPI screen run under scripts/wine-dpi (a Wine prefix set to 144 DPI) and skip
// on a 96-DPI one: the layout, the font and the view's lines two device pixels wide with nothing
// but the pen colours and the background in the view (a stretched bitmap would blend them).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/dpi_scale.h"
#include "app/folderdat.h"
#include "app/form1.h"
#include "app/form1_layout.h"
#include "app/hitsdat.h"
#include "attributes/graattr.h"
#include "shell/win32/dpi.h"
#include "shell/win32/folder_window.h"
#include "shell/win32/form1_host.h"
#include "shell/win32/gdi_canvas.h"
#include "shell/win32/hits_window.h"
#include "shell/win32/png_writer.h"
#include "window_test_support.h"

namespace kevra {
namespace {

namespace fs = std::filesystem;

// Cell height of a window's font (a positive LOGFONT height), 0 without one.
int FontCellHeight(HWND hwnd) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    LOGFONTW lf{};
    if (!font || !GetObjectW(font, sizeof(lf), &lf)) return 0;
    return lf.lfHeight;
}

RECT RectInParent(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
bool Same(const RECT& a, const form1::TBox& b) {
    return Same(a, RECT{b.Left, b.Top, b.Right, b.Bottom});
}
std::string Show(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// The client area of a window as the screen shows it: DIB pixels, 0x00RRGGBB, row after row.
std::vector<uint32_t> Capture(HWND hwnd, int& width, int& height) {
    RECT r{};
    GetClientRect(hwnd, &r);
    width = r.right;
    height = r.bottom;
    std::vector<uint32_t> out;
    if (width <= 0 || height <= 0) return out;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = GetDC(hwnd);
    if (mem && bmp && bits && dc) {
        HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(mem, 0, 0, width, height, dc, 0, 0, SRCCOPY);
        GdiFlush();
        const auto* p = static_cast<const uint32_t*>(bits);
        out.assign(p, p + static_cast<std::size_t>(width) * height);
        SelectObject(mem, old);
    }
    if (dc) ReleaseDC(hwnd, dc);
    if (bmp) DeleteObject(bmp);
    if (mem) DeleteDC(mem);
    return out;
}

// An exchange file of lines only, in pens 1 to 6: a frame, a horizontal and a vertical line
// through its middle, two diagonals, and one dotted line. No texts (their edges are smoothed).
void WriteLinesDrawing(const fs::path& file) {
    std::string s = "hq\r\nlg0\r\nly0\r\n";
    auto pen = [&](int p, int type) {
        s += "lc" + std::to_string(p) + "\r\nlt" + std::to_string(type) + "\r\n";
    };
    pen(1, 1);
    s += " 0 0 400 0\r\n 400 0 400 300\r\n 400 300 0 300\r\n 0 300 0 0\r\n";
    pen(2, 1);
    s += " 0 150 400 150\r\n";
    pen(3, 1);
    s += " 200 0 200 300\r\n";
    pen(5, 1);
    s += " 0 0 400 300\r\n";
    pen(6, 1);
    s += " 0 300 400 0\r\n";
    pen(4, 2);
    s += " 50 225 350 225\r\n";
    std::ofstream(file, std::ios::binary) << s;
}

class HighDpi : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The program has this from its manifest; the test program asks for it itself.
        win32::MakeProcessDpiAware();
    }

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(::testing::TempDir()) / (std::string("kevra_dpi_") + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        WriteLinesDrawing(dir_ / "JWC_TEMP.TXT");
    }
    void TearDown() override {
        host_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void Open() {
        host_ = CreateMainWindow(GetModuleHandleW(nullptr), (dir_ / "kevra.exe").u16string(),
                                 SW_SHOWNORMAL);
        ASSERT_TRUE(host_) << "the main window could not be made (is there an X display?)";
        ASSERT_TRUE(testing::PumpUntil(host_.get(), [&] {
            return host_->Form().RepBmp != nullptr;
        })) << "the view was never painted";
    }

    // The panels and controls where form1::ComputeLayout and ComputeControls put them for dpi,
    // and every control's font made for it.
    void ExpectLaidOutFor(int32_t dpi) {
        RECT client{};
        GetClientRect(host_->Window(), &client);
        const form1::TLayout l = form1::ComputeLayout(client.right, client.bottom,
                                                      host_->SearchPanelHeightStored(), dpi);
        const std::pair<TForm1ControlId, form1::TBox> panels[] = {
            {idPanel2, l.Panel2},    {idPanel3, l.Panel3}, {idPaintBox1, l.PaintBox1},
            {idLabelN, l.LabelN},    {idMemo1, l.Memo1},   {idSplitter1, l.Splitter1},
            {idListBox1, l.ListBox1}};
        for (const auto& [id, box] : panels)
            EXPECT_TRUE(Same(RectInParent(host_->Control(id)), box))
                << id << ": " << Show(RectInParent(host_->Control(id)));
        const form1::TForm1Controls c = form1::ComputeControls(dpi);
        EXPECT_TRUE(Same(RectInParent(host_->Control(idButton3)), c.Button3));
        EXPECT_TRUE(Same(RectInParent(host_->Control(idCheckBoxB)), c.CheckBoxB));
        EXPECT_TRUE(Same(RectInParent(host_->Control(idButton1)), c.Button1));
        const RECT combo = RectInParent(host_->Control(idComboBox1));
        EXPECT_EQ(combo.left, c.ComboBox1.Left);
        EXPECT_EQ(combo.right, c.ComboBox1.Right);
        for (TForm1ControlId id : {idComboBox1, idListBox1, idMemo1, idButton3, idLabelM})
            EXPECT_EQ(FontCellHeight(host_->Control(id)), ScaleForDpi(form1::kFontHeight, dpi))
                << id;
        // The view is the paint box's size in device pixels.
        const RECT pb = RectInParent(host_->Control(idPaintBox1));
        EXPECT_EQ(host_->ViewBufferWidth(), pb.right - pb.left);
        EXPECT_EQ(host_->Form().View.ViewWidth, pb.right - pb.left);
    }

    fs::path dir_;
    std::unique_ptr<TForm1Host> host_;
};

TEST_F(HighDpi, DpiChangedLaysTheWindowOutAgainAtTheSuggestedRectangle) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const int32_t before = host_->Dpi();
    const int32_t after = before == 192 ? 144 : 192;
    const double scale = host_->Form().View.ViewScale;
    RECT suggested{40, 30, 40 + ScaleForDpi(560, after), 30 + ScaleForDpi(400, after)};
    SendMessageW(host_->Window(), win32::kWmDpiChanged, MAKEWPARAM(after, after),
                 reinterpret_cast<LPARAM>(&suggested));
    host_->PumpPending();
    EXPECT_EQ(host_->Dpi(), after);
    // The view shows the drawing at the new resolution: its scale (pixels per unit) follows.
    EXPECT_DOUBLE_EQ(host_->Form().View.ViewScale, scale * after / before);
    EXPECT_EQ(host_->Form().View.ViewWidth, host_->ViewBufferWidth());
    RECT wr{};
    GetWindowRect(host_->Window(), &wr);
    EXPECT_TRUE(Same(wr, suggested)) << Show(wr);
    ExpectLaidOutFor(after);

    // The hits window, open at the change, takes it too: a font and columns of the new size.
    host_->Form().Button3Click();
    host_->Form().ListBox1DblClick();
    host_->PumpPending();
    HWND hits = host_->Hits().Window();
    ASSERT_TRUE(hits);
    RECT hr{};
    GetWindowRect(hits, &hr);
    RECT hitsSuggested{hr.left, hr.top, hr.left + 500, hr.top + 400};
    SendMessageW(hits, win32::kWmDpiChanged, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&hitsSuggested));
    GetWindowRect(hits, &hr);
    EXPECT_TRUE(Same(hr, hitsSuggested)) << Show(hr);
    for (HWND c = GetWindow(hits, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        EXPECT_EQ(FontCellHeight(c), ScaleForDpi(form1::kFontHeight, 144));
    // The smallest size the frame allows is the design's at the new DPI.
    MINMAXINFO mm{};
    SendMessageW(hits, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    EXPECT_EQ(mm.ptMinTrackSize.x, ScaleForDpi(kHitsMinWidth, 144));
    EXPECT_EQ(mm.ptMinTrackSize.y, ScaleForDpi(kHitsMinHeight, 144));
}

TEST_F(HighDpi, At144DpiTheWindowAndItsViewAreScaledAndSharp) {
    if (win32::SystemDpi() == kDesignDpi)
        GTEST_SKIP() << "the screen is at 96 DPI; scripts/wine-dpi runs this at 144";
    ASSERT_NO_FATAL_FAILURE(Open());
    const int32_t dpi = host_->Dpi();
    EXPECT_EQ(dpi, win32::SystemDpi());
    // No settings file: the first start's place, (50, 50) 480 × 480, at this DPI.
    RECT wr{};
    GetWindowRect(host_->Window(), &wr);
    EXPECT_TRUE(Same(wr, RECT{ScaleForDpi(50, dpi), ScaleForDpi(50, dpi), ScaleForDpi(530, dpi),
                              ScaleForDpi(530, dpi)}))
        << Show(wr);
    ExpectLaidOutFor(dpi);

    // The view on the screen: only the background, the pens' colours, the aqua frame round the
    // drawing's extent and the red cross at its origin; no blend of them.
    host_->PresentView();
    int w = 0, h = 0;
    const std::vector<uint32_t> shot = Capture(host_->Control(idPaintBox1), w, h);
    ASSERT_FALSE(shot.empty());
    std::vector<TColor> view;
    for (uint32_t v : shot) view.push_back(DibPixelToColor(v));
    std::set<TColor> palette{static_cast<TColor>(GraAttr().GetBackColor()), clAqua, clRed};
    for (int pen = 1; pen <= 6; ++pen)
        palette.insert(static_cast<TColor>(GraAttr().GetAttrColcol(pen)) & 0xFFFFFF);
    std::map<TColor, int> strays;
    int inked = 0;
    for (TColor c : view) {
        if (!palette.count(c))
            ++strays[c];
        else if (c != static_cast<TColor>(GraAttr().GetBackColor()))
            ++inked;
    }
    std::string list;
    for (const auto& [c, n] : strays) list += " " + std::to_string(c) + "×" + std::to_string(n);
    if (!strays.empty()) {
        const fs::path png = fs::path(::testing::TempDir()) / "kevra-dpi-view.png";
        WritePng(png.u16string(), w, h, shot.data(), w);
        ADD_FAILURE() << "colours that are no pen's:" << list << " (the view: " << png.string()
                      << ")";
    }
    EXPECT_GT(inked, 1000) << "the drawing is not in the view";

    // The horizontal line of pen 2 through the middle: round(dpi / 96) device pixels thick, as
    // one pixel is at 96 DPI. Counted down a column a quarter of the way in (clear of the vertical
    // line and the diagonals' crossing).
    const TColor pen2 = static_cast<TColor>(GraAttr().GetAttrColcol(2)) & 0xFFFFFF;
    const int x = w / 4 + 7;
    int thick = 0;
    for (int y = 0; y < h; ++y)
        if (view[static_cast<std::size_t>(y) * w + x] == pen2) ++thick;
    EXPECT_EQ(thick, PenWidthForDpi(1, dpi));

    // The tool windows open at their default sizes for this DPI, with fonts made for it.
    host_->Form().ListBox1DblClick();
    host_->Form().OpenFolderSearch();
    host_->PumpPending();
    for (const auto& [tool, width, height] :
         {std::tuple{host_->Hits().Window(), kHitsDefaultWidth, 0},
          std::tuple{host_->Folder().Window(), kFolderDefaultWidth, kFolderDefaultHeight}}) {
        ASSERT_TRUE(tool);
        RECT r{};
        GetWindowRect(tool, &r);
        EXPECT_EQ(r.right - r.left, ScaleForDpi(width, dpi));
        if (height) {
            EXPECT_EQ(r.bottom - r.top, ScaleForDpi(height, dpi));
        }
        for (HWND c = GetWindow(tool, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            EXPECT_EQ(FontCellHeight(c), ScaleForDpi(form1::kFontHeight, dpi));
    }
}

}  // namespace
}  // namespace kevra
