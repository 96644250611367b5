// The Win32 host of the main window: controls, layout, colours, splitter, key and mouse routing.
#include "shell/win32/form1_host.h"

#include <windowsx.h>
// After <windows.h>, which they need.
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <utility>

#include "app/folder_host.h"
#include "app/form1.h"
#include "app/form1_layout.h"
#include "app/hits_host.h"
#include "shell/win32/dpi.h"
#include "shell/win32/folder_window.h"
#include "shell/win32/gdi_canvas.h"
#include "shell/win32/hits_window.h"
#include "shell/win32/win32_text.h"

namespace kevra {

using win32::Ref;
using win32::SetText;
using win32::U;
using win32::W;
using win32::WindowText;

namespace {

constexpr wchar_t kFormClass[] = L"KevraForm1";
constexpr wchar_t kPanelClass[] = L"KevraPanel";
constexpr wchar_t kPaintBoxClass[] = L"KevraPaintBox";
constexpr wchar_t kSplitterClass[] = L"KevraSplitter";

// Largest search-area height taken from the settings (the layout shows what fits).
constexpr int32_t kMaxSearchPanelHeight = 30000;
// Posted to the window to show the messages waiting (ShowMessage), once the window is shown.
constexpr UINT kMsgShowMessages = WM_APP + 1;

RECT Rect(const form1::TBox& b) {
    return RECT{b.Left, b.Top, b.Right, b.Bottom};
}

// Buttons from the MK_ flags of a mouse message, the rest from the keyboard.
TShiftState MouseShift(WPARAM wp) {
    TShiftState s = 0;
    if (wp & MK_SHIFT) s |= ssShift;
    if (wp & MK_CONTROL) s |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    if (wp & MK_LBUTTON) s |= ssLeft;
    if (wp & MK_RBUTTON) s |= ssRight;
    if (wp & MK_MBUTTON) s |= ssMiddle;
    return s;
}

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    const RECT& w = info.rcWork;
    auto* areas = reinterpret_cast<std::vector<THostRect>*>(data);
    const THostRect area{w.left, w.top, w.right - w.left, w.bottom - w.top};
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        areas->insert(areas->begin(), area);
    else
        areas->push_back(area);
    return TRUE;
}

// Entry i of a combo box's list; empty when there is none.
std::u16string ComboItem(HWND combo, LRESULT i) {
    const LRESULT len = SendMessageW(combo, CB_GETLBTEXTLEN, i, 0);
    std::wstring buf(len > 0 ? static_cast<size_t>(len) + 1 : 1, L'\0');
    const LRESULT got =
        len > 0 ? SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf.data())) : 0;
    buf.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return U(buf);
}

}  // namespace

// A panel's colour and brush; the panel window keeps a pointer to it.
struct TForm1Host::PanelInfo {
    TForm1Host* host = nullptr;
    TColor color = 0;
    HBRUSH brush = nullptr;
    ~PanelInfo() {
        if (brush) DeleteObject(brush);
    }
};

TForm1Layout ComputeForm1Layout(int32_t clientWidth, int32_t clientHeight,
                                int32_t searchPanelHeight, int32_t dpi) {
    const form1::TLayout b =
        form1::ComputeLayout(clientWidth, clientHeight, searchPanelHeight, dpi);
    TForm1Layout l{};
    l.Panel1 = Rect(b.Panel1);
    l.Panel2 = Rect(b.Panel2);
    l.LabelM = Rect(b.LabelM);
    l.PaintBox1 = Rect(b.PaintBox1);
    l.Panel3 = Rect(b.Panel3);
    l.LabelN = Rect(b.LabelN);
    l.Panel4 = Rect(b.Panel4);
    l.Splitter1 = Rect(b.Splitter1);
    l.Memo1 = Rect(b.Memo1);
    l.Panel5 = Rect(b.Panel5);
    l.ListBox1 = Rect(b.ListBox1);
    l.Panel4Shown = b.Panel4Shown;
    return l;
}

TForm1Host::TForm1Host(HINSTANCE instance) : instance_(instance) {}

TForm1Host::~TForm1Host() {
    if (hwnd_) DestroyWindow(hwnd_);  // the tool windows, which it owns, go with it
    hits_.reset();
    // The folder search's threads are joined by the form's closing, before its host goes.
    form_.reset();
    folder_.reset();
    ReleaseViewBuffer();
    panels_.clear();
    if (font_) DeleteObject(font_);
    if (memoBrush_) DeleteObject(memoBrush_);
}

HWND TForm1Host::Control(TForm1ControlId id) const {
    if (id < idPanel1 || id > idLastControl) return nullptr;
    return controls_[id - idPanel1];
}

bool TForm1Host::RegisterClasses() {
    auto reg = [this](const wchar_t* name, WNDPROC proc, HBRUSH background, LPCWSTR cursor,
                      UINT style) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = style;
        wc.lpfnWndProc = proc;
        wc.hInstance = instance_;
        wc.hCursor = LoadCursorW(nullptr, cursor);
        wc.hbrBackground = background;
        wc.lpszClassName = name;
        if (name == kFormClass) {
            // The icon of the program's resources (none in test programs).
            wc.hIcon = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                     GetSystemMetrics(SM_CXICON),
                                                     GetSystemMetrics(SM_CYICON), LR_SHARED));
            wc.hIconSm = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                       GetSystemMetrics(SM_CXSMICON),
                                                       GetSystemMetrics(SM_CYSMICON), LR_SHARED));
        }
        if (RegisterClassExW(&wc)) return true;
        return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    };
    // The classes never own a brush that could be deleted while another window uses them: the
    // form's colour comes from its WM_ERASEBKGND.
    return reg(kFormClass, FormProc, nullptr, IDC_ARROW, 0) &&
           reg(kPanelClass, PanelProc, nullptr, IDC_ARROW, 0) &&
           reg(kPaintBoxClass, HostChildProc<&TForm1Host::OnPaintBoxMessage>, nullptr, IDC_ARROW,
               CS_HREDRAW | CS_VREDRAW) &&
           reg(kSplitterClass, HostChildProc<&TForm1Host::OnSplitterMessage>, nullptr, IDC_SIZENS,
               0);
}

bool TForm1Host::Create(std::u16string_view programFile,
                        const std::vector<std::u16string>& arguments) {
    if (hwnd_ || !RegisterClasses()) return false;
    memoBrush_ = CreateSolidBrush(Ref(form1::kMemoColor));

    // The design's client size at the DPI of the monitor the window opens on: the primary one
    // until the window exists, then its own (which differs only when Windows puts it elsewhere).
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_CONTROLPARENT;
    const auto outerSize = [&](int32_t dpi) {
        RECT r{0, 0, ScaleForDpi(form1::kDesignClientWidth, dpi),
               ScaleForDpi(form1::kDesignClientHeight, dpi)};
        win32::AdjustWindowRectForDpi(r, style, exStyle, dpi);
        return SIZE{r.right - r.left, r.bottom - r.top};
    };
    dpi_ = win32::SystemDpi();
    const SIZE size = outerSize(dpi_);
    HWND hwnd =
        CreateWindowExW(exStyle, kFormClass, W(form1::kCaption).c_str(), style, CW_USEDEFAULT,
                        CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr, instance_, this);
    if (!hwnd) return false;
    if (const int32_t dpi = win32::WindowDpi(hwnd); dpi != dpi_) {
        dpi_ = dpi;
        const SIZE own = outerSize(dpi_);
        SetWindowPos(hwnd, nullptr, 0, 0, own.cx, own.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    font_ = win32::MakeWindowFont(dpi_);
    if (!CreateControls()) {
        DestroyWindow(hwnd);
        return false;
    }
    LayoutControls();

    hits_ = std::make_unique<THitsWindow>(instance_, *this);
    folder_ = std::make_unique<TFolderWindow>(instance_, *this);
    if (HMENU sys = GetSystemMenu(hwnd, FALSE)) {
        AppendMenuW(sys, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(sys, MF_STRING, idSysMenuFolder, W(kFolderMenuText).c_str());
        AppendMenuW(sys, MF_STRING, idSysMenuWildcard, W(kWildcardMenuText).c_str());
    }
    form_ = std::make_unique<TForm1>(*this);
    if (!programFile.empty()) form_->ProgramFile = std::u16string(programFile);
    form_->Arguments = arguments;
    form_->FormCreate();
    // Files dropped on the window or any of its controls come as WM_DROPFILES to the window.
    DragAcceptFiles(hwnd_, TRUE);
    return true;
}

HWND TForm1Host::MakePanel(HWND parent, int id, TColor color) {
    auto info = std::make_unique<PanelInfo>();
    info->host = this;
    info->color = color;
    info->brush = CreateSolidBrush(Ref(color));
    HWND hwnd = CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"",
                                WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0,
                                0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                instance_, info.get());
    if (hwnd) {
        controls_[id - idPanel1] = hwnd;
        panels_.push_back(std::move(info));
    }
    return hwnd;
}

HWND TForm1Host::MakeControl(HWND parent, int id, const wchar_t* cls, std::u16string_view text,
                             DWORD style, int x, int y, int w, int h, DWORD exStyle) {
    HWND hwnd = CreateWindowExW(exStyle, cls, W(text).c_str(), WS_CHILD | style, x, y, w, h, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, this);
    if (hwnd) {
        controls_[id - idPanel1] = hwnd;
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }
    return hwnd;
}

bool TForm1Host::CreateControls() {
    using namespace form1;
    // Creation order is the tab order among siblings: Panel1 (search controls, report list)
    // before Panel2 (the close button).
    HWND panel1 = MakePanel(hwnd_, idPanel1, kFormColor);
    HWND panel2 = MakePanel(hwnd_, idPanel2, kFormColor);
    if (!panel1 || !panel2) return false;

    // The view first: the side panel is laid over nothing, the view never takes the focus.
    MakeControl(panel1, idPaintBox1, kPaintBoxClass, u"", WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0);
    MakeControl(panel1, idLabelM, L"STATIC", u"", WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 0, 0, 0, 0);
    HWND panel3 = MakePanel(panel1, idPanel3, kFormColor);
    if (!panel3) return false;
    HWND panel4 = MakePanel(panel3, idPanel4, kFormColor);
    if (!panel4) return false;
    MakeControl(panel3, idSplitter1, kSplitterClass, u"", WS_VISIBLE, 0, 0, 0, 0);
    std::u16string help;
    for (size_t i = 0; i < kHelpLines.size(); ++i) {
        if (i) help += u"\r\n";
        help += kHelpLines[i];
    }
    // Read-only, both scroll bars, no word wrap (ES_AUTOHSCROLL), not a tab stop.
    MakeControl(panel3, idMemo1, L"EDIT", help,
                WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL |
                    ES_AUTOHSCROLL,
                0, 0, 0, 0, WS_EX_CLIENTEDGE);
    MakeControl(panel3, idLabelN, L"STATIC", u"", WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 0, 0, 0, 0);

    HWND panel5 = MakePanel(panel4, idPanel5, kSearchColor);
    if (!panel5) return false;
    // LBS_NOTIFY: a double-click opens the hits window.
    MakeControl(panel4, idListBox1, L"LISTBOX", u"",
                WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, 0, 0, 0,
                0, WS_EX_CLIENTEDGE);

    // Their places: PlaceFixedControls.
    MakeControl(panel5, idLabel1, L"STATIC", kLabel1Text, WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0);
    MakeControl(panel5, idLabel2, L"STATIC", kLabel2Text, WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0);
    // Tab order inside Panel5: keyword box, "完全一致", "マークを付ける", "検索(&S)".
    MakeControl(panel5, idComboBox1, L"COMBOBOX", u"",
                WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, 0, 0, 0);
    MakeControl(panel5, idCheckBoxA, L"BUTTON", kExactText,
                WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0, 0, 0);
    MakeControl(panel5, idCheckBoxB, L"BUTTON", kMarkText,
                WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0, 0, 0);
    MakeControl(panel5, idButton3, L"BUTTON", kSearchText, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                0, 0, 0, 0);

    MakeControl(panel2, idButton1, L"BUTTON", kCloseText,
                WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 0, 0);
    // Hidden, and nothing presses it: Enter in the keyword box searches, its list open or not.
    MakeControl(panel2, idButton2, L"BUTTON", kCancelText, WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0);

    for (int id = idPanel1; id <= idLastControl; ++id)
        if (!controls_[id - idPanel1]) return false;
    PlaceFixedControls();

    // The report list's tooltip (none when the common controls cannot make one).
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof(icc);
    icc.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&icc);
    reportTip_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance_, nullptr);
    if (reportTip_) {
        std::wstring tip = W(kHitsTipText);
        TTTOOLINFOW ti{};
        ti.cbSize = TTTOOLINFOW_V2_SIZE;  // understood by every version of the common controls
        ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        ti.hwnd = hwnd_;
        ti.uId = reinterpret_cast<UINT_PTR>(Control(idListBox1));
        ti.lpszText = tip.data();
        SendMessageW(reportTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
    return true;
}

HMENU TForm1Host::MakeReportMenu() {
    HMENU menu = CreatePopupMenu();
    if (menu) AppendMenuW(menu, MF_STRING, idMenuHits, W(kHitsMenuText).c_str());
    return menu;
}

void TForm1Host::ShowReportMenu(LPARAM screenPos) {
    HWND list = Control(idListBox1);
    if (!list || closed_) return;
    POINT p{GET_X_LPARAM(screenPos), GET_Y_LPARAM(screenPos)};
    if (screenPos == -1) {  // from the keyboard (Shift+F10, the menu key)
        p = {4, 4};
        ClientToScreen(list, &p);
    }
    HMENU menu = MakeReportMenu();
    if (!menu) return;
    // The choice arrives as WM_COMMAND idMenuHits.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, p.x, p.y, 0, hwnd_,
                   nullptr);
    DestroyMenu(menu);
}

void TForm1Host::LayoutControls() {
    if (!hwnd_ || !Control(idListBox1)) return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    const TForm1Layout l = ComputeForm1Layout(client.right, client.bottom, p4h_, dpi_);
    auto place = [this](TForm1ControlId id, const RECT& r) {
        SetWindowPos(Control(id), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    place(idPanel2, l.Panel2);
    place(idPanel1, l.Panel1);
    place(idLabelM, l.LabelM);
    place(idPanel3, l.Panel3);
    place(idPaintBox1, l.PaintBox1);
    place(idLabelN, l.LabelN);
    place(idPanel4, l.Panel4);
    place(idSplitter1, l.Splitter1);
    place(idMemo1, l.Memo1);
    place(idPanel5, l.Panel5);
    place(idListBox1, l.ListBox1);
}

void TForm1Host::PlaceFixedControls() {
    const form1::TForm1Controls c = form1::ComputeControls(dpi_);
    const std::pair<TForm1ControlId, form1::TBox> places[] = {
        {idLabel1, c.Label1},       {idLabel2, c.Label2},       {idComboBox1, c.ComboBox1},
        {idCheckBoxA, c.CheckBoxA}, {idCheckBoxB, c.CheckBoxB}, {idButton3, c.Button3},
        {idButton1, c.Button1},     {idButton2, c.Button2},
    };
    for (const auto& [id, box] : places) {
        const RECT r = Rect(box);
        SetWindowPos(Control(id), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TForm1Host::OnDpiChanged(int32_t dpi, const RECT* suggested) {
    if (dpi <= 0) return;
    if (form_ && !closed_) form_->FormDpiChanged(dpi_, dpi);
    dpi_ = dpi;
    // Every control takes the new font before the old one goes.
    if (HFONT font = win32::MakeWindowFont(dpi_)) {
        for (HWND c : controls_)
            if (c) SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (font_) DeleteObject(font_);
        font_ = font;
    }
    if (canvas_) canvas_->SetPenDpi(dpi_);
    PlaceFixedControls();
    // The move lays the panels out (WM_SIZE) and the view follows its new size (FormResize); a
    // window whose size stays lays them out here.
    if (suggested)
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    LayoutControls();
    if (form_ && !closed_) {
        form_->FormResize();
        form_->RedrawView();  // the last picture is the old resolution's
    }
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// --- The view's picture ----------------------------------------------------------------------

void TForm1Host::ReleaseViewBuffer() {
    canvas_.reset();  // puts the DC's own objects back first
    if (bufDc_) {
        if (bufOrigBitmap_) SelectObject(bufDc_, bufOrigBitmap_);
        DeleteDC(bufDc_);
    }
    if (bufBitmap_) DeleteObject(bufBitmap_);
    bufDc_ = nullptr;
    bufBitmap_ = nullptr;
    bufOrigBitmap_ = nullptr;
    bufBits_ = nullptr;
    bufWidth_ = bufHeight_ = 0;
}

void TForm1Host::EnsureViewBuffer() {
    const THostRect pb = PaintBoxBounds();
    // A DIB needs at least one pixel; a view of width 0 draws into that one.
    const int32_t w = std::max(pb.Width, 1), h = std::max(pb.Height, 1);
    if (canvas_ && w == bufWidth_ && h == bufHeight_) return;
    ReleaseViewBuffer();
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;  // top-down rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bufDc_ = CreateCompatibleDC(nullptr);
    bufBitmap_ = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bufDc_ && bufBitmap_ && bits) {
        bufOrigBitmap_ = SelectObject(bufDc_, bufBitmap_);
        bufBits_ = static_cast<uint32_t*>(bits);
        bufWidth_ = w;
        bufHeight_ = h;
        std::fill(bufBits_, bufBits_ + static_cast<size_t>(w) * h,
                  ColorToDibPixel(form1::kFormColor));
    } else {
        // Out of memory: the canvas draws into a bare memory DC (its one-pixel bitmap).
        if (bufBitmap_) DeleteObject(bufBitmap_);
        bufBitmap_ = nullptr;
        if (!bufDc_) bufDc_ = CreateCompatibleDC(nullptr);
    }
    canvas_ = std::make_unique<GdiCanvas>(bufDc_);
    canvas_->SetPenDpi(dpi_);
}

Canvas& TForm1Host::ViewCanvas() {
    EnsureViewBuffer();
    return *canvas_;
}

THitsHost* TForm1Host::HitsHost() {
    return hits_.get();
}

TFolderHost* TForm1Host::FolderHost() {
    return folder_.get();
}

TColor TForm1Host::ViewPixel(int32_t x, int32_t y) const {
    if (!bufBits_ || x < 0 || y < 0 || x >= bufWidth_ || y >= bufHeight_) return 0;
    if (canvas_) canvas_->Flush();
    GdiFlush();
    return DibPixelToColor(bufBits_[static_cast<size_t>(y) * bufWidth_ + x]);
}

void TForm1Host::PresentView() {
    HWND pb = Control(idPaintBox1);
    if (closed_ || !pb || !bufDc_) return;
    HDC dc = GetDC(pb);
    if (!dc) return;
    if (canvas_) canvas_->Flush();
    BitBlt(dc, 0, 0, bufWidth_, bufHeight_, bufDc_, 0, 0, SRCCOPY);
    ReleaseDC(pb, dc);
}

// --- TFormHost -----------------------------------------------------------------------------

THostRect TForm1Host::GetWindowBounds() {
    RECT r{};
    if (!hwnd_) return {};
    if (IsIconic(hwnd_) || IsZoomed(hwnd_)) {
        // Minimised, the window rectangle is the icon's parking place; maximised, the screen. The
        // place to keep is the one it is restored to.
        WINDOWPLACEMENT wp{};
        wp.length = sizeof(wp);
        if (!GetWindowPlacement(hwnd_, &wp)) return {};
        r = wp.rcNormalPosition;
        // A window that is not a tool window gets that place in workspace coordinates: relative
        // to its monitor's work area, which differs from the screen when a task bar sits at the
        // top or the left.
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &info))
            OffsetRect(&r, info.rcWork.left - info.rcMonitor.left,
                       info.rcWork.top - info.rcMonitor.top);
    } else if (!GetWindowRect(hwnd_, &r)) {
        return {};
    }
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

THostRect TForm1Host::GetWindowShownBounds() {
    RECT r{};
    if (!hwnd_ || IsIconic(hwnd_) || !GetWindowRect(hwnd_, &r)) return GetWindowBounds();
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void TForm1Host::SetWindowBounds(const THostRect& b) {
    if (!hwnd_) return;
    // A restored (not maximised) window takes the bounds, as a toolkit form does.
    if (IsZoomed(hwnd_) || IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    SetWindowPos(hwnd_, nullptr, b.Left, b.Top, b.Width, b.Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TForm1Host::GetWindowMaximized() {
    if (!hwnd_) return false;
    if (!IsWindowVisible(hwnd_)) return maximizeOnShow_;
    if (IsZoomed(hwnd_)) return true;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    return IsIconic(hwnd_) && GetWindowPlacement(hwnd_, &wp) && (wp.flags & WPF_RESTORETOMAXIMIZED);
}

void TForm1Host::SetWindowMaximized(bool maximized) {
    if (!hwnd_) return;
    // Before the window is shown, the showing maximises it: maximised while hidden, it would
    // appear restored for a moment first.
    if (!IsWindowVisible(hwnd_))
        maximizeOnShow_ = maximized;
    else if (maximized != (IsZoomed(hwnd_) != 0))
        ShowWindow(hwnd_, maximized ? SW_MAXIMIZE : SW_RESTORE);
}

std::vector<THostRect> TForm1Host::MonitorWorkAreas() {
    std::vector<THostRect> areas;
    EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

void TForm1Host::CloseWindow() {
    // Closed when the current event has returned, so that TForm1 never runs on after its own
    // FormClose inside one call.
    if (hwnd_ && !closed_) PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

THostPoint TForm1Host::CursorPos() {
    POINT p{};
    if (!GetCursorPos(&p)) return {};
    return {p.x, p.y};
}

THostPoint TForm1Host::ClientOrigin() {
    POINT p{0, 0};
    if (hwnd_) ClientToScreen(hwnd_, &p);
    return {p.x, p.y};
}

namespace {
THostRect BoundsIn(HWND child, HWND ancestor) {
    RECT r{};
    if (!child || !ancestor || !GetWindowRect(child, &r)) return {};
    MapWindowPoints(HWND_DESKTOP, ancestor, reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}
}  // namespace

THostRect TForm1Host::PaintBoxBounds() {
    return BoundsIn(Control(idPaintBox1), hwnd_);
}

THostRect TForm1Host::SidePanelBounds() {
    return BoundsIn(Control(idPanel3), hwnd_);
}

int32_t TForm1Host::GetSearchPanelHeight() {
    return p4h_;
}

void TForm1Host::SetSearchPanelHeight(int32_t height) {
    p4h_ = std::clamp(height, 0, kMaxSearchPanelHeight);
    LayoutControls();
}

std::u16string TForm1Host::GetKeywordText() {
    return WindowText(Control(idComboBox1));
}

void TForm1Host::SetKeywordText(std::u16string_view text) {
    SetText(Control(idComboBox1), text);
}

std::vector<std::u16string> TForm1Host::GetKeywordHistory() {
    std::vector<std::u16string> items;
    HWND combo = Control(idComboBox1);
    if (!combo) return items;
    const LRESULT n = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) items.push_back(ComboItem(combo, i));
    return items;
}

void TForm1Host::SetKeywordHistory(const std::vector<std::u16string>& items) {
    HWND combo = Control(idComboBox1);
    if (!combo) return;
    // Emptying the list empties the edit text as well; the typed keyword stays.
    const std::u16string text = GetKeywordText();
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const auto& item : items)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(item).c_str()));
    SetKeywordText(text);
}

bool TForm1Host::IsKeywordListDropped() {
    HWND combo = Control(idComboBox1);
    return combo && SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TForm1Host::CloseKeywordList() {
    HWND combo = Control(idComboBox1);
    if (!combo) return;
    // The arrow keys move the highlight and the edit text with it; a highlight under the mouse
    // alone has not reached the text, so the entry is taken from the list.
    const LRESULT i = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    const bool picked = i != CB_ERR && SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0);
    const std::u16string entry = picked ? ComboItem(combo, i) : std::u16string();
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    if (picked) SetText(combo, entry);
}

bool TForm1Host::GetExactMatch() {
    return SendMessageW(Control(idCheckBoxA), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TForm1Host::SetExactMatch(bool checked) {
    SendMessageW(Control(idCheckBoxA), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TForm1Host::GetMarkHits() {
    return SendMessageW(Control(idCheckBoxB), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TForm1Host::SetMarkHits(bool checked) {
    SendMessageW(Control(idCheckBoxB), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TForm1Host::SetReportLines(const std::vector<std::u16string>& lines) {
    HWND list = Control(idListBox1);
    if (!list) return;
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const auto& line : lines)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(line).c_str()));
}

void TForm1Host::SetWildcardChecked(bool checked) {
    if (!hwnd_) return;
    if (HMENU sys = GetSystemMenu(hwnd_, FALSE))
        CheckMenuItem(sys, idSysMenuWildcard, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void TForm1Host::SetInfoTexts(std::u16string_view viewLabel, std::u16string_view panelLabel) {
    SetText(Control(idLabelM), viewLabel);
    SetText(Control(idLabelN), panelLabel);
}

// --- Showing, closing, the loop --------------------------------------------------------------

void TForm1Host::Show(int showCommand) {
    if (!hwnd_) return;
    const bool first = !shown_;
    if (first) {
        shown_ = true;
        focusBeforeDeactivate_ = Control(idComboBox1);
        form_->FormShow();
        holdView_ = true;
    }
    if (first && maximizeOnShow_) {
        // The way the program was started says how to show it; a plain show shows it as it was.
        if (showCommand == SW_SHOWNORMAL || showCommand == SW_SHOW ||
            showCommand == SW_SHOWDEFAULT || showCommand == SW_RESTORE)
            showCommand = SW_SHOWMAXIMIZED;
        maximizeOnShow_ = false;
    }
    ShowWindow(hwnd_, showCommand);
    // The keyword box takes the keys at once (also when the window was shown inactive).
    if (GetForegroundWindow() == hwnd_ || GetActiveWindow() == hwnd_)
        SetFocus(Control(idComboBox1));
    if (first) {
        // The view's first paint runs the first drawing pass, seconds long on a large drawing,
        // during which the thread handles no messages. So the panels and controls are painted
        // first, the view meanwhile in the panel colour, and handed to the screen: GdiFlush for
        // Windows, and a wait of no time for Wine, which copies a window's picture to the X window
        // only when its thread waits. Then the view is painted again, with the drawing.
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        GdiFlush();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
        holdView_ = false;
        if (HWND pb = Control(idPaintBox1)) InvalidateRect(pb, nullptr, FALSE);
    }
    UpdateWindow(hwnd_);
    // Messages asked for before the window was shown come now that it is on the screen.
    if (!pendingMessages_.empty()) PostMessageW(hwnd_, kMsgShowMessages, 0, 0);
}

void TForm1Host::SetCaption(std::u16string_view text) {
    if (hwnd_) SetText(hwnd_, text);
}

void TForm1Host::ShowMessage(std::u16string_view text) {
    pendingMessages_.emplace_back(text);
    // Shown from the message loop: after the window has appeared, and never inside the event
    // that asked for it.
    if (hwnd_ && shown_) PostMessageW(hwnd_, kMsgShowMessages, 0, 0);
}

void TForm1Host::ShowPendingMessages() {
    // A box's own message loop may meet another request: it waits for this loop.
    if (showingMessage_ || !hwnd_) return;
    showingMessage_ = true;
    while (!pendingMessages_.empty() && hwnd_) {
        const std::u16string text = std::move(pendingMessages_.front());
        pendingMessages_.erase(pendingMessages_.begin());
        MessageBoxW(hwnd_, W(text).c_str(), W(form1::kCaption).c_str(), MB_OK | MB_ICONWARNING);
    }
    showingMessage_ = false;
}

void TForm1Host::OnDropFiles(WPARAM dropHandle) {
    HDROP drop = reinterpret_cast<HDROP>(dropHandle);
    std::vector<std::u16string> paths;
    const UINT n = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < n; ++i) {
        const UINT len = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring buf(static_cast<size_t>(len) + 1, L'\0');
        const UINT got = DragQueryFileW(drop, i, buf.data(), len + 1);
        buf.resize(std::min(got, len));
        paths.push_back(U(buf));
    }
    DragFinish(drop);
    if (closed_ || !form_) return;
    form_->FormDropFiles(paths);
    PresentView();
}

void TForm1Host::FormCloseOnce() {
    if (closed_ || !form_) return;
    closed_ = true;
    form_->FormClose();
}

bool TForm1Host::IsOurWindow(HWND hwnd) const {
    return hwnd_ && hwnd && (hwnd == hwnd_ || IsChild(hwnd_, hwnd));
}

TShiftState TForm1Host::KeyShiftState() const {
    TShiftState s = 0;
    if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}

bool TForm1Host::RouteEnter() {
    HWND focus = GetFocus();
    HWND combo = Control(idComboBox1);
    if (focus && (focus == combo || IsChild(combo, focus))) {
        // The keyword box searches (taking the entry highlighted in its open list first); Enter
        // never reaches the default button from here, nor the box, which would close its list.
        form_->ComboBox1KeyPress(u'\r');
        PresentView();
        return true;
    }
    // A focused push button is pressed by Enter; anywhere else Enter presses the default button.
    int id = idButton1;
    if (IsOurWindow(focus) &&
        (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        id = GetDlgCtrlID(focus);
    OnCommand(id, BN_CLICKED);
    return true;
}

bool TForm1Host::RouteWheel(const MSG& msg) {
    // One event per notch of 120, as a toolkit form does; finer wheels add up to a notch.
    wheelRemainder_ += GET_WHEEL_DELTA_WPARAM(msg.wParam);
    const THostPoint pos{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    const TShiftState shift = MouseShift(GET_KEYSTATE_WPARAM(msg.wParam));
    bool handled = false;
    while (!closed_ && wheelRemainder_ <= -WHEEL_DELTA) {
        wheelRemainder_ += WHEEL_DELTA;
        handled = form_->FormMouseWheelDown(shift, pos) || handled;
    }
    while (!closed_ && wheelRemainder_ >= WHEEL_DELTA) {
        wheelRemainder_ -= WHEEL_DELTA;
        handled = form_->FormMouseWheelUp(shift, pos) || handled;
    }
    if (handled) PresentView();
    return handled;
}

bool TForm1Host::PreTranslateMessage(MSG& msg) {
    if (closed_ || !form_) return false;
    if (hits_ && hits_->PreTranslateMessage(msg)) return true;
    if (folder_ && folder_->PreTranslateMessage(msg)) return true;
    if (!IsOurWindow(msg.hwnd)) return false;
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            // The window sees the key before the focused control.
            if (form_->FormKeyDown(static_cast<int>(msg.wParam), KeyShiftState())) {
                PresentView();
                return true;
            }
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) return RouteEnter();
            return false;
        }
        case WM_MOUSEWHEEL:
            return RouteWheel(msg);
        default:
            return false;
    }
}

void TForm1Host::HandleMessage(MSG& msg) {
    if (PreTranslateMessage(msg)) return;
    // Tab and Shift+Tab, Alt+letter and the arrows between controls.
    if (hwnd_ && IsDialogMessageW(hwnd_, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

int TForm1Host::RunMessageLoop() {
    MSG msg{};
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
        if (got == -1) return 1;
        HandleMessage(msg);
    }
    return static_cast<int>(msg.wParam);
}

void TForm1Host::PumpPending() {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) continue;
        HandleMessage(msg);
    }
}

void TForm1Host::OnCommand(int id, int code) {
    if (closed_ || !form_) return;
    if ((id == idListBox1 && code == LBN_DBLCLK) || (id == idMenuHits && code == 0)) {
        form_->ListBox1DblClick();
        return;
    }
    if (code != BN_CLICKED) return;
    switch (id) {
        case idButton1:
            form_->Button1Click();
            break;
        case idButton2:
            form_->Button2Click();
            break;
        case idButton3:
        case idCheckBoxB:  // ticking or unticking the marks searches again
            form_->Button3Click();
            PresentView();
            break;
        default:
            break;
    }
}

// --- Window procedures -----------------------------------------------------------------------

LRESULT CALLBACK TForm1Host::FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<TForm1Host*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->hwnd_ = hwnd;
    }
    auto* self = reinterpret_cast<TForm1Host*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->OnFormMessage(msg, wp, lp);
}

LRESULT TForm1Host::OnFormMessage(UINT msg, WPARAM wp, LPARAM lp) {
    HWND hwnd = hwnd_;
    switch (msg) {
        case WM_ERASEBKGND: {
            RECT r{};
            GetClientRect(hwnd, &r);
            HBRUSH b = CreateSolidBrush(Ref(form1::kFormColor));
            FillRect(reinterpret_cast<HDC>(wp), &r, b);
            DeleteObject(b);
            return 1;
        }
        case WM_SIZE:
            if (wp != SIZE_MINIMIZED) {
                // A minimised window keeps its layout and view, so restoring shows them as they
                // were.
                LayoutControls();
                if (form_ && !closed_) form_->FormResize();
            }
            return 0;
        case WM_COMMAND:
            OnCommand(LOWORD(wp), HIWORD(wp));
            return 0;
        case win32::kWmDpiChanged:
            OnDpiChanged(LOWORD(wp), reinterpret_cast<const RECT*>(lp));
            return 0;
        case DM_GETDEFID:
            return MAKELRESULT(idButton1, DC_HASDEFID);
        case WM_ACTIVATE:
            // Keep the control that had the keys while another window was active.
            if (LOWORD(wp) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (IsOurWindow(focus) && focus != hwnd) focusBeforeDeactivate_ = focus;
            } else if (!HIWORD(wp)) {
                HWND target = IsOurWindow(focusBeforeDeactivate_) ? focusBeforeDeactivate_
                                                                  : Control(idComboBox1);
                if (target) SetFocus(target);
            }
            return 0;
        case WM_MOUSEWHEEL:
            // Reaches here only from a control that passed it up; the loop has seen it already.
            return 0;
        case WM_DROPFILES:
            OnDropFiles(wp);
            return 0;
        case WM_SYSCOMMAND:
            if ((wp & 0xFFF0) == idSysMenuFolder) {
                if (form_ && !closed_) form_->OpenFolderSearch();
                return 0;
            }
            if ((wp & 0xFFF0) == idSysMenuWildcard) {
                if (form_ && !closed_) form_->WildcardClick();
                return 0;
            }
            return DefWindowProcW(hwnd, msg, wp, lp);
        case kMsgShowMessages:
            ShowPendingMessages();
            return 0;
        case WM_CLOSE:
            FormCloseOnce();
            DestroyWindow(hwnd);
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            if (wp) FormCloseOnce();  // Windows ends: save as a close would
            return 0;
        case WM_DESTROY:
            FormCloseOnce();
            if (quitOnDestroy_) PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            hwnd_ = nullptr;
            std::fill(std::begin(controls_), std::end(controls_), nullptr);
            return DefWindowProcW(hwnd, msg, wp, lp);
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

LRESULT CALLBACK TForm1Host::PanelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* info = static_cast<PanelInfo*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(info));
    }
    auto* info = reinterpret_cast<PanelInfo*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!info || !info->host) return DefWindowProcW(hwnd, msg, wp, lp);
    return info->host->OnPanelMessage(hwnd, msg, wp, lp);
}

LRESULT TForm1Host::OnPanelMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* info = reinterpret_cast<PanelInfo*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
        case WM_ERASEBKGND:
        case WM_PRINTCLIENT: {  // themed check boxes ask for the background behind them
            RECT r{};
            GetClientRect(hwnd, &r);
            FillRect(reinterpret_cast<HDC>(wp), &r, info->brush);
            return 1;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            HDC dc = reinterpret_cast<HDC>(wp);
            if (reinterpret_cast<HWND>(lp) == Control(idMemo1)) {
                SetBkColor(dc, Ref(form1::kMemoColor));
                SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
                return reinterpret_cast<LRESULT>(memoBrush_);
            }
            SetBkColor(dc, Ref(info->color));
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            return reinterpret_cast<LRESULT>(info->brush);
        }
        case WM_COMMAND:
        case WM_NOTIFY:
        case DM_GETDEFID:
            // Notifications of the controls go to the form, wherever the control sits.
            return hwnd_ ? SendMessageW(hwnd_, msg, wp, lp) : 0;
        case WM_CONTEXTMENU:
            if (reinterpret_cast<HWND>(wp) == Control(idListBox1)) {
                ShowReportMenu(lp);
                return 0;
            }
            return DefWindowProcW(hwnd, msg, wp, lp);
        case WM_NCDESTROY:
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            return DefWindowProcW(hwnd, msg, wp, lp);
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

// Window procedure of a child window whose creation parameter is the host: keeps the host from
// WM_NCCREATE and hands every message to the host's handler.
template <LRESULT (TForm1Host::*Handler)(HWND, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK TForm1Host::HostChildProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<TForm1Host*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TForm1Host*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self || !self->hwnd_) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    return (self->*Handler)(hwnd, msg, wp, lp);
}

LRESULT TForm1Host::OnPaintBoxMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
    switch (msg) {
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT covers every pixel
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            EnsureViewBuffer();
            // What the last redraw left, on the panel's colour where it does not reach (after
            // the view has grown); before start-up has finished, the colour alone.
            if (bufBits_) {
                canvas_->Flush();  // nothing left over may land on the fresh background
                GdiFlush();
                std::fill(bufBits_, bufBits_ + static_cast<size_t>(bufWidth_) * bufHeight_,
                          ColorToDibPixel(form1::kFormColor));
            }
            if (!closed_ && form_ && !holdView_) form_->PaintBox1Paint();
            canvas_->Flush();
            BitBlt(dc, 0, 0, bufWidth_, bufHeight_, bufDc_, 0, 0, SRCCOPY);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            // The view keeps the mouse while a button is held, so a drag may end outside it.
            SetCapture(hwnd);
            const TMouseButton b = msg == WM_LBUTTONDOWN   ? TMouseButton::mbLeft
                                   : msg == WM_RBUTTONDOWN ? TMouseButton::mbRight
                                                           : TMouseButton::mbMiddle;
            if (!closed_) form_->PaintBox1MouseDown(b, MouseShift(wp), x, y);
            PresentView();
            return 0;
        }
        case WM_MOUSEMOVE:
            if (!closed_) form_->PaintBox1MouseMove(MouseShift(wp), x, y);
            if (wp & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) PresentView();
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            const TMouseButton b = msg == WM_LBUTTONUP   ? TMouseButton::mbLeft
                                   : msg == WM_RBUTTONUP ? TMouseButton::mbRight
                                                         : TMouseButton::mbMiddle;
            if (!closed_) form_->PaintBox1MouseUp(b, MouseShift(wp), x, y);
            if (!(wp & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && GetCapture() == hwnd)
                ReleaseCapture();
            PresentView();
            return 0;
        }
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

LRESULT TForm1Host::OnSplitterMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            HBRUSH b = CreateSolidBrush(Ref(form1::kFormColor));  // the side panel's colour
            FillRect(dc, &ps.rcPaint, b);
            DeleteObject(b);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
            SetCapture(hwnd);
            splitterDragging_ = true;
            splitterGrab_ = GET_Y_LPARAM(lp);
            return 0;
        case WM_MOUSEMOVE: {
            if (!splitterDragging_) return 0;
            // The new top of the splitter in the side panel, kept so that both the search area
            // and the memo under it stay at least kSplitterMinSize high; kept at 96 DPI.
            POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            MapWindowPoints(hwnd, Control(idPanel3), &p, 1);
            RECT side{};
            GetClientRect(Control(idPanel3), &side);
            const int32_t minSize = ScaleForDpi(kSplitterMinSize, dpi_);
            const int32_t room = side.bottom - ScaleForDpi(form1::kInfoLabelHeight, dpi_) -
                                 ScaleForDpi(form1::kSplitterHeight, dpi_) - minSize;
            const int32_t top = UnscaleForDpi(
                std::max(minSize, std::min<int32_t>(p.y - splitterGrab_, room)), dpi_);
            if (top != p4h_) {
                p4h_ = top;
                LayoutControls();
            }
            return 0;
        }
        case WM_LBUTTONUP:
            if (splitterDragging_) {
                splitterDragging_ = false;
                ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            splitterDragging_ = false;
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

std::unique_ptr<TForm1Host> CreateMainWindow(HINSTANCE instance, std::u16string_view programFile,
                                             int showCommand,
                                             const std::vector<std::u16string>& arguments) {
    auto host = std::make_unique<TForm1Host>(instance);
    if (!host->Create(programFile, arguments)) return nullptr;
    host->Show(showCommand);
    return host;
}

}  // namespace kevra
