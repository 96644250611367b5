// Loading a drawing, the search pass and the fitted view for kevra-find.
#include "kevra-find/find_view.h"

#include "app/search.h"
#include "app/viewbackground.h"
#include "app/viewnav.h"
#include "attributes/graattr.h"
#include "common/gval.h"
#include "model/drawing_file.h"
#include "platform/platform.h"
#include "util/myfunc.h"

namespace kevra::tools {

std::unique_ptr<TJGdata> LoadDrawing(const std::u16string& path, std::string* why) {
    // Read as the program reads it: an exchange file block by block, never the whole file at once.
    auto d = std::make_unique<TJGdata>();
    const TDrawingFileResult read = OpenDrawingFile(path, *d);
    if (!read) {
        // Exchange files keep the one-line message; drawing files say what and where.
        if (why && read.format != TJwwFormat::None) *why = read.error;
        return nullptr;
    }
    if (!GraAttr) GraAttr = TgraAttribute::CreateConfigured();

    // The text-variable context as the window fills it after reading.
    VarFileName = d->ZumenFile;
    VarTimeText = u"0:00";
    VarM1Text = u"%m1";
    VarM2Text = u"%m2";
    VarScale = d->CurLGrp >= 0 && d->CurLGrp < 16 ? d->LGrpScale[d->CurLGrp] : 1.0;
    VarScaleDivisor = 1.0;
    std::optional<platform::DateTime> date;
    if (!d->ZumenFile.empty() && platform::FileExists(d->ZumenFile))
        date = platform::FileModifiedTime(d->ZumenFile);
    if (date) {
        // A packed file date keeps even seconds only.
        date->second -= date->second % 2;
        date->millisecond = 0;
    }
    VarFileDate = date ? *date : platform::LocalNow();
    return d;
}

std::string CannotRead(const std::u16string& path, const std::string& why) {
    std::string line = "error: cannot read " + platform::ToUtf8(path);
    if (!why.empty()) line += ": " + why;
    return line + "\n";
}

void SetSearch(TJGdata& d, std::u16string_view keyword, bool exact, bool draw) {
    d.b_chA = draw;
    d.b_chC = exact;
    d.b_keyw = NormalizeSearchText(keyword);
}

void CountHits(TJGdata& d) {
    NullCanvas none;
    const bool draw = d.b_chA;
    d.b_chA = false;
    d.GLDrawALL_Kevra(none);
    d.b_chA = draw;
}

void DrawFittedView(TJGdata& d, Canvas& c, int width, int height, bool mark) {
    // The extent as at the window's first fit, from values that start at 0.
    ExtMinX = ExtMinY = ExtMaxX = ExtMaxY = 0;
    d.GetMinMaxZahyo();
    FitViewToExtent(width, height);
    DrawViewBackground(c, width, height, TViewGrid{});
    d.GLDrawALL_Kevra(c);
    if (mark) d.GLDrawMarking2(c, 10 / ViewScale);
}

std::string ReportText(const TJGdata& d) {
    std::string text;
    for (const std::u16string& line : SearchReportLines(d.b_out1, d.b_out2)) {
        text += platform::ToUtf8(line);
        text += '\n';
    }
    return text;
}

}  // namespace kevra::tools
