// The Win32 host of the main window: creates the window and its controls, lays them out, keeps the
// view's off-screen picture, and hands every toolkit event to TForm1.
//
// Shape of the window (client coordinates, pixels at 96 DPI; every size is multiplied by the
// window's DPI / 96, and WM_DPICHANGED lays the window out again with a font of the new size):
//
//   Form1 ─┬─ Panel1 (rest) ─┬─ LabelM (bottom, one text line)
//          │                 ├─ Panel3 (right, 196) ─┬─ LabelN (bottom, one text line)
//          │                 │                       ├─ Panel4 (top, P4h) ─┬─ Panel5 (top, 120)
//          │                 │                       │                     └─ ListBox1 (rest)
//          │                 │                       ├─ Splitter1 (top, 3) drags Panel4's height
//          │                 │                       └─ Memo1 (rest)
//          │                 └─ PaintBox1 (rest): the view
//          └─ Panel2 (bottom, 41): Button1, Button2 (hidden)
//
// Panels are windows of our own class (WS_EX_CONTROLPARENT, so that Tab walks into them); they
// paint their colour, give it to the labels and check boxes through WM_CTLCOLOR*, and pass the
// notifications of their children up to the main window.
//
// Files dropped on the window (or on any of its controls) reach TForm1::FormDropFiles; a message
// TForm1 asks for waits until the window is on the screen and then shows in a message box.
//
// The system menu holds "フォルダ内を検索..." (TForm1::OpenFolderSearch), which opens the folder
// search window; so does Ctrl+Shift+F, one of TForm1::FormKeyDown's keys. Below it the checkable
// "ワイルドカード(&W)" (TForm1::WildcardClick; also Ctrl+Shift+W) switches the search command to
// wildcard patterns; TForm1 sets its check mark through SetWildcardChecked.
//
// Keyboard: the message loop (PreTranslateMessage) shows every key to TForm1::FormKeyDown before
// the focused control sees it, routes Enter itself (keyword box: TForm1::ComboBox1KeyPress; a push
// button: that button; anything else: the default button Button1), turns wheel notches into
// FormMouseWheelDown/Up and leaves Tab, Alt+letter and arrows among controls to IsDialogMessage.
//
// The view: PaintBox1 is a child window whose picture lives in a 32-bit DIB of its size. TForm1
// draws on a GdiCanvas over that DIB (ViewCanvas); after each event the host copies the DIB to the
// window. WM_PAINT (the window uncovered or resized) first fills the DIB with the panel colour and
// lets TForm1::PaintBox1Paint put back its copy of the last redraw, as a toolkit paint box would.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/dpi_scale.h"
#include "app/host.h"

namespace kevra {

class TForm1;
class GdiCanvas;
class TFolderWindow;
class THitsWindow;

// Control identifiers (WM_COMMAND, GetDlgCtrlID). Above IDOK / IDCANCEL, which IsDialogMessage
// sends on its own.
enum TForm1ControlId : int {
    idPanel1 = 100,
    idPanel2,
    idPanel3,
    idPanel4,
    idPanel5,
    idPaintBox1,
    idLabelM,
    idLabelN,
    idSplitter1,
    idLabel1,
    idLabel2,
    idComboBox1,
    idCheckBoxA,
    idCheckBoxB,
    idButton3,
    idListBox1,
    idMemo1,
    idButton1,
    idButton2,
    idLastControl = idButton2,
    // The report list's context-menu item "検索結果一覧(&L)" (a command, not a control).
    idMenuHits = 200,
    // The system menu's item "フォルダ内を検索..." (WM_SYSCOMMAND: below 0xF000, the low four
    // bits clear, as Windows keeps those for itself).
    idSysMenuFolder = 0x0110,
    // The system menu's checkable item "ワイルドカード(&W)" (TForm1::WildcardClick).
    idSysMenuWildcard = 0x0120,
};

// Where the controls go for a client area (device pixels) and a search-area height (96-DPI pixels)
// on a screen of `dpi` (client coordinates of each control's parent): form1::ComputeLayout in
// RECTs.
struct TForm1Layout {
    RECT Panel1, Panel2, LabelM, PaintBox1, Panel3, LabelN, Panel4, Splitter1, Memo1, Panel5,
        ListBox1;
    int32_t Panel4Shown = 0;  // the search area's height as shown: P4h cut to the space there is
};
TForm1Layout ComputeForm1Layout(int32_t clientWidth, int32_t clientHeight,
                                int32_t searchPanelHeight, int32_t dpi = kDesignDpi);

class TForm1Host final : public TFormHost {
  public:
    // Smallest height the splitter leaves to the search area and to the memo below it (96 DPI).
    static constexpr int32_t kSplitterMinSize = 30;

    explicit TForm1Host(HINSTANCE instance);
    ~TForm1Host() override;
    TForm1Host(const TForm1Host&) = delete;
    TForm1Host& operator=(const TForm1Host&) = delete;

    // Creates the window (hidden, at the design size) and its controls, then the behaviour
    // object, and runs TForm1::FormCreate. programFile: the path whose folder holds
    // JWC_TEMP.TXT and whose ".dat" twin is the settings file; empty: the running program.
    // arguments: the program's command-line arguments (TForm1::Arguments; none: JWC_TEMP.TXT).
    // The window takes files dropped on it. False when the window cannot be made.
    bool Create(std::u16string_view programFile, const std::vector<std::u16string>& arguments = {});
    // The first show: TForm1::FormShow (settings, placement, the exchange file, the fit), then
    // the window appears with the keyword box focused and its panels and controls painted; the
    // view's first drawing pass follows at its own paint. Later calls only show the window.
    void Show(int showCommand);
    // When true, destroying the window ends the message loop (the program's main window).
    void SetQuitOnDestroy(bool quit) { quitOnDestroy_ = quit; }

    // The message loop of the program: runs until WM_QUIT, returns its exit code.
    int RunMessageLoop();
    // One message as the loop handles it (for loops of tests).
    void HandleMessage(MSG& msg);
    // Handles every message waiting for this thread; returns at once when there is none.
    void PumpPending();
    // What the loop does before a message reaches its window: true when it was dealt with.
    bool PreTranslateMessage(MSG& msg);

    // --- For tests and the program ----------------------------------------------------------
    TForm1& Form() { return *form_; }
    HWND Window() const { return hwnd_; }
    HWND Control(TForm1ControlId id) const;
    bool IsOpen() const { return hwnd_ != nullptr; }
    // The view's picture as it stands: 0x00BBGGRR, 0 outside.
    TColor ViewPixel(int32_t x, int32_t y) const;
    int32_t ViewBufferWidth() const { return bufWidth_; }
    int32_t ViewBufferHeight() const { return bufHeight_; }
    // The search area's height as the settings hold it (the layout may show less).
    int32_t SearchPanelHeightStored() const { return p4h_; }
    // The DPI the window is laid out and its view drawn for.
    int32_t Dpi() const { return dpi_; }
    // The window font (made for Dpi()).
    HFONT Font() const { return font_; }
    // The hits window (made at the first showing; its Window() is null until then).
    THitsWindow& Hits() { return *hits_; }
    // The folder search window (made at the first showing; its Window() is null until then).
    TFolderWindow& Folder() { return *folder_; }
    // The tooltip of the report list.
    HWND ReportTip() const { return reportTip_; }
    // The report list's context menu (the caller destroys it).
    static HMENU MakeReportMenu();
    // TForm1::FormClose has run: the behaviour takes no more events.
    bool FormClosed() const { return closed_; }
    // Copies the view's picture to the paint box window now.
    void PresentView();

    // --- TFormHost ---------------------------------------------------------------------------
    THostRect GetWindowBounds() override;
    THostRect GetWindowShownBounds() override;
    void SetWindowBounds(const THostRect& bounds) override;
    bool GetWindowMaximized() override;
    void SetWindowMaximized(bool maximized) override;
    std::vector<THostRect> MonitorWorkAreas() override;
    void CloseWindow() override;
    void SetCaption(std::u16string_view text) override;
    void ShowMessage(std::u16string_view text) override;
    THostPoint CursorPos() override;
    THostPoint ClientOrigin() override;
    THostRect PaintBoxBounds() override;
    THostRect SidePanelBounds() override;
    int32_t GetSearchPanelHeight() override;
    void SetSearchPanelHeight(int32_t height) override;
    int32_t ScreenDpi() override { return dpi_; }
    std::u16string GetKeywordText() override;
    void SetKeywordText(std::u16string_view text) override;
    std::vector<std::u16string> GetKeywordHistory() override;
    void SetKeywordHistory(const std::vector<std::u16string>& items) override;
    bool IsKeywordListDropped() override;
    void CloseKeywordList() override;
    bool GetExactMatch() override;
    void SetExactMatch(bool checked) override;
    bool GetMarkHits() override;
    void SetMarkHits(bool checked) override;
    void SetReportLines(const std::vector<std::u16string>& lines) override;
    void SetWildcardChecked(bool checked) override;
    void SetInfoTexts(std::u16string_view viewLabel, std::u16string_view panelLabel) override;
    Canvas& ViewCanvas() override;
    THitsHost* HitsHost() override;
    TFolderHost* FolderHost() override;

  private:
    struct PanelInfo;

    static LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    template <LRESULT (TForm1Host::*Handler)(HWND, UINT, WPARAM, LPARAM)>
    static LRESULT CALLBACK HostChildProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnFormMessage(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnPanelMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnPaintBoxMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnSplitterMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    bool RegisterClasses();
    bool CreateControls();
    HWND MakePanel(HWND parent, int id, TColor color);
    HWND MakeControl(HWND parent, int id, const wchar_t* cls, std::u16string_view text, DWORD style,
                     int x, int y, int w, int h, DWORD exStyle = 0);
    void LayoutControls();
    // The search controls and the buttons at their design places for Dpi().
    void PlaceFixedControls();
    // WM_DPICHANGED: a font of the new size for every control, the window at the suggested
    // rectangle (screen), the layout and the view's pens for the new DPI.
    void OnDpiChanged(int32_t dpi, const RECT* suggested);
    void OnCommand(int id, int code);
    void FormCloseOnce();
    // Shows the messages waiting in pendingMessages_, one box after the other.
    void ShowPendingMessages();
    // WM_DROPFILES: the paths of the drop (an HDROP, freed here), handed to
    // TForm1::FormDropFiles.
    void OnDropFiles(WPARAM dropHandle);
    // The report list's context menu at a screen point (keyboard: under the list's corner).
    void ShowReportMenu(LPARAM screenPos);
    // Makes the DIB match the paint box's size (keeping nothing of the old picture).
    void EnsureViewBuffer();
    void ReleaseViewBuffer();
    bool IsOurWindow(HWND hwnd) const;
    TShiftState KeyShiftState() const;
    bool RouteEnter();
    bool RouteWheel(const MSG& msg);

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    HWND controls_[idLastControl - idPanel1 + 1] = {};
    std::vector<std::unique_ptr<PanelInfo>> panels_;
    HFONT font_ = nullptr;
    HBRUSH memoBrush_ = nullptr;
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<THitsWindow> hits_;
    std::unique_ptr<TFolderWindow> folder_;
    HWND reportTip_ = nullptr;

    // The view's picture.
    HDC bufDc_ = nullptr;
    HBITMAP bufBitmap_ = nullptr;
    HGDIOBJ bufOrigBitmap_ = nullptr;
    uint32_t* bufBits_ = nullptr;
    int32_t bufWidth_ = 0, bufHeight_ = 0;
    std::unique_ptr<GdiCanvas> canvas_;

    int32_t p4h_ = 300;  // search area height as the settings hold it: pixels at 96 DPI
    int32_t dpi_ = kDesignDpi;
    bool shown_ = false;
    bool maximizeOnShow_ = false;  // the first show maximises the window
    bool holdView_ = false;        // the view's paint shows the panel colour only (first show)
    bool closed_ = false;          // FormClose has run
    bool quitOnDestroy_ = false;
    // Messages for the user not shown yet (ShowMessage before the window is on the screen, or
    // while another box is open), and whether a box is open.
    std::vector<std::u16string> pendingMessages_;
    bool showingMessage_ = false;
    int wheelRemainder_ = 0;  // wheel turn not yet worth a notch (units of WHEEL_DELTA/120)
    HWND focusBeforeDeactivate_ = nullptr;
    // Splitter drag: offset of the grab point below the top of the splitter.
    bool splitterDragging_ = false;
    int32_t splitterGrab_ = 0;
};

// Creates the main window for a program at programFile (its folder holds JWC_TEMP.TXT, its
// ".dat" twin the settings), runs FormCreate and FormShow and shows it. Null when the window
// cannot be made.
// arguments: the program's command-line arguments, TForm1::Arguments.
std::unique_ptr<TForm1Host> CreateMainWindow(HINSTANCE instance, std::u16string_view programFile,
                                             int showCommand,
                                             const std::vector<std::u16string>& arguments = {});

}  // namespace kevra
