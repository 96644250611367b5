// The folder search window on Win32: tool window, fields, buttons, progress bar, owner-data list,
// the folder picker, and the queue of the worker's tasks.
#include "shell/win32/folder_window.h"

// After <windows.h>, which they need.
#include <commctrl.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windowsx.h>

#include <algorithm>
#include <string>

#include "app/folder_form.h"
#include "app/folderdat.h"
#include "app/form1.h"
#include "app/form1_layout.h"
#include "shell/win32/dpi.h"
#include "shell/win32/form1_host.h"
#include "shell/win32/list_actions.h"
#include "shell/win32/tool_window.h"
#include "shell/win32/win32_text.h"
#include "util/myfunc.h"

namespace kevra {

using win32::SetText;
using win32::U;
using win32::W;
using win32::WindowText;

namespace {

constexpr wchar_t kFolderClass[] = L"KevraFolder";
// Posted to the window when PostToUi queued a task.
constexpr UINT kMsgRunTasks = WM_APP + 2;

// Layout, pixels: margin, line height of the fields, widths of labels and buttons.
constexpr int kMargin = 8;
constexpr int kLine = 22;
constexpr int kGap = 6;
constexpr int kLabelWidth = 96;  // "キーワード(&K):" on one line
constexpr int kButtonWidth = 72;
constexpr int kExactWidth = 100;
constexpr int kWildcardWidth = 130;
constexpr int kProgressHeight = 14;
// Derived from the font height so that one line of text fits: 4 pixels more than the cell height,
// and Layout scales the sum as a whole.
constexpr int kStatusHeight = form1::kFontHeight + 4;
constexpr int kSaveWidth = 110;
// The texts column holds "読めません" for a file that could not be read; the note shows whole as
// the row's tip.
constexpr int kColumnWidths[kFolderColumns] = {140, 170, 76, 44, 240};

}  // namespace

// Makes no window yet. Create does that at the first call that needs one, since the owner's window
// has to exist by then.
TFolderWindow::TFolderWindow(HINSTANCE instance, TForm1Host& owner)
    : instance_(instance), owner_(owner) {}

// DestroyWindow delivers WM_DESTROY and WM_NCDESTROY to Proc before it returns, so the object is
// still whole while they use it. It has to run on the thread that made the window.
TFolderWindow::~TFolderWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
}

// The guard before each use of the form here. The order counts: Form() is reached only when the
// owner is open and its form not closed. Ask again after anything that runs a message loop, as
// RowMenu does after its menu.
bool TFolderWindow::FormLive() const {
    return owner_.IsOpen() && !owner_.FormClosed() && owner_.Form().FolderForm();
}

// The ids from idFolderLabel to idFolderLastControl are consecutive and index controls_ directly.
// An id outside them gives null, and so does any id once the window is destroyed.
HWND TFolderWindow::Control(TFolderControlId id) const {
    if (id < idFolderLabel || id > idFolderLastControl) return nullptr;
    return controls_[id - idFolderLabel];
}

// Makes the window and its controls at the first call, and afterwards only confirms that they
// exist. A failure leaves no half-made window behind, so a later call starts again from nothing.
bool TFolderWindow::Create() {
    // Proc sets hwnd_ at WM_NCCREATE, not this method, so messages sent while the window is still
    // being created already reach OnMessage.
    if (hwnd_) return true;
    if (!owner_.Window()) return false;
    // Comes before the window: the controls take their font from look_, and the columns their
    // scaled widths.
    look_.Make();
    HWND hwnd = win32::CreateToolWindow(instance_, kFolderClass, Proc,
                                        ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS, kFolderCaption,
                                        owner_.Window(), this, WS_EX_CONTROLPARENT);
    if (!hwnd) return false;
    {
        // PostToUi may run on the worker's thread, so it reads this copy of the handle under the
        // lock and leaves hwnd_ to the window's own thread.
        std::lock_guard lock(tasksMutex_);
        tasksTarget_ = hwnd;
    }
    // Creation order is the tab order.
    auto make = [&](int id, const wchar_t* cls, std::u16string_view text, DWORD style,
                    DWORD exStyle = 0) {
        // Made with no size, as Layout places them all at the end. For a child window the menu
        // parameter carries the control id.
        HWND c = CreateWindowExW(exStyle, cls, W(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0,
                                 0, 0, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 instance_, nullptr);
        controls_[id - idFolderLabel] = c;
        if (c) SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(look_.Font()), FALSE);
    };
    // The labels' "&" marks their Alt key, which goes to the box after each.
    make(idFolderLabel, L"STATIC", kFolderFolderLabel, 0);
    make(idFolderEdit, L"EDIT", u"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    make(idFolderBrowse, L"BUTTON", kFolderBrowseText, WS_TABSTOP | BS_PUSHBUTTON);
    make(idFolderKeywordLabel, L"STATIC", kFolderKeywordLabel, 0);
    make(idFolderKeyword, L"EDIT", u"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    make(idFolderExact, L"BUTTON", kFolderExactText, WS_TABSTOP | BS_AUTOCHECKBOX);
    make(idFolderWildcard, L"BUTTON", kFolderWildcardText, WS_TABSTOP | BS_AUTOCHECKBOX);
    make(idFolderStart, L"BUTTON", kFolderStartText, WS_TABSTOP | BS_DEFPUSHBUTTON);
    make(idFolderStop, L"BUTTON", kFolderStopText, WS_TABSTOP | BS_PUSHBUTTON | WS_DISABLED);
    make(idFolderSave, L"BUTTON", kFolderSaveText, WS_TABSTOP | BS_PUSHBUTTON);
    make(idFolderProgress, PROGRESS_CLASSW, u"", 0);
    make(idFolderList, WC_LISTVIEWW, u"",
         WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA, WS_EX_CLIENTEDGE);
    make(idFolderStatus, L"STATIC", u"", SS_NOPREFIX | SS_ENDELLIPSIS);
    // All or nothing: one missing control destroys the window, and WM_NCDESTROY then resets hwnd_
    // and controls_. An id added to the range therefore needs its own make() above, or Create
    // fails each time.
    for (HWND c : controls_) {
        if (!c) {
            DestroyWindow(hwnd);
            return false;
        }
    }
    HWND list = Control(idFolderList);
    // The first value is the mask, so only these two extended styles change. LVS_EX_INFOTIP makes
    // the list send LVN_GETINFOTIPW, which OnListNotify answers with the row's note.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP,
                 LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    for (int c = 0; c < kFolderColumns; ++c) {
        // A named copy, because pszText wants a writable buffer that lives until the message
        // returns.
        std::wstring text = W(kFolderHeadings[c]);
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
        col.fmt = c == 2 || c == 3 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        col.pszText = text.data();
        col.cx = look_.Scale(kColumnWidths[c]);
        col.iSubItem = c;
        SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&col));
    }
    // Needed even though WM_SIZE calls it too: a WM_SIZE that came while the window was being
    // created found no status line and was ignored.
    Layout();
    return true;
}

// Stacks three rows of fields and the progress bar from the top, pins the status line to the
// bottom, and gives the list the height between. At 96 DPI the rows start at y = 8, 36 and 64 (22
// + 6 apart), the bar at 92 and the list at 112.
void TFolderWindow::Layout() {
    // The status line is the last control made, so until it exists the others may be missing as
    // well.
    if (!hwnd_ || !Control(idFolderStatus)) return;
    RECT r{};
    GetClientRect(hwnd_, &r);
    const int w = std::max<int>(r.right, 0), h = std::max<int>(r.bottom, 0);
    // The design's sizes at the window's DPI, under their own names.
    const int kMargin = look_.Scale(kevra::kMargin), kLine = look_.Scale(kevra::kLine);
    const int kGap = look_.Scale(kevra::kGap), kLabelWidth = look_.Scale(kevra::kLabelWidth);
    const int kButtonWidth = look_.Scale(kevra::kButtonWidth);
    const int kExactWidth = look_.Scale(kevra::kExactWidth);
    const int kWildcardWidth = look_.Scale(kevra::kWildcardWidth);
    const int kSaveWidth = look_.Scale(kevra::kSaveWidth);
    const int kProgressHeight = look_.Scale(kevra::kProgressHeight);
    const int kStatusHeight = look_.Scale(kevra::kStatusHeight);
    const int labelDrop = look_.Scale(4);  // a label's text level with its field's
    // Sizes are held at zero or more, because a small client area makes the differences below
    // negative, such as the list's height.
    auto place = [](HWND c, int x, int y, int cw, int ch) {
        SetWindowPos(c, nullptr, x, y, std::max(cw, 0), std::max(ch, 0),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // The boxes stretch between the label column and the button column. With a client width of 500
    // at 96 DPI, fieldLeft is 104 and buttonLeft 420, which leaves a box of 420 - 6 - 104 = 310
    // pixels.
    const int fieldLeft = kMargin + kLabelWidth;
    const int buttonLeft = w - kMargin - kButtonWidth;
    int y = kMargin;
    place(Control(idFolderLabel), kMargin, y + labelDrop, kLabelWidth, kLine - labelDrop);
    place(Control(idFolderEdit), fieldLeft, y, buttonLeft - kGap - fieldLeft, kLine);
    place(Control(idFolderBrowse), buttonLeft, y, kButtonWidth, kLine);
    y += kLine + kGap;
    place(Control(idFolderKeywordLabel), kMargin, y + labelDrop, kLabelWidth, kLine - labelDrop);
    place(Control(idFolderKeyword), fieldLeft, y, buttonLeft - kGap - fieldLeft, kLine);
    place(Control(idFolderStart), buttonLeft, y, kButtonWidth, kLine);
    y += kLine + kGap;
    place(Control(idFolderExact), fieldLeft, y, kExactWidth, kLine);
    place(Control(idFolderWildcard), fieldLeft + kExactWidth, y, kWildcardWidth, kLine);
    place(Control(idFolderStop), buttonLeft, y, kButtonWidth, kLine);
    place(Control(idFolderSave), buttonLeft - kGap - kSaveWidth, y, kSaveWidth, kLine);
    y += kLine + kGap;
    place(Control(idFolderProgress), kMargin, y, w - 2 * kMargin, kProgressHeight);
    y += kProgressHeight + kGap;
    // Measured from the bottom edge, so that a change of height goes to the list alone.
    const int statusTop = h - kMargin - kStatusHeight;
    place(Control(idFolderList), kMargin, y, w - 2 * kMargin, statusTop - kGap - y);
    place(Control(idFolderStatus), kMargin, statusTop, w - 2 * kMargin, kStatusHeight);
}

// --- TFolderHost ---------------------------------------------------------------------------------

void TFolderWindow::ShowFolderWindow(const THostRect& b) {
    if (!Create()) return;
    // The bounds apply only when the window comes up from hidden. One already on screen stays
    // where the user put it and is just brought to the front with the cursor in the keyword box.
    if (!IsWindowVisible(hwnd_)) {
        SetWindowPos(hwnd_, nullptr, b.Left, b.Top, b.Width, b.Height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(hwnd_, SW_SHOW);
    }
    SetActiveWindow(hwnd_);
    SetFocus(Control(idFolderKeyword));
}

void TFolderWindow::HideFolderWindow() {
    win32::HideToolWindow(hwnd_, owner_.Window());
}

bool TFolderWindow::IsFolderWindowShown() {
    return hwnd_ && IsWindowVisible(hwnd_);
}

int32_t TFolderWindow::ScreenDpi() {
    // Before the window exists the owner's DPI stands in.
    return hwnd_ ? win32::WindowDpi(hwnd_) : owner_.Dpi();
}

THostRect TFolderWindow::GetFolderWindowBounds() {
    // Without a window this is the place noted at WM_DESTROY, so the bounds can still be asked for
    // after the window is gone.
    return hwnd_ ? win32::ToolWindowBounds(hwnd_) : lastBounds_;
}

std::u16string TFolderWindow::GetFolderText() {
    return WindowText(Control(idFolderEdit));
}
void TFolderWindow::SetFolderText(std::u16string_view text) {
    // Like the other setters, this makes the window if it is not there, so values can be filled in
    // before it is first shown. If Create fails, the value is dropped.
    if (Create()) SetText(Control(idFolderEdit), text);
}
std::u16string TFolderWindow::GetFolderKeyword() {
    return WindowText(Control(idFolderKeyword));
}
void TFolderWindow::SetFolderKeyword(std::u16string_view text) {
    if (Create()) SetText(Control(idFolderKeyword), text);
}
bool TFolderWindow::GetFolderExact() {
    // A null control answers 0, which reads as not checked.
    return SendMessageW(Control(idFolderExact), BM_GETCHECK, 0, 0) == BST_CHECKED;
}
void TFolderWindow::SetFolderExact(bool checked) {
    if (Create()) SendMessageW(Control(idFolderExact), BM_SETCHECK, checked ? BST_CHECKED : 0, 0);
}
bool TFolderWindow::GetFolderWildcard() {
    return SendMessageW(Control(idFolderWildcard), BM_GETCHECK, 0, 0) == BST_CHECKED;
}
void TFolderWindow::SetFolderWildcard(bool checked) {
    if (Create())
        SendMessageW(Control(idFolderWildcard), BM_SETCHECK, checked ? BST_CHECKED : 0, 0);
}

void TFolderWindow::SetFolderRows(const std::vector<TFolderRow>& rows) {
    if (!Create()) return;
    // Stored before the list learns the new count: the list keeps no texts and asks for them
    // through OnListNotify, which reads rows_.
    rows_ = rows;
    HWND list = Control(idFolderList);
    // An owner-data list asks for the texts of the rows it shows: ten thousand rows cost nothing.
    SendMessageW(list, LVM_SETITEMCOUNT, rows_.size(), LVSICF_NOSCROLL);
    // Index -1 addresses all rows, and a zero state under this mask clears both flags. The list
    // remembers selection by index, so without this the marks would stay at the same positions on
    // different rows.
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    InvalidateRect(list, nullptr, TRUE);
    // The new rows may come in a new order, so the heading's arrow is set again along with them.
    ShowSortMark();
}

// With a total of 0 the range becomes 0 to 1 at position 0, an empty bar; 3 of 10 gives range 0 to
// 10 at position 3.
void TFolderWindow::SetFolderProgress(std::size_t done, std::size_t total) {
    if (!Create()) return;
    HWND bar = Control(idFolderProgress);
    // The progress bar counts in signed 32-bit numbers, so larger values stop at the highest of
    // them.
    const auto clamp = [](std::size_t v) {
        return static_cast<LPARAM>(std::min<std::size_t>(v, 0x7FFFFFFF));
    };
    SendMessageW(bar, PBM_SETRANGE32, 0, total ? clamp(total) : 1);
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(total ? clamp(done) : 0), 0);
}

void TFolderWindow::SetFolderRunning(bool running) {
    if (!Create()) return;
    HWND start = Control(idFolderStart), stop = Control(idFolderStop);
    // Read before the buttons change, since the test below needs to know which control had the
    // focus until then. By the time the focus moves, the button receiving it is already enabled.
    HWND focus = GetFocus();
    EnableWindow(start, !running);
    EnableWindow(stop, running);
    // A button that loses its focus by being disabled hands it to the other.
    if (focus == (running ? start : stop)) SetFocus(running ? stop : start);
}

void TFolderWindow::SetFolderStatus(std::u16string_view text) {
    if (Create()) SetText(Control(idFolderStatus), text);
}

// Hands a task to the window's thread and may be called from another one. With no window the task
// is dropped.
void TFolderWindow::PostToUi(std::function<void()> task) {
    // Held until the message is posted: WM_NCDESTROY clears the target under the same lock, so the
    // handle cannot go stale between the test and the post.
    std::lock_guard lock(tasksMutex_);
    if (!tasksTarget_) return;
    tasks_.push_back(std::move(task));
    PostMessageW(tasksTarget_, kMsgRunTasks, 0, 0);
}

// Runs tasks in the order they were queued until none is left. One message may thus serve several
// posts, and the messages that follow find an empty queue and return at once.
void TFolderWindow::RunTasks() {
    for (;;) {
        std::function<void()> task;
        {
            // The lock covers only the removal, not the call: a task can post further tasks, and
            // the worker is not held up while one runs. As the task leaves the queue first, a
            // message loop inside it cannot start it a second time.
            std::lock_guard lock(tasksMutex_);
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

std::vector<int> TFolderWindow::SelectedFolderRows() {
    return win32::SelectedListRows(Control(idFolderList));
}

void TFolderWindow::CopyFolderText(std::u16string_view text) {
    win32::CopyTextToClipboard(hwnd_, text);
}

std::u16string TFolderWindow::AskFolderSavePath(std::u16string_view name) {
    return win32::AskSaveCsvPath(hwnd_, name);
}

void TFolderWindow::OpenWithAssociation(std::u16string_view path) {
    win32::OpenWithAssociation(hwnd_, path);
}

void TFolderWindow::ShowInFolder(std::u16string_view path) {
    win32::ShowInFolder(hwnd_, path);
}

std::vector<std::u16string> TFolderWindow::RowTexts(int i) const {
    // A row number outside rows_ gives no cells, which the list's notifications turn into blank
    // text or no tip.
    if (i < 0 || i >= RowCount()) return {};
    return FolderRowCells(rows_[static_cast<std::size_t>(i)]);
}

// --- Events
// ---------------------------------------------------------------------------------------

bool TFolderWindow::PreTranslateMessage(MSG& msg) {
    // Messages of other windows go back to the caller's loop untouched.
    if (!hwnd_ || !msg.hwnd || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
    // The form sees a key first, then the two uses of Enter, and last the dialog manager. Alt
    // combinations arrive as WM_SYSKEYDOWN and so pass straight to IsDialogMessageW, which serves
    // the labels' Alt keys.
    if (msg.message == WM_KEYDOWN && FormLive()) {
        TShiftState shift = 0;
        if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
        if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
        // Ctrl+C copies the rows from the list only: in a box it copies the box's text.
        const bool boxCopy = msg.wParam == 'C' && msg.hwnd != Control(idFolderList);
        if (!boxCopy && owner_.Form().FolderForm()->KeyDown(static_cast<int>(msg.wParam), shift))
            return true;
        if (msg.wParam == VK_RETURN &&
            (msg.hwnd == Control(idFolderEdit) || msg.hwnd == Control(idFolderKeyword))) {
            owner_.Form().FolderForm()->StartClick();
            return true;
        }
        // Enter on the list opens the row it stands on, as a double-click does (the dialog
        // manager would take it for the default button and search again).
        if (msg.wParam == VK_RETURN && msg.hwnd == Control(idFolderList)) {
            // The search from -1 wants a row that is both focused and selected. With none it
            // returns -1, which OpenRow ignores.
            OpenRow(static_cast<int>(SendMessageW(
                msg.hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED | LVNI_SELECTED)));
            return true;
        }
    }
    return IsDialogMessageW(hwnd_, &msg) != 0;
}

void TFolderWindow::OnCommand(int id, int code) {
    // The boxes report through the same message with other codes, for instance at each change of
    // text; those stop here.
    if (code != BN_CLICKED || !FormLive()) return;
    TFolderForm& form = *owner_.Form().FolderForm();
    switch (id) {
        case idFolderStart:
        case IDOK:  // Enter on a control that is no button
            form.StartClick();
            break;
        case idFolderStop:
            form.StopClick();
            break;
        case idFolderBrowse:
            Browse();
            break;
        case idFolderSave:
            form.SaveClick();
            break;
        default:
            break;
    }
}

void TFolderWindow::OnListNotify(NMHDR& hdr) {
    switch (hdr.code) {
        case LVN_GETDISPINFOW: {
            LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(hdr).item;
            // The list owns the buffer and its length; without a request for text there is nothing
            // to fill in.
            if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
            const std::vector<std::u16string> texts = RowTexts(item.iItem);
            const std::u16string text =
                item.iSubItem >= 0 && item.iSubItem < static_cast<int>(texts.size())
                    ? texts[static_cast<std::size_t>(item.iSubItem)]
                    : std::u16string();
            // One place is kept for the closing zero: in a buffer of 260 at most 259 units are
            // copied and the rest of the text is cut off.
            const std::size_t n = std::min<std::size_t>(text.size(), item.cchTextMax - 1);
            std::copy_n(text.begin(), n, item.pszText);
            item.pszText[n] = L'\0';
            return;
        }
        case LVN_GETINFOTIPW: {
            // The tip of a row with a note (why its file could not be read) is the note.
            auto& tip = reinterpret_cast<NMLVGETINFOTIPW&>(hdr);
            const std::vector<std::u16string> texts = RowTexts(tip.iItem);
            // The size is tested first, because an unknown row gives no cells and texts[4] would
            // then not exist. Index 4 is the note's column, so a change of the columns' order has
            // to be followed here.
            if (texts.size() < kFolderColumns || texts[4].empty() || !tip.pszText ||
                tip.cchTextMax <= 0)
                return;
            const std::u16string& note = texts[4];
            const std::size_t n = std::min<std::size_t>(note.size(), tip.cchTextMax - 1);
            std::copy_n(note.begin(), n, tip.pszText);
            tip.pszText[n] = L'\0';
            return;
        }
        case LVN_COLUMNCLICK:
            if (FormLive())
                owner_.Form().FolderForm()->ColumnClick(
                    reinterpret_cast<NMLISTVIEW&>(hdr).iSubItem);
            return;
        case NM_DBLCLK:
            // A double-click below the last row carries item -1, which OpenRow turns away.
            OpenRow(reinterpret_cast<NMITEMACTIVATE&>(hdr).iItem);
            return;
        default:
            return;
    }
}

// The common way for Enter, a double-click and the menu's first item, so that each of them also
// activates the main window and has its view presented.
void TFolderWindow::OpenRow(int row) {
    if (row < 0 || !FormLive()) return;
    owner_.Form().FolderForm()->RowDblClick(row);
    // The drawing is in the main window now: it takes the keys, so F3 walks the hits.
    if (owner_.Window()) SetActiveWindow(owner_.Window());
    owner_.PresentView();
}

// Clears the arrow on every heading and sets it on the form's sort column only. With column 2
// sorted descending, column 2 gets HDF_SORTDOWN and the other headings lose both flags.
void TFolderWindow::ShowSortMark() {
    if (!FormLive()) return;
    const TFolderForm& form = *owner_.Form().FolderForm();
    HWND header = reinterpret_cast<HWND>(SendMessageW(Control(idFolderList), LVM_GETHEADER, 0, 0));
    if (!header) return;
    for (int c = 0; c < kFolderColumns; ++c) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        // The format is read before it is written back, as it also holds the heading's alignment.
        // A heading that cannot be read is left as it is.
        if (!SendMessageW(header, HDM_GETITEMW, c, reinterpret_cast<LPARAM>(&item))) continue;
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        // A format set without HDF_STRING draws no text: the heading would be the arrow alone.
        item.fmt |= HDF_STRING;
        if (c == form.SortColumn()) item.fmt |= form.SortDescending() ? HDF_SORTDOWN : HDF_SORTUP;
        SendMessageW(header, HDM_SETITEMW, c, reinterpret_cast<LPARAM>(&item));
    }
}

// Takes screen coordinates as WM_CONTEXTMENU gives them, where -1, -1 means that the menu was
// asked for from the keyboard.
void TFolderWindow::RowMenu(int x, int y) {
    HWND list = Control(idFolderList);
    if (!list || !FormLive()) return;
    int row = -1;
    POINT at{x, y};
    if (x == -1 && y == -1) {
        // From the keyboard: under the focused row.
        row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                            LVNI_FOCUSED | LVNI_SELECTED));
        RECT r{};
        // LVM_GETITEMRECT reads from left which part of the row is wanted, then overwrites the
        // whole rectangle with the answer.
        r.left = LVIR_BOUNDS;
        if (row < 0 || !SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r)))
            return;
        at = {r.left + kMargin, r.bottom};
        ClientToScreen(list, &at);
    } else {
        LVHITTESTINFO hit{};
        // The hit test wants the list's own coordinates, while the menu opens at a screen
        // position, so only the copy is converted.
        hit.pt = at;
        ScreenToClient(list, &hit.pt);
        row = static_cast<int>(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    }
    // A click below the last row hits nothing and opens no menu.
    if (row < 0) return;
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    // Item ids start at 1, because TrackPopupMenu with TPM_RETURNCMD returns 0 when the menu is
    // dismissed.
    for (int i = 0; i < 3; ++i)
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(i + 1), W(kFolderRowMenu[i]).c_str());
    SetMenuDefaultItem(menu, 1, FALSE);  // 開く, as a double-click
    const int chosen = static_cast<int>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd_, nullptr));
    DestroyMenu(menu);
    // The menu runs its own message loop, in which the form may have closed, so FormLive is asked
    // a second time.
    if (chosen < 1 || chosen > 3 || !FormLive()) return;
    // Takes the offset off again: id 1 becomes command 0. The order of kFolderRowMenu has to match
    // that of TFolderRowCommand.
    const auto command = static_cast<TFolderRowCommand>(chosen - 1);
    if (command == TFolderRowCommand::Open) {
        OpenRow(row);
    } else {
        owner_.Form().FolderForm()->RowCommand(row, command);
    }
}

// Lets the user pick a folder and writes it into the folder box. A cancelled dialog leaves chosen
// empty and the box as it was.
void TFolderWindow::Browse() {
    const std::wstring start = W(GetFolderText());
    std::wstring chosen;
    // COM for this thread, if nothing has started it yet (then stopped again afterwards).
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    IFileDialog* dialog = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(&dialog)))) {
        DWORD options = 0;
        dialog->GetOptions(&options);
        // Added to the dialog's own defaults. FOS_FORCEFILESYSTEM limits the choice to items that
        // have a file system path, which is what is read from the result.
        dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM);
        IShellItem* folder = nullptr;
        // Text that names no folder the shell can find is passed over, and the dialog picks its
        // own starting place.
        if (!start.empty() &&
            SUCCEEDED(SHCreateItemFromParsingName(start.c_str(), nullptr, IID_PPV_ARGS(&folder)))) {
            dialog->SetFolder(folder);
            folder->Release();
        }
        IShellItem* item = nullptr;
        if (SUCCEEDED(dialog->Show(hwnd_)) && SUCCEEDED(dialog->GetResult(&item))) {
            PWSTR path = nullptr;
            if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
                chosen = path;
                // The shell allocated this string and the caller frees it; chosen already holds a
                // copy.
                CoTaskMemFree(path);
            }
            item->Release();
        }
        dialog->Release();
    } else {
        // Systems without the newer dialog.
        BROWSEINFOW bi{};
        bi.hwndOwner = hwnd_;
        bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
        if (PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&bi)) {
            // SHGetPathFromIDListW is given no length and expects room for MAX_PATH characters.
            wchar_t path[MAX_PATH] = {};
            if (SHGetPathFromIDListW(pidl, path)) chosen = path;
            CoTaskMemFree(pidl);
        }
    }
    // Balances only a successful start, and S_FALSE (COM already running here in the same mode)
    // counts as one. If the thread uses another mode the start failed, and stopping here would
    // take COM from whoever began it. The interfaces are all released by now.
    if (SUCCEEDED(init)) CoUninitialize();
    if (!chosen.empty()) SetFolderText(U(chosen));
}

// Ties the window to its object: the pointer handed over at creation is stored at WM_NCCREATE,
// found again for each later message and removed at WM_NCDESTROY.
LRESULT CALLBACK TFolderWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* self =
            static_cast<TFolderWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->hwnd_ = hwnd;
    }
    auto* self = reinterpret_cast<TFolderWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Windows sends a top-level window some messages before WM_NCCREATE, WM_GETMINMAXINFO among
    // them, and there is no object for those yet.
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        {
            // Tasks still waiting go with the window.
            std::lock_guard lock(self->tasksMutex_);
            // From here on PostToUi drops what it is given, until Create sets a new target.
            self->tasksTarget_ = nullptr;
            self->tasks_.clear();
        }
        self->hwnd_ = nullptr;
        // The child windows are already destroyed, so their handles must not be used again. With
        // hwnd_ null as well, Create can build a new window.
        std::fill(std::begin(self->controls_), std::end(self->controls_), nullptr);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    return self->OnMessage(msg, wp, lp);
}

LRESULT TFolderWindow::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // look_ is asked first, and a message it answers never reaches the switch below.
    if (const auto answer = look_.Answer(hwnd_, msg, wp, lp, kFolderMinWidth, kFolderMinHeight))
        return *answer;
    switch (msg) {
        case WM_SIZE:
            Layout();
            return 0;
        case WM_COMMAND:
            OnCommand(LOWORD(wp), HIWORD(wp));
            return 0;
        case DM_GETDEFID:
            // The window is no dialog box by class, so it names its default button itself; the
            // dialog manager asks for it when Enter is pressed.
            return MAKELRESULT(idFolderStart, DC_HASDEFID);
        case WM_NOTIFY: {
            auto* hdr = reinterpret_cast<NMHDR*>(lp);
            // Only the list's own notifications count here; other senders, such as a tooltip, are
            // ignored.
            if (hdr && hdr->hwndFrom == Control(idFolderList)) OnListNotify(*hdr);
            return 0;
        }
        case kMsgRunTasks:
            RunTasks();
            return 0;
        case WM_CONTEXTMENU:
            if (reinterpret_cast<HWND>(wp) == Control(idFolderList)) {
                // These macros keep the sign: the keyboard's -1 stays -1, and positions on a
                // monitor left of or above the primary one stay negative. LOWORD would make 65535
                // of -1.
                RowMenu(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
                return 0;
            }
            return DefWindowProcW(hwnd_, msg, wp, lp);
        case WM_DESTROY:
            // The last good moment for this: the window still has its rectangle, and hwnd_ is
            // cleared only at WM_NCDESTROY, which follows.
            lastBounds_ = GetFolderWindowBounds();
            return 0;
        case WM_CLOSE:
            // The close box hides the window: the search stops, its place is kept.
            if (FormLive()) {
                owner_.Form().FolderForm()->FormClose();
            } else {
                HideFolderWindow();
            }
            // Not passed on to DefWindowProcW, whose answer to WM_CLOSE is to destroy the window.
            return 0;
        default:
            return DefWindowProcW(hwnd_, msg, wp, lp);
    }
}

}  // namespace kevra
