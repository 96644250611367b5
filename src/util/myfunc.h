// Shared free routines: text/number conversions, rounding, upper-casing, string and geometry
// helpers, and the search normalisation. Text is UTF-16 code units; indices are 0-based.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kevra {

// --- Conversions ---------------------------------------------------------------------------

// True for "T", "TR", "TRU", "TRUE", "1", "１", "○", "ON", "真", "正" after upper-casing; no
// trimming.
bool TextToBool(std::u16string_view text);
std::u16string BoolToText(bool value);  // "1" / "0"
// Leading blanks, optional sign, decimal digits or hex behind "$", "x", "X", "0x", "0X".
// Anything else, including a trailing blank or a value beyond 32 bits, gives 0.
int TextToInt(std::u16string_view text);
std::u16string IntToText(int value);
// Leading blanks, optional sign, digits with "." and an optional exponent. Any error gives 0.
double TextToReal(std::u16string_view text);
// Shortest general form with up to 15 significant digits and the locale's decimal separator.
std::u16string RealToText(double value);
// Halves away from zero; saturates to the 32-bit range, NaN gives 0.
int RoundHalfAway(double x);
// Simple upper-case mapping that keeps the length (full-width Latin included).
std::u16string UpperText(std::u16string_view text);
char16_t UpperChar(char16_t c);
// A file (not a folder) exists at the path; false for an empty path.
bool FileExistsAt(std::u16string_view path);

// --- Geometry --------------------------------------------------------------------------------

void ExchangeReal(double& a, double& b);
double RotateX(double x, double y, double cx, double cy, double angle);
double RotateY(double x, double y, double cx, double cy, double angle);
// RotateX and RotateY about the origin, with the angle's cosine c and sine s taken beforehand (the
// same operations in the same order, so the same values): for the points of one curve.
inline void RotateAboutOrigin(double x, double y, double c, double s, double& rx, double& ry) {
    rx = 0 + c * (x - 0) - s * (y - 0);
    ry = 0 + s * (x - 0) + c * (y - 0);
}
double AngleOf(double dx, double dy);  // radians in [0, 2π)
double PointDistance(double x1, double y1, double x2, double y2);
bool SameReal(double a, double b);  // |a − b| ≤ 1e-10
bool SamePoint(double x1, double y1, double x2, double y2);

// --- Strings ---------------------------------------------------------------------------------

int TextLength(std::u16string_view text);
std::u16string CharAt(std::u16string_view text, int index);
// Index of the first occurrence of sub in text; −1 when absent or when either is empty.
int FindText(std::u16string_view sub, std::u16string_view text);
std::u16string TextFrom(std::u16string_view text, int index);
std::u16string TextPart(std::u16string_view text, int index, int count);
std::u16string RemoveBlanks(std::u16string_view text);
bool IsHalfWidthChar(std::u16string_view ch);
int SurrogateKind(std::u16string_view ch);                 // 1 lead, 2 trail, 0 other
int SurrogateRoleAt(std::u16string_view text, int index);  // −1 outside, 1 lead, 2 trail, 0 other
// Drawn length of a run: width per full-width character, half for half-width, spacing after each.
double TextSpan(std::u16string_view text, double width, double spacing);
std::u16string ToFullWidth(std::u16string_view text);
// Blanks removed, upper-cased, widened, look-alikes substituted.
std::u16string NormalizeSearchText(std::u16string_view text);
// The same into a buffer the caller reuses (its capacity is kept). `text` must not view `out`.
void NormalizeSearchTextInto(std::u16string_view text, std::u16string& out);
// Where each unit of a normalised text comes from: the units [from, to) of the text (one, or a
// half-width kana, the blanks after it and its voicing mark). Blanks that vanish belong to no unit.
struct TNormalizedUnit {
    std::size_t from, to;
};
using TNormalizedMap = std::vector<TNormalizedUnit>;
// NormalizeSearchTextInto, with map[k] the source of unit k of out.
void NormalizeSearchTextMapped(std::u16string_view text, std::u16string& out, TNormalizedMap& map);

}  // namespace kevra
