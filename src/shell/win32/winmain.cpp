// The program's entry point: the one main window and its message loop.
#include <windows.h>
// After <windows.h>, which they need.
#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "shell/win32/form1_host.h"

namespace {

// The program's arguments without the program itself, as Windows splits its command line (a path
// with blanks comes in quotes). Explorer passes a file dropped on the program's icon, opened with
// the program or sent to it from "送る" this way; Jw_cad's launcher passes none.
std::vector<std::u16string> CommandLineArguments() {
    std::vector<std::u16string> args;
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return args;
    for (int i = 1; i < argc; ++i) {
        const std::wstring a(argv[i]);
        args.emplace_back(a.begin(), a.end());
    }
    LocalFree(argv);
    return args;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    // The manifest asks for the version-6 controls; they register with this call.
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof(icc);
    icc.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
    InitCommonControlsEx(&icc);

    // The settings lie beside the program; so does the exchange file, unless a file is named.
    auto host = kevra::CreateMainWindow(instance, u"", showCommand, CommandLineArguments());
    if (!host) return 1;
    host->SetQuitOnDestroy(true);
    return host->RunMessageLoop();
}
