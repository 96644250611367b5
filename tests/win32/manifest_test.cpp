// The application manifest inside the built kevra.exe: version-6 controls, per-monitor (v2) DPI
// awareness, which the program's own scaling needs (an unaware program is stretched as a bitmap).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace kevra {
namespace {

// The manifest resource (RT_MANIFEST 1) of an executable, as its bytes; empty when there is none.
std::string ManifestOf(const wchar_t* exe) {
    HMODULE module =
        LoadLibraryExW(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return {};
    std::string text;
    if (HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const DWORD size = SizeofResource(module, res);
        if (HGLOBAL data = LoadResource(module, res)) {
            if (const void* bytes = LockResource(data))
                text.assign(static_cast<const char*>(bytes), size);
        }
    }
    FreeLibrary(module);
    return text;
}

// The text of the first element `name` (with its attributes) up to its closing tag.
std::string Element(const std::string& xml, const std::string& name) {
    const std::size_t open = xml.find("<" + name);
    if (open == std::string::npos) return {};
    const std::size_t close = xml.find("</" + name + ">", open);
    if (close == std::string::npos) return {};
    return xml.substr(open, close + name.size() + 3 - open);
}

#ifdef KEVRA_EXE
TEST(Manifest, TheProgramIsPerMonitorDpiAware) {
    const std::string path = KEVRA_EXE;
    const std::wstring exe(path.begin(), path.end());
    const std::string manifest = ManifestOf(exe.c_str());
    ASSERT_FALSE(manifest.empty()) << "no manifest in " << path;
    const std::string settings = Element(manifest, "asmv3:windowsSettings");
    ASSERT_FALSE(settings.empty());
    // Windows 10 1607 and later read dpiAwareness (v2 first, v1 where v2 is unknown) and then
    // ignore dpiAware, which Windows 7 and 8.1 read ("true/pm": per-monitor on 8.1).
    EXPECT_NE(settings.find("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/"
                            "WindowsSettings\">PerMonitorV2,PerMonitor</dpiAwareness>"),
              std::string::npos)
        << settings;
    EXPECT_NE(settings.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/"
                            "WindowsSettings\">true/pm</dpiAware>"),
              std::string::npos)
        << settings;
    // GDI scaling applies to unaware programs only: it has no place beside the awareness.
    EXPECT_EQ(settings.find("gdiScaling"), std::string::npos);
    // The visual styles of the version-6 common controls.
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
              std::string::npos);
}
#endif

}  // namespace
}  // namespace kevra
