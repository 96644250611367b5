// TForm1's life: creation, start-up, closing, the settings file and the close buttons.
#include "app/form1.h"

#include <utility>

#include "app/datfile.h"
#include "app/dpi_scale.h"
#include "app/folder_form.h"
#include "app/hitsdat.h"
#include "app/openfile.h"
#include "app/placement.h"
#include "app/search.h"
#include "app/windowdat.h"
#include "attributes/graattr.h"
#include "model/jgdata.h"
#include "platform/platform.h"
#include "util/myfunc.h"

namespace kevra {

namespace {

// The folder of a path, with its trailing delimiter; empty when the path has none.
std::u16string FolderOf(std::u16string_view path) {
    const std::size_t i = path.find_last_of(u"\\/:");
    return i == std::u16string_view::npos ? std::u16string()
                                          : std::u16string(path.substr(0, i + 1));
}

}  // namespace

TForm1::TForm1(TFormHost& host) : ProgramFile(platform::ProgramPath()), host_(host) {}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    FirstDrawFlag = false;
    mwheel1 = 0;
    mwheel2 = 1.5;
    MouseBtnState = 0;
    MouseBtnX = MouseBtnY = 0;
    DrawRB1 = DrawRB2 = false;
    DrawRBx1 = DrawRBy1 = DrawRBx2 = DrawRBy2 = 0;
    RepBmp.reset();
    WrkBmp.reset();
    WrkBmpFlag = false;
}

void TForm1::FormShow() {
    ExeDir = FolderOf(ProgramFile);
    DatFile = DatFilePath(ProgramFile);
    OpenDatFile();

    // A stored place off every monitor (a monitor removed since) is brought onto the nearest.
    host_.SetWindowBounds(PlaceOnMonitor({Fmx, Fmy, Fmw, Fmh}, host_.MonitorWorkAreas()));
    // kevra.dat holds the restored place; whether the window was maximised is kept beside it,
    // with the wildcard switch that kevra.dat has no line for either.
    const TWindowSettings own = LoadWindowSettings(SettingsFilePath(ExeDir, kWindowDatName));
    if (own.maximized) host_.SetWindowMaximized(true);
    host_.SetSearchPanelHeight(P4h);

    Wildcard = own.wildcard;
    host_.SetWildcardChecked(Wildcard);
    ShowReport({});
    host_.SetInfoTexts(u"", u"");
    OKflag = true;

    host_.SetKeywordText(keyw);
    host_.SetExactMatch(chA);
    host_.SetMarkHits(false);

    JG = std::make_unique<TJGdata>();
    std::vector<std::u16string> folders;
    if (Arguments.empty()) {
        ReadTempFile();
    } else {
        const TDropRequest request = SortDroppedPaths(Arguments, platform::FolderExists);
        if (!request.file.empty()) ReadDrawingFile(request.file);
        folders = request.folders;
    }
    // Nothing shows the counts of the drawing pass before the first search.
    PrepareDrawing(chA, keyw);

    ZoomFitAll();  // computes the view; draws nothing yet
    FirstDrawFlag = true;
    // The folder search window comes after start-up, the keyword box filled.
    if (!folders.empty()) FolderDrop(folders);
}

void TForm1::FormClose() {
    if (OKflag) {
        const THostRect b = host_.GetWindowBounds();
        Fmx = b.Left;
        Fmy = b.Top;
        Fmw = b.Width;
        Fmh = b.Height;
        P4h = host_.GetSearchPanelHeight();
        chA = host_.GetExactMatch();
        keyw = host_.GetKeywordText();
        SaveDatFile();
        SaveWindowSettings(SettingsFilePath(ExeDir, kWindowDatName),
                           {host_.GetWindowMaximized(), Wildcard});
    }
    // The hits window goes with the main window; its place is kept as the settings are. So does
    // the folder search window, whose threads are stopped and waited for.
    CloseHits(OKflag);
    if (Folder) Folder->Close(OKflag);
    Searched = false;
    SearchStopped = false;
    RepBmp.reset();
    WrkBmp.reset();
    WrkBmpFlag = false;
    JG.reset();
    FirstDrawFlag = false;
}

void TForm1::OpenDatFile() {
    const std::optional<TDatSettings> loaded = LoadDatSettings(DatFile);
    const TDatSettings s = loaded.value_or(TDatSettings{});
    // A stored place is the screen's pixels; the first start's is the design's, for this screen.
    const int32_t dpi = loaded ? kDesignDpi : host_.ScreenDpi();
    Fmx = ScaleForDpi(s.Fmx, dpi);
    Fmy = ScaleForDpi(s.Fmy, dpi);
    Fmw = ScaleForDpi(s.Fmw, dpi);
    Fmh = ScaleForDpi(s.Fmh, dpi);
    P4h = s.P4h;
    grd = s.grd;
    grdn = s.grdn;
    chA = s.chA;
    keyw = s.keyw;
    host_.SetKeywordText(u"");
    host_.SetKeywordHistory(s.history);
}

void TForm1::SaveDatFile() {
    TDatSettings s;
    s.Fmx = Fmx;
    s.Fmy = Fmy;
    s.Fmw = Fmw;
    s.Fmh = Fmh;
    s.P4h = P4h;
    s.grd = grd;
    s.grdn = grdn;
    s.chA = chA;
    s.keyw = keyw;
    s.history = host_.GetKeywordHistory();
    // A failure is silent and leaves the previous file as it was.
    SaveDatSettings(DatFile, s);
}

void TForm1::Button1Click() {
    OKflag = true;
    host_.CloseWindow();
}

void TForm1::Button2Click() {
    OKflag = false;
    host_.CloseWindow();
}

void TForm1::WildcardClick() {
    if (!Running()) return;
    SetWildcard(!Wildcard);
}

void TForm1::SetWildcard(bool on) {
    Wildcard = on;
    host_.SetWildcardChecked(on);
    ShowReport(std::move(report_));
}

void TForm1::ShowReport(std::vector<std::u16string> lines) {
    report_ = std::move(lines);
    std::vector<std::u16string> shown = report_;
    if (Wildcard) shown.emplace_back(kWildcardOnText);
    host_.SetReportLines(shown);
}

bool TForm1::ComboBox1KeyPress(char16_t key) {
    if (!JG || key != u'\r') return false;
    // The help text asks for Enter to search; it neither closes nor saves. In the open history
    // list it picks the highlighted keyword and searches that: ending the program there, unsaved,
    // lost the session's keywords to a slip of the key.
    if (host_.IsKeywordListDropped()) host_.CloseKeywordList();
    Button3Click();
    return true;
}

}  // namespace kevra
