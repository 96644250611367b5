// The application manifest inside the built kevra.exe: version-6 controls, DPI-unaware with GDI
// scaling (Windows 10 1703 and later draw its GDI lines and text at the display's resolution
// instead of stretching a bitmap; earlier versions ignore the element).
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
TEST(Manifest, TheProgramAsksForGdiScaling) {
    const std::string path = KEVRA_EXE;
    const std::wstring exe(path.begin(), path.end());
    const std::string manifest = ManifestOf(exe.c_str());
    ASSERT_FALSE(manifest.empty()) << "no manifest in " << path;
    const std::string settings = Element(manifest, "asmv3:windowsSettings");
    ASSERT_FALSE(settings.empty());
    // In the Windows 10 settings namespace of 2017, inside the application's window settings.
    EXPECT_NE(settings.find("<gdiScaling xmlns=\"http://schemas.microsoft.com/SMI/2017/"
                            "WindowsSettings\">true</gdiScaling>"),
              std::string::npos)
        << settings;
    // The layout stays in the Parts' pixels: the program does not scale itself.
    EXPECT_NE(settings.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/"
                            "WindowsSettings\">false</dpiAware>"),
              std::string::npos)
        << settings;
    EXPECT_EQ(settings.find("dpiAwareness"), std::string::npos);
    // The visual styles of the version-6 common controls.
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
              std::string::npos);
}
#endif

}  // namespace
}  // namespace kevra
