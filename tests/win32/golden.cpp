// Golden-image comparison with tolerance, diff pictures and the update switch.
#include "golden.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "shell/win32/png_writer.h"

namespace kevra::testing {

namespace {

using platform::FromUtf8;
using platform::ToUtf8;

// Only the exact text "1" turns updating on; an unset variable or a value such as "true" leaves
// the comparison in force.
bool UpdateRequested() {
    const char* v = std::getenv("KEVRA_UPDATE_GOLDEN");
    return v && std::strcmp(v, "1") == 0;
}

// A path as a person finds it: the full Windows path and, under Wine, the host's path too.
std::string Shown(const std::u16string& path) {
    std::wstring w(path.begin(), path.end());
    wchar_t full[MAX_PATH * 4];
    const DWORD n = GetFullPathNameW(w.c_str(), MAX_PATH * 4, full, nullptr);
    // On success the result is the length without the terminator. Zero means failure and a value
    // of at least the buffer size means it did not fit; in both cases the path stays as it was
    // given.
    if (n > 0 && n < MAX_PATH * 4) w.assign(full, n);
    std::string shown = ToUtf8(std::u16string(w.begin(), w.end()));
    using UnixName = char*(__cdecl*)(const wchar_t*);
    // The function is looked up at run time because only Wine's kernel32 exports it. On real
    // Windows the lookup gives null and the Windows path is shown alone.
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    auto unixName = kernel ? reinterpret_cast<UnixName>(reinterpret_cast<void*>(
                                 GetProcAddress(kernel, "wine_get_unix_file_name")))
                           : nullptr;
    if (unixName) {
        if (char* u = unixName(w.c_str())) {
            shown += std::string(" (") + u + ")";
            // The name was allocated on the process heap and belongs to the caller, so it is freed
            // once its text has been copied into the result.
            HeapFree(GetProcessHeap(), 0, u);
        }
    }
    return shown;
}

// Takes the largest difference of the three low bytes, not their sum, and ignores the top byte:
// 0x102030 against 0x122930 gives 0, 9 and 2, so 9.
int ChannelDiff(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // Both bytes become int before the subtraction, since an unsigned difference would wrap
        // instead of going negative.
        const int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        worst = std::max(worst, d);
    }
    return worst;
}

// Creates a folder and any missing parents; fails harmlessly on those that exist.
void CreateFolders(std::wstring folder) {
    // Starting at 1 keeps a leading separator from producing an empty prefix. "a/b" creates "a",
    // then "a/b".
    for (std::size_t i = 1; i <= folder.size(); ++i) {
        if (i == folder.size() || folder[i] == L'/' || folder[i] == L'\\') {
            CreateDirectoryW(folder.substr(0, i).c_str(), nullptr);
        }
    }
}

bool WriteSurface(const std::u16string& path, const DibSection& s) {
    return WritePng(path, s.Width(), s.Height(), s.Pixels(), s.Width());
}

}  // namespace

std::u16string GoldenOutputFolder() {
    const char* env = std::getenv("KEVRA_GOLDEN_OUT");
    // An empty variable counts as unset. The folder is created on each call, so even a comparison
    // that passes leaves it behind.
    std::u16string folder = env && *env ? FromUtf8(env) : u"golden-out";
    CreateFolders(std::wstring(folder.begin(), folder.end()));
    if (folder.back() != u'\\' && folder.back() != u'/') folder += u'\\';
    return folder;
}

::testing::AssertionResult MatchesPng(const DibSection& surface, const std::u16string& pngPath,
                                      std::string_view name, GoldenTolerance tolerance) {
    const std::u16string base = GoldenOutputFolder() + FromUtf8(name);
    const std::u16string actualPath = base + u".actual.png";
    const std::u16string diffPath = base + u".diff.png";

    PngImage golden;
    if (!ReadPng(pngPath, golden)) {
        WriteSurface(actualPath, surface);
        return ::testing::AssertionFailure()
               << "no golden picture " << Shown(pngPath)
               << "; run with KEVRA_UPDATE_GOLDEN=1 to make it. Actual: " << Shown(actualPath);
    }
    // This must come before the pixel loop, which indexes the surface by the golden's pixel count;
    // one index means the same x and y in both only when the sizes agree.
    if (golden.width != surface.Width() || golden.height != surface.Height()) {
        WriteSurface(actualPath, surface);
        return ::testing::AssertionFailure()
               << "golden " << Shown(pngPath) << " is " << golden.width << "x" << golden.height
               << ", the drawing " << surface.Width() << "x" << surface.Height()
               << ". Actual: " << Shown(actualPath);
    }

    const uint32_t* actual = surface.Pixels();
    const std::size_t count = golden.pixels.size();
    std::vector<uint32_t> diff(count);
    int bad = 0, worst = 0;
    int firstX = -1, firstY = -1;
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t want = golden.pixels[i];
        const uint32_t got = actual[i] & 0xFFFFFF;
        const int d = ChannelDiff(want, got);
        worst = std::max(worst, d);
        // The limit is inclusive: a difference equal to the tolerance is only marked amber and not
        // counted.
        if (d > tolerance.channel) {
            if (bad++ == 0) {
                // Pixels run row by row, so with a width of 10 index 23 is x 3, y 2.
                firstX = static_cast<int>(i % golden.width);
                firstY = static_cast<int>(i / golden.width);
            }
            diff[i] = 0xFF0000;  // red: beyond tolerance
        } else if (d > 0) {
            diff[i] = 0xFFC000;  // amber: within tolerance
        } else {
            // The expected picture faded towards white, so the differences stand out.
            uint32_t faded = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t c = (want >> shift) & 0xFF;
                // One quarter of the channel plus three quarters of white: 0 becomes 191 and 255
                // stays 255, so no channel spills into the next.
                faded |= ((c + 3 * 255) / 4) << shift;
            }
            diff[i] = faded;
        }
    }
    // Within the allowance nothing is written, and the diff built so far is dropped.
    if (bad <= tolerance.badPixels) return ::testing::AssertionSuccess();

    WriteSurface(actualPath, surface);
    WritePng(diffPath, golden.width, golden.height, diff.data(), golden.width);
    return ::testing::AssertionFailure()
           << name << ": " << bad << " pixels differ from " << Shown(pngPath) << " (allowed "
           << tolerance.badPixels << " beyond a channel difference of " << tolerance.channel
           << "; largest difference " << worst << ", first at " << firstX << "," << firstY
           << ").\n  actual: " << Shown(actualPath) << "\n  diff:   " << Shown(diffPath);
}

::testing::AssertionResult MatchesGolden(const DibSection& surface, std::string_view name,
                                         GoldenTolerance tolerance) {
    const std::u16string path = FromUtf8(KEVRA_FIXTURES) + u"/golden/" + FromUtf8(name) + u".png";
    // Updating returns before any comparison, so the tolerance plays no part and success means
    // only that the picture was written.
    if (UpdateRequested()) {
        std::wstring folder = std::wstring(path.begin(), path.end());
        // Cuts the file name off. The path always contains "/golden/", so a separator is always
        // found.
        folder.resize(folder.find_last_of(L"/\\"));
        CreateFolders(folder);
        if (!WriteSurface(path, surface)) {
            return ::testing::AssertionFailure() << "could not write " << Shown(path);
        }
        std::printf("golden rewritten: %s\n", Shown(path).c_str());
        return ::testing::AssertionSuccess();
    }
    return MatchesPng(surface, path, name, tolerance);
}

}  // namespace kevra::testing
