// Loading a drawing, the search pass and the fitted view for kevra-find.
#include "kevra-find/find_view.h"

#include "app/search.h"
#include "app/viewbackground.h"
#include "kevra-find/folder_search.h"
#include "platform/names.h"
#include "platform/platform.h"
#include "util/myfunc.h"

namespace kevra::tools {

std::string CannotRead(const std::u16string& path, const std::string& why) {
    std::string line = "error: cannot read " + DisplayPath(platform::ToFsPath(path));
    // An empty reason leaves out the colon too, so the line ends right after the path.
    if (!why.empty()) line += ": " + why;
    return line + "\n";
}

std::string WhyUnreadable(const std::u16string& path) {
    std::string head, why;
    std::uint64_t size = 0;
    // Tries the file again just for the status and `why`; head and size are dropped. A file that
    // reads now gets the general reason below.
    if (platform::ReadFileHead(path, 0, head, size, why) != platform::ReadStatus::Ok) return why;
    return "not a readable exchange file";
}

TView DrawFittedView(TJGdata& d, Canvas& c, int width, int height, bool mark) {
    TView view;
    // Must come first: the background, the drawing and the marks all use this view.
    view.FitViewToExtent(d.GetMinMaxZahyo(), width, height);
    DrawViewBackground(c, view, width, height, TViewGrid{});
    d.GLDrawALL_Kevra(c, view);
    // Divided by the scale, so 10 at scale 1 becomes 5 at scale 2. Drawn last, over the drawing.
    if (mark) d.GLDrawMarking2(c, view, 10 / view.ViewScale);
    return view;
}

std::string ReportText(const TJGdata& d) {
    // Reads the counts left in d, so the pass must have run before.
    return ReportText(d.b_out1, d.b_out2);
}

std::string ReportText(int texts, int dims) {
    std::string text;
    for (const std::u16string& line : SearchReportLines(texts, dims)) {
        text += platform::ToUtf8(line);
        text += '\n';
    }
    return text;
}

}  // namespace kevra::tools
