// The program's entry point: the one main window and its message loop.
#include <windows.h>
// After <windows.h>, which it needs.
#include <commctrl.h>

#include "shell/win32/form1_host.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    // The manifest asks for the version-6 controls; they register with this call.
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof(icc);
    icc.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
    InitCommonControlsEx(&icc);

    // No command line is read: the exchange file and the settings lie beside the program.
    auto host = kevra::CreateMainWindow(instance, u"", showCommand);
    if (!host) return 1;
    host->SetQuitOnDestroy(true);
    return host->RunMessageLoop();
}
