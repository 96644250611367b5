// TForm1, the main window's behaviour: start-up and shutdown with the settings file, the view
// window's navigation by keys, wheel and mouse, the redraw, and the search command. It reaches the
// window only through TFormHost; the host calls the event methods below.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/hits.h"
#include "app/host.h"
#include "app/list_export.h"
#include "common/view.h"
#include "graphics/canvas.h"

namespace kevra {

class TFolderForm;
class TJGdata;

class TForm1 {
  public:
    explicit TForm1(TFormHost& host);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // --- Life of the window ----------------------------------------------------------------
    // When the window object is made, before it is shown: the attribute tables, the input state.
    void FormCreate();
    // When the window is shown for the first time: settings, placement, the drawing (the file of
    // the command line, or else JWC_TEMP.TXT beside the program), the grid from indicated points,
    // the text-variable context, the fit. Drawing is allowed after it.
    void FormShow();
    // When the window closes, by any means: saves the settings unless cancelled, releases all.
    void FormClose();
    // Loads the fields and the keyword history from DatFile, with defaults for what is missing.
    void OpenDatFile();
    // Writes the fields and up to 50 history entries to DatFile. The file is replaced in one step:
    // when writing fails the previous file stays as it was.
    void SaveDatFile();
    // "閉じる (&X)": close and save.
    void Button1Click();
    // "キャンセル (&N)" (hidden): close without saving.
    void Button2Click();
    // A character reaching the keyword box; true when it is consumed. Enter searches and keeps
    // the window open; with the history list dropped down it first closes the list and takes the
    // entry highlighted in it. The host gives Enter in the keyword box here, never to the default
    // button.
    bool ComboBox1KeyPress(char16_t key);

    // --- Opening a drawing file --------------------------------------------------------------
    // Files and folders dropped on the window, in the toolkit's order: the first file is opened
    // (OpenDrawing); folders go to FolderDrop. Nothing happens before start-up has finished.
    void FormDropFiles(const std::vector<std::u16string>& paths);
    // Replaces the drawing with the file at path, whatever of the three kinds it is: the title
    // names it, the view fits it, the last search's counts, marks and hits go (the keyword box
    // keeps its text, the hits window stays open with an empty list). A file that cannot be read
    // leaves an empty drawing and one message box saying why.
    void OpenDrawing(std::u16string_view path);
    // Folders dropped on the window (or named on the command line, once start-up has finished):
    // the folder search window opens with the first of them and the keyword box's text and
    // "完全一致", and searches when the keyword is not empty.
    void FolderDrop(const std::vector<std::u16string>& folders);

    // --- Folder search window (nothing happens while the host has none) ---------------------
    // The system menu's item "フォルダ内を検索..." and Ctrl+Shift+F: opens the folder search
    // window with the keyword box's text, or brings it to the front.
    void OpenFolderSearch();
    // The window's behaviour, made at its first use; null when the host has no such window.
    TFolderForm* FolderForm();
    // A drawing found by the folder search, opened as a dropped file is, then searched for
    // keyword as the search command does (with wildcard, as a wildcard pattern), the hits marked
    // and the hits window shown with them, the view on the first hit, so that F3 walks on.
    void OpenFoundDrawing(std::u16string_view path, std::u16string_view keyword, bool exact,
                          bool wildcard);

    // --- Wildcard search ----------------------------------------------------------------------
    // The system menu's checkable item "ワイルドカード" and Ctrl+Shift+W: switches Wildcard.
    void WildcardClick();
    // Sets Wildcard: the menu's check mark follows, and the report list ends in kWildcardOnText
    // while it is on. Kept in kevra-window.dat from one run to the next.
    void SetWildcard(bool on);

    // --- View window ------------------------------------------------------------------------
    // The window's size changed: the view keeps its centre and scale; no redraw.
    void FormResize();
    // The window moved to a screen of another DPI (the host calls it before the window takes
    // its new size, then FormResize and a redraw follow): the scale grows by newDpi / oldDpi, so
    // that the view shows the same part of the drawing at the new resolution.
    void FormDpiChanged(int32_t oldDpi, int32_t newDpi);
    void ZoomFitAll();
    // Scale × m about the pixel (px, py) of the view.
    void ZoomAtPoint(int px, int py, double m);
    void ZoomToBox(TGraph_Point P, TGraph_Point Q);
    void ZoomOutAtBox(TGraph_Point P, TGraph_Point Q);
    void PanToPoint(TGraph_Point P);
    // Swaps the view with the previous one.
    void ExchangePrevView();
    // The rubber band DrawRBx1 .. DrawRBy2 in exclusive-or: drawing it twice removes it.
    void DrawRubberBand();

    // --- Input on the view (all do nothing before start-up has finished) -------------------
    // A key, seen before the focused control; true when consumed (the control does not see it).
    // Besides the view's keys, F3 / Shift+F3 go to the next / previous hit wherever the cursor is
    // (no rule of the view gives them a meaning), opening the hits window when it is closed.
    bool FormKeyDown(int key, TShiftState shift);
    // The wheel turned towards the user (down) or away (up), mouse at mousePos in screen pixels;
    // true when handled.
    bool FormMouseWheelDown(TShiftState shift, THostPoint mousePos);
    bool FormMouseWheelUp(TShiftState shift, THostPoint mousePos);
    // Buttons on the view; X, Y in view pixels; shift holds the buttons down after the event.
    void PaintBox1MouseDown(TMouseButton button, TShiftState shift, int X, int Y);
    void PaintBox1MouseMove(TShiftState shift, int X, int Y);
    void PaintBox1MouseUp(TMouseButton button, TShiftState shift, int X, int Y);

    // --- Redraw and search ------------------------------------------------------------------
    // Paints the whole view afresh and keeps a copy of it.
    void RedrawView();
    // The platform asks for the view: the copy of the last redraw, or a fit when there is none.
    void PaintBox1Paint();
    // "検索(&S)" and the click of "マークを付ける".
    void Button3Click();

    // --- Hits window (nothing happens while the host has none) -------------------------------
    // A double-click on the report list or its menu item "検索結果一覧(&L)": opens the hits window
    // with the hits of the last search, or brings it to the front; it takes the keys.
    void ListBox1DblClick();
    // The user selected row `row` of the hits list: that hit becomes the current one.
    void HitsRowSelect(int row);
    // A key in the hits window; true when consumed. F3 / Shift+F3: next / previous hit, round
    // the list; Enter: the selected row's hit; Escape: closes the window; Ctrl+C: HitsCopy.
    bool HitsKeyDown(int key, TShiftState shift);
    // Ctrl+C in the hits window: its selected rows, with the headings, as tab-separated text on
    // the clipboard.
    void HitsCopy();
    // "保存...": every row of the hits window, with the headings, into a CSV file the user picks;
    // a message box says so when it cannot be written.
    void HitsSaveClick();
    // The hits window's rows given (out of range skipped) with its headings.
    TListTable HitsTable(const std::vector<int>& rows) const;
    // The user closes the hits window: its place is saved, and the view is redrawn without the
    // blue ring when one was shown.
    void HitsFormClose();
    // Makes hit i the current one: selects its row, saves the previous view, centres the view on
    // its text (zoomed when its characters are too small to read) and redraws.
    void GoToHit(int i);
    // F3 / Shift+F3: the next (back: previous) hit, round the list; the first (last) when none is
    // current. Opens the hits window first when it is closed; activate: it takes the keys then.
    void StepHit(bool back, bool activate);

    // --- Fields -----------------------------------------------------------------------------
    std::unique_ptr<TFolderForm> Folder;  // the folder search window's behaviour, once used
    std::u16string DatFile;               // full path of the settings file
    bool OKflag = false;                  // closing saves the settings
    int Fmx = 50, Fmy = 50, Fmw = 480, Fmh = 480;  // window left, top, outer width, height
    int P4h = 300;                                 // height of the search area
    int grd = 0;                                   // 1: the grid is drawn
    double grdn = 10.0;                            // grid spacing, view units
    double grdx = 0;                               // grid origin, view units; never stored
    double grdy = 0;
    bool FirstDrawFlag = false;  // start-up finished: drawing and view input allowed
    int mwheel1 = 0;             // not used
    double mwheel2 = 1.5;        // zoom step of keys and wheel
    int MouseBtnState = 0;       // buttons held since the first press: 1 left, 2 right, 4 middle
    int MouseBtnX = 0, MouseBtnY = 0;  // press position, view pixels
    bool DrawRB1 = false;              // the rubber band is on the view
    int DrawRBx1 = 0, DrawRBy1 = 0, DrawRBx2 = 0, DrawRBy2 = 0;
    bool DrawRB2 = false;                  // not used
    std::unique_ptr<CanvasBitmap> RepBmp;  // copy of the last finished redraw
    std::unique_ptr<CanvasBitmap> WrkBmp;  // snapshot for the middle-button drag
    bool WrkBmpFlag = false;
    bool LastPassStopped = false;  // Escape stopped the drawing pass of the last redraw
    bool chA = true;               // exact match as stored
    bool Wildcard = false;         // the search command takes the keyword as a wildcard pattern
    std::u16string keyw;           // last keyword as stored
    std::unique_ptr<TJGdata> JG;
    TView View;      // the view window of PaintBox1
    TExtent Extent;  // the drawing extent at the last fit
    // The hits window.
    bool HitsOpen = false;
    std::vector<THit> Hits;  // its rows
    int HitIndex = -1;       // the current hit, −1 none; the redraw rings it while HitsOpen
    // The counts of the last search command (its pass may have been cut short by Escape); the
    // hits window lists that many hits of each kind. Searched: there was a search. SearchStopped:
    // Escape stopped its pass, so the counts are partial.
    bool Searched = false;
    bool SearchStopped = false;
    int SearchedTexts = 0, SearchedDims = 0;

    // The program's command-line arguments (the program itself not among them), set before
    // FormShow. None: the drawing is JWC_TEMP.TXT beside the program, as Jw_cad starts it. Else
    // the first file among them is opened instead (Explorer passes a file dropped on the program's
    // icon, opened with it or sent to it this way); folders go to FolderDrop.
    std::vector<std::u16string> Arguments;
    // The file the drawing was read from when it was not JWC_TEMP.TXT (empty then).
    std::u16string DrawingFile;
    // Block insertions of that file the drawing lacks (left out by the reader); the report list
    // says so after opening and after every search.
    std::int64_t BlocksLeftOut = 0;

    // The running program's path, from which the program folder and the settings file follow.
    // Taken from the platform when the form is made; tests point it elsewhere before FormShow.
    std::u16string ProgramFile;
    std::u16string ExeDir;  // the program's folder, ending in a path delimiter (set by FormShow)

  private:
    TFormHost& host_;

    bool Running() const;  // start-up finished and the drawing object exists
    int PaintBoxWidth();
    int PaintBoxHeight();
    THostRect OnScreen(const THostRect& clientRect);
    // The largest part of the view that the shown tool windows leave uncovered, view pixels.
    THostRect UncoveredView();
    void SetFileDate();
    // Reads JWC_TEMP.TXT beside the program into JG; the report list says why when it gives
    // nothing to show.
    void ReadTempFile();
    // Reads the file at path into JG: the title, the report list, and a message when it cannot
    // be read (JG then holds an empty drawing).
    void ReadDrawingFile(std::u16string_view path);
    // After a read: the grid from indicated points, the keyword the drawing pass compares with,
    // the text-variable context.
    void PrepareDrawing(bool exact, std::u16string_view keyword);
    // Shows lines in the report list, kWildcardOnText after them while Wildcard is on; the lines
    // are kept so that switching Wildcard shows or removes that line at once.
    void ShowReport(std::vector<std::u16string> lines);
    std::vector<std::u16string> report_;  // the report list's lines without kWildcardOnText
    // The search command on the keyword box's text; with wildcard it is a wildcard pattern.
    void SearchKeyword(bool wildcard);
    // Opens the hits window with the last search's hits (beside the main window, or where it was
    // last closed); activate: it takes the keys. Shown already: to the front when activate.
    void OpenHits(bool activate);
    // Fills the hits window's list from the last search; no hit is current afterwards.
    void FillHits();
    // Hides the hits window; save: write its place to the hits settings file first.
    void CloseHits(bool save);
    // The user closed the hits window: the view loses the blue ring at once.
    void HitsClosedByUser();
};

}  // namespace kevra
