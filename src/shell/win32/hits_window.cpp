// The hits window on Win32: tool window, title line, list view, keys and notifications.
#include "shell/win32/hits_window.h"

// After <windows.h>, which it needs.
#include <commctrl.h>

#include <algorithm>

#include "app/form1.h"
#include "app/form1_layout.h"
#include "app/hitsdat.h"
#include "shell/win32/form1_host.h"
#include "shell/win32/list_actions.h"
#include "shell/win32/tool_window.h"
#include "shell/win32/win32_text.h"

namespace kevra {

using win32::W;

namespace {

constexpr wchar_t kHitsClass[] = L"KevraHits";
// The title line: one line of the window font with a margin round it.
constexpr int32_t kTitleMargin = 4;
constexpr int32_t kTitleHeight = form1::kFontHeight + 2 * kTitleMargin;
// Column widths, pixels: kind, string, base point (at least; widened to the longest point).
constexpr int kColumnWidths[3] = {44, 150, 130};
// "保存...", at the right of the title line.
constexpr int32_t kSaveWidth = 72;

// GetKeyState sets the high bit of its SHORT while a key is down, so a negative result means held.
// It reports the keyboard as of the message being handled, which keeps the modifiers in step with
// the key message that PreTranslateMessage passes on.
TShiftState KeyShift() {
    TShiftState s = 0;
    if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}

}  // namespace

THitsWindow::THitsWindow(HINSTANCE instance, TForm1Host& owner)
    : instance_(instance), owner_(owner) {}

// hwnd_ is already null if the main window took this one down first. Otherwise DestroyWindow runs
// Proc synchronously for the last messages, while the members are still alive.
THitsWindow::~THitsWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
}

// Checked before each call into owner_.Form(), since window messages can still arrive once the
// form is closed.
bool THitsWindow::FormLive() const {
    return owner_.IsOpen() && !owner_.FormClosed();
}

// Builds the window on first need; later calls return at once. It can run again after the window
// was destroyed, because WM_NCDESTROY clears the handles, but it fails without a main window to
// own it.
bool THitsWindow::Create() {
    if (hwnd_) return true;
    if (!owner_.Window()) return false;
    look_.Make();
    // `this` comes back to Proc as lpCreateParams, and Proc sets hwnd_ during WM_NCCREATE. The
    // local handle only tells whether creation succeeded.
    HWND hwnd = win32::CreateToolWindow(instance_, kHitsClass, Proc, ICC_LISTVIEW_CLASSES,
                                        kHitsCaption, owner_.Window(), this);
    if (!hwnd) return false;
    title_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0,
                             hwnd, nullptr, instance_, nullptr);
    list_ = CreateWindowExW(
        WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 0,
        0, 0, 0, hwnd, nullptr, instance_, nullptr);
    save_ = CreateWindowExW(0, L"BUTTON", W(kHitsSaveText).c_str(),
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, hwnd,
                            nullptr, instance_, nullptr);
    // Destroying the parent destroys whichever children were made, and WM_NCDESTROY resets all
    // four handles, so the next Create starts from nothing.
    if (!title_ || !list_ || !save_) {
        DestroyWindow(hwnd);
        return false;
    }
    // WM_SETFONT hands over no ownership: the controls go on using the font held by look_, which
    // must stay valid as long as they do.
    SendMessageW(title_, WM_SETFONT, reinterpret_cast<WPARAM>(look_.Font()), FALSE);
    SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(look_.Font()), FALSE);
    SendMessageW(save_, WM_SETFONT, reinterpret_cast<WPARAM>(look_.Font()), FALSE);
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    const std::u16string_view headings[3] = {kHitsKindHeading, kHitsTextHeading, kHitsPointHeading};
    for (int c = 0; c < 3; ++c) {
        std::wstring text = W(headings[c]);
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        col.pszText = text.data();
        col.cx = look_.Scale(kColumnWidths[c]);
        col.iSubItem = c;
        SendMessageW(list_, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&col));
    }
    // Any WM_SIZE that came before the list existed was ignored by Layout, so the children still
    // have zero size here.
    Layout();
    return true;
}

// Places the children from the client size, each constant scaled first. Unscaled, a client 400
// wide gives a title at 4 of width 400 - 12 - 72 = 316, ending at 320, and a button from 324 to
// 396, leaving a margin of 4 between and beside them. The list takes the rest below, and the max
// with 0 keeps a very small window from giving negative sizes.
void THitsWindow::Layout() {
    if (!hwnd_ || !list_) return;
    RECT r{};
    GetClientRect(hwnd_, &r);
    const int32_t margin = look_.Scale(kTitleMargin), title = look_.Scale(kTitleHeight);
    const int32_t save = look_.Scale(kSaveWidth);
    SetWindowPos(title_, nullptr, margin, margin, std::max<LONG>(r.right - 3 * margin - save, 0),
                 look_.Scale(form1::kFontHeight), SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(save_, nullptr, std::max<LONG>(r.right - margin - save, 0), look_.Scale(1), save,
                 title - look_.Scale(2), SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(list_, nullptr, 0, title, r.right, std::max<LONG>(r.bottom - title, 0),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- THitsHost -------------------------------------------------------------------------------

void THitsWindow::ShowHitsWindow(const THostRect& b, bool activate) {
    if (!Create()) return;
    // The bounds apply only when the window goes from hidden to shown; one already on screen stays
    // where the user put it.
    if (!IsWindowVisible(hwnd_)) {
        SetWindowPos(hwnd_, nullptr, b.Left, b.Top, b.Width, b.Height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(hwnd_, activate ? SW_SHOW : SW_SHOWNOACTIVATE);
    }
    // Without activation the keyboard focus stays where it was, so the user can go on working in
    // another window.
    if (!activate) return;
    SetActiveWindow(hwnd_);
    SetFocus(list_);
}

void THitsWindow::HideHitsWindow() {
    win32::HideToolWindow(hwnd_, owner_.Window());
}

bool THitsWindow::IsHitsWindowShown() {
    return hwnd_ && IsWindowVisible(hwnd_);
}

THostRect THitsWindow::GetHitsWindowBounds() {
    // The main window destroys the windows it owns before its own last messages.
    return hwnd_ ? win32::ToolWindowBounds(hwnd_) : lastBounds_;
}

// Replaces the whole list. updating_ stays set throughout, because deleting and inserting rows
// makes the list view send notifications from inside SendMessageW, and OnListNotify must not take
// those for the user's choice.
void THitsWindow::SetHitsRows(const std::vector<THitRow>& rows) {
    if (!Create()) return;
    updating_ = true;
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::wstring texts[3] = {W(rows[i].kind), W(rows[i].text), W(rows[i].point)};
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(i);
        // The cast only satisfies the non-const field: the list view reads the text and keeps its
        // own copy, so texts may go at the end of each pass.
        item.pszText = const_cast<wchar_t*>(texts[0].c_str());
        const LRESULT at = SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        // A failed insertion returns -1 and the row is left out. The other columns go to the index
        // returned, not to i, as the two differ once a row has been skipped.
        if (at < 0) continue;
        for (int c = 1; c < 3; ++c) {
            LVITEMW sub{};
            sub.iSubItem = c;
            sub.pszText = const_cast<wchar_t*>(texts[c].c_str());
            SendMessageW(list_, LVM_SETITEMTEXTW, static_cast<WPARAM>(at),
                         reinterpret_cast<LPARAM>(&sub));
        }
    }
    FitPointColumn();
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    // Turning redraw back on does not repaint what changed meanwhile, so the list is invalidated
    // explicitly.
    InvalidateRect(list_, nullptr, TRUE);
    updating_ = false;
}

void THitsWindow::FitPointColumn() {
    // Real-size coordinates run to a dozen digits each: the column takes the widest of them, with
    // the list view's own padding of a cell (6 pixels each side).
    constexpr int kCellPadding = 12;
    // Starts from the standard width rather than the current one, so the column also shrinks back
    // when long points are gone. Unscaled, a text 100 wide needs 112 and leaves the column at 130,
    // while one 200 wide makes it 212.
    int width = look_.Scale(kColumnWidths[2]);
    const int n = RowCount();
    for (int i = 0; i < n; ++i) {
        wchar_t buf[128] = {};
        LVITEMW item{};
        item.iSubItem = 2;
        item.pszText = buf;
        item.cchTextMax = 128;
        SendMessageW(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&item));
        const int w = static_cast<int>(
            SendMessageW(list_, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(buf)));
        width = std::max(width, w + look_.Scale(kCellPadding));
    }
    SendMessageW(list_, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(width, 0));
}

// Moves the selection without telling TForm1, as updating_ mutes the notifications. An index
// outside the rows, such as -1, just clears the selection.
void THitsWindow::SelectHitsRow(int i) {
    if (!list_) return;
    updating_ = true;
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED;
    // Item -1 addresses every row; with the selected bit in the mask and a state of 0, all rows
    // are deselected in one call.
    SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    if (i >= 0 && i < RowCount()) {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&item));
        SendMessageW(list_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(i), FALSE);
    }
    updating_ = false;
}

// With several rows selected, the one with the focus is preferred. The focus can also sit on an
// unselected row (Ctrl+arrow), in which case the first selected row is returned, or -1 when there
// is none.
int THitsWindow::SelectedHitsRow() {
    if (!list_) return -1;
    const int focused = static_cast<int>(SendMessageW(
        list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED | LVNI_SELECTED));
    if (focused >= 0) return focused;
    return static_cast<int>(
        SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

std::vector<int> THitsWindow::SelectedHitsRows() {
    return win32::SelectedListRows(list_);
}

void THitsWindow::CopyHitsText(std::u16string_view text) {
    win32::CopyTextToClipboard(hwnd_, text);
}

std::u16string THitsWindow::AskHitsSavePath(std::u16string_view name) {
    return win32::AskSaveCsvPath(hwnd_, name);
}

void THitsWindow::SetHitsTitle(std::u16string_view text) {
    // Creates the window, still hidden, if need be, so a title set before the first showing is not
    // lost.
    if (!Create()) return;
    SetWindowTextW(title_, W(text).c_str());
}

int THitsWindow::RowCount() const {
    return list_ ? static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

std::vector<std::u16string> THitsWindow::RowTexts(int i) const {
    std::vector<std::u16string> out;
    if (!list_ || i < 0 || i >= RowCount()) return out;
    for (int c = 0; c < 3; ++c) {
        wchar_t buf[512] = {};
        LVITEMW item{};
        item.iSubItem = c;
        item.pszText = buf;
        item.cchTextMax = 512;
        const LRESULT n = SendMessageW(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(i),
                                       reinterpret_cast<LPARAM>(&item));
        // The message returns the number of characters copied; the clamp keeps it within the
        // buffer, whose last place is for the terminator. Longer texts come back cut to 511
        // characters.
        out.emplace_back(buf, buf + std::clamp<LRESULT>(n, 0, 511));
    }
    return out;
}

// --- Events ----------------------------------------------------------------------------------

bool THitsWindow::PreTranslateMessage(MSG& msg) {
    if (!hwnd_ || !msg.hwnd || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
    if (msg.message != WM_KEYDOWN || !FormLive()) return false;
    if (!owner_.Form().HitsKeyDown(static_cast<int>(msg.wParam), KeyShift())) return false;
    owner_.PresentView();
    return true;
}

void THitsWindow::OnListNotify(const NMHDR& hdr) {
    if (updating_ || !FormLive()) return;
    int row = -1;
    if (hdr.code == LVN_ITEMCHANGED) {
        // The user's choice of a row (mouse or arrow keys): the row that became selected.
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(hdr);
        // Moving from row 2 to row 5 reports both rows: row 2 losing the selection is dropped
        // here, and row 5 gaining it goes on. Changes of focus alone are dropped too.
        if (change.iItem < 0 || !(change.uChanged & LVIF_STATE) ||
            !(change.uNewState & LVIS_SELECTED) || (change.uOldState & LVIS_SELECTED))
            return;
        // Of a run of rows selected at once (Shift+click), only the row the user went to: the
        // view goes there once, not through every row of the run.
        if (!(change.uNewState & LVIS_FOCUSED) &&
            SendMessageW(list_, LVM_GETSELECTEDCOUNT, 0, 0) > 1)
            return;
        row = change.iItem;
    } else if (hdr.code == NM_DBLCLK) {
        // A double-click on the current row goes there again.
        row = reinterpret_cast<const NMITEMACTIVATE&>(hdr).iItem;
    } else {
        return;
    }
    // A double-click on the empty part of the list has item -1.
    if (row < 0) return;
    owner_.Form().HitsRowSelect(row);
    owner_.PresentView();
}

LRESULT CALLBACK THitsWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* self =
            static_cast<THitsWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->hwnd_ = hwnd;
    }
    auto* self = reinterpret_cast<THitsWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, can come before WM_NCCREATE has stored the object,
    // and they get the default handling.
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    // The last message of the window: the object is detached and its handles cleared, so the other
    // methods see no window and Create may make a new one.
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = self->title_ = self->list_ = self->save_ = nullptr;
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    return self->OnMessage(msg, wp, lp);
}

LRESULT THitsWindow::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // look_ sees each message first, and whatever it answers never reaches the switch below.
    if (const auto answer = look_.Answer(hwnd_, msg, wp, lp, kHitsMinWidth, kHitsMinHeight))
        return *answer;
    switch (msg) {
        case WM_SIZE:
            Layout();
            return 0;
        case WM_ACTIVATE:
            // The frame itself has no use for the keyboard, so activation passes the focus on to
            // the list.
            if (LOWORD(wp) != WA_INACTIVE && list_) SetFocus(list_);
            return 0;
        case WM_COMMAND:
            if (reinterpret_cast<HWND>(lp) == save_ && HIWORD(wp) == BN_CLICKED && FormLive())
                owner_.Form().HitsSaveClick();
            return 0;
        case WM_NOTIFY: {
            const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
            if (hdr && hdr->hwndFrom == list_) OnListNotify(*hdr);
            return 0;
        }
        case WM_DESTROY:
            // hwnd_ is still valid here and is cleared only at WM_NCDESTROY, so this is the moment
            // to save the bounds for later calls.
            lastBounds_ = GetHitsWindowBounds();
            return 0;
        case WM_CLOSE:
            // The close box hides the window; TForm1 keeps its place and forgets the current hit.
            if (FormLive()) {
                owner_.Form().HitsFormClose();
                owner_.PresentView();  // redrawn without the ring
            } else {
                HideHitsWindow();
            }
            // WM_CLOSE must not reach DefWindowProcW, which would destroy the window along with
            // its rows.
            return 0;
        default:
            return DefWindowProcW(hwnd_, msg, wp, lp);
    }
}

}  // namespace kevra
