// The window host: what the main window's behaviour (TForm1) needs from the window toolkit. The
// Win32 host implements it over real controls; tests implement it with plain fields.
//
// The host owns the window and its controls and lays them out (texts and sizes in form1_layout.h).
// It calls the TForm1 event methods when the toolkit reports the event; TForm1 calls back only
// the accessors below. Every call happens on the user-interface thread. Nothing here fails
// loudly: an accessor that cannot answer gives an empty or zero value.
//
// Event wiring the host provides (TForm1 methods):
// - FormCreate once the controls exist; FormShow when the window is first shown; FormClose on
//   every way of closing; FormResize after the paint box changed size; PaintBox1Paint when the
//   view must be painted.
// - FormKeyDown for every key-down of the window and of every control, before the control sees
//   it; a true result swallows the key.
// - ComboBox1KeyPress for every character typed in the keyword box; a true result swallows it.
//   Enter in the keyword box goes there whether or not the drop-down list is open (ask the list's
//   state before the box closes it; the box must not close it itself) and never activates the
//   default button. Enter on any other
//   control that is not a button activates Button1Click; on a button, that button.
// - FormMouseWheelDown / Up with the cursor's screen position: down is the wheel turned towards
//   the user (negative delta), up away from the user; a false result leaves it unhandled.
// - PaintBox1MouseDown / Move / Up with view pixels and the buttons held after the event.
// - FormDropFiles with the paths of files and folders dropped on the window (the host accepts
//   drops once the window exists).
// - Button1Click, Button3Click for the buttons; Button3Click also for a user's click on the
//   "マークを付ける" box (not for SetMarkHits).
// - The hits window's events when the host offers one (HitsHost; see app/hits_host.h).
// - The folder search window's events when the host offers one (FolderHost; app/folder_host.h),
//   and OpenFolderSearch for the system menu's item "フォルダ内を検索...".
// - WildcardClick for the system menu's checkable item "ワイルドカード" (Ctrl+Shift+W comes as a
//   key through FormKeyDown).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/canvas.h"

namespace kevra {

class TFolderHost;
class THitsHost;

// A point in pixels (screen or client coordinates, as the accessor says).
struct THostPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const THostPoint&) const = default;
};

// A rectangle in pixels by its top-left corner and size.
struct THostRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const THostRect&) const = default;

    // Edges included on all four sides: Left <= x <= Left + Width (the toolkit's own test of
    // "over a control" counts the pixel just past the right and bottom edges too).
    bool ContainsInclusive(THostPoint p) const {
        return int64_t{p.X} >= Left && int64_t{p.X} <= int64_t{Left} + Width &&
               int64_t{p.Y} >= Top && int64_t{p.Y} <= int64_t{Top} + Height;
    }
};

// Virtual-key codes of the keys the view reacts to (the values of the Win32 VK_ constants, so the
// Win32 host passes wParam unchanged).
inline constexpr int vkReturn = 0x0D;
inline constexpr int vkEscape = 0x1B;
inline constexpr int vkPrior = 0x21;  // Page Up
inline constexpr int vkNext = 0x22;   // Page Down
inline constexpr int vkEnd = 0x23;
inline constexpr int vkHome = 0x24;
inline constexpr int vkLeft = 0x25;
inline constexpr int vkUp = 0x26;
inline constexpr int vkRight = 0x27;
inline constexpr int vkDown = 0x28;
inline constexpr int vkInsert = 0x2D;
inline constexpr int vkDelete = 0x2E;

// Modifier keys and mouse buttons held during an event (bit set).
using TShiftState = uint32_t;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;
inline constexpr TShiftState ssLeft = 8;     // left mouse button held
inline constexpr TShiftState ssRight = 16;   // right mouse button held
inline constexpr TShiftState ssMiddle = 32;  // middle mouse button held

// The button an event is about.
enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

class TFormHost {
  public:
    virtual ~TFormHost() = default;

    // --- Window ------------------------------------------------------------------------------
    // Outer bounds of the main window (frame included), screen pixels. While the window is
    // minimised or maximised, the bounds it will be restored to (not the parking place of a
    // minimised window, nor the screen of a maximised one).
    virtual THostRect GetWindowBounds() = 0;
    // Outer bounds of the window as it is on the screen now: maximised, the maximised window;
    // minimised, the bounds it will be restored to. What a tool window is placed beside.
    virtual THostRect GetWindowShownBounds() = 0;
    // Moves and sizes the window. Any values may come (they are read from a settings file); the
    // host passes them on as the toolkit allows.
    virtual void SetWindowBounds(const THostRect& bounds) = 0;
    // Whether the window is maximised (also while minimised from the maximised state, to which it
    // is then restored). Maximising keeps the bounds it is restored to; not maximising restores
    // the window to them.
    virtual bool GetWindowMaximized() = 0;
    virtual void SetWindowMaximized(bool maximized) = 0;
    // Work areas of the monitors (screen pixels, task bars excluded), primary first.
    virtual std::vector<THostRect> MonitorWorkAreas() = 0;
    // Asks the window to close. The host then calls TForm1::FormClose exactly once, as it does
    // for every other way of closing (close box, system menu), and destroys the window.
    virtual void CloseWindow() = 0;
    // The window's title (caption bar and task bar).
    virtual void SetCaption(std::u16string_view text) = 0;
    // Tells the user something in a message box with an OK button, owned by the window, with the
    // program's name as its title: at once when the window is on the screen, otherwise as soon as
    // it is shown (a message from start-up comes after the window has appeared).
    virtual void ShowMessage(std::u16string_view text) = 0;

    // --- Positions for the mouse rules -------------------------------------------------------
    // Mouse cursor, screen pixels.
    virtual THostPoint CursorPos() = 0;
    // Screen position of the top-left corner of the window's client area.
    virtual THostPoint ClientOrigin() = 0;
    // The view (paint box) and the side panel, in client coordinates of the window. The paint
    // box's Width and Height are the view's size in pixels.
    virtual THostRect PaintBoxBounds() = 0;
    virtual THostRect SidePanelBounds() = 0;
    // Height of the search area above the splitter, pixels at 96 DPI (as the settings file keeps
    // it; the screen shows it times ScreenDpi() / 96). The setter takes any value from the
    // settings file; the host limits it to what the layout can show.
    virtual int32_t GetSearchPanelHeight() = 0;
    virtual void SetSearchPanelHeight(int32_t height) = 0;
    // The resolution the window is drawn at, dots per inch (96 at 100 % text size). Every pixel
    // size of the window's design (window sizes, rings and reaches in the view) is meant for 96
    // and is multiplied by ScreenDpi() / 96; window bounds from the settings file are the screen's.
    virtual int32_t ScreenDpi() { return 96; }

    // --- Controls ----------------------------------------------------------------------------
    // Edit text of the keyword box.
    virtual std::u16string GetKeywordText() = 0;
    virtual void SetKeywordText(std::u16string_view text) = 0;
    // Items of the keyword box's drop-down list (the keyword history), first item first.
    virtual std::vector<std::u16string> GetKeywordHistory() = 0;
    virtual void SetKeywordHistory(const std::vector<std::u16string>& items) = 0;
    // Whether the keyword box's drop-down list is open.
    virtual bool IsKeywordListDropped() = 0;
    // Closes the drop-down list; the entry highlighted in it (if any) becomes the edit text, as
    // when the user picks it with the mouse.
    virtual void CloseKeywordList() = 0;
    // "完全一致" and "マークを付ける". Setting a box never raises its click event.
    virtual bool GetExactMatch() = 0;
    virtual void SetExactMatch(bool checked) = 0;
    virtual bool GetMarkHits() = 0;
    virtual void SetMarkHits(bool checked) = 0;
    // Lines of the report list.
    virtual void SetReportLines(const std::vector<std::u16string>& lines) = 0;
    // The check mark of the system menu's item "ワイルドカード"; a host without the item shows
    // nothing (the report list still says when it is on).
    virtual void SetWildcardChecked(bool /*checked*/) {}
    // Texts of the two information labels (under the view, under the side panel).
    virtual void SetInfoTexts(std::u16string_view viewLabel, std::u16string_view panelLabel) = 0;

    // --- View --------------------------------------------------------------------------------
    // The canvas of the paint box, valid for the duration of the event call that asks for it.
    // What is drawn on it shows on the screen once the event returns (the host may draw into
    // the window directly or into a buffer it presents); its pixels can be copied to a bitmap.
    virtual Canvas& ViewCanvas() = 0;

    // --- Hits window -------------------------------------------------------------------------
    // The tool window that lists the hits, or null when the host has none.
    virtual THitsHost* HitsHost() { return nullptr; }

    // --- Folder search window ----------------------------------------------------------------
    // The tool window that searches a folder's drawings, or null when the host has none.
    virtual TFolderHost* FolderHost() { return nullptr; }
};

}  // namespace kevra
