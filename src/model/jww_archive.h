// The MFC archive conventions of Jw_cad's files, for the reader and the writer: little-endian
// numbers, length-prefixed strings, counts, and the tags that name an object's class.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kevra::jww {

// Tags before an object: a new class follows, a class seen before (| its index), or, with the big
// tag, a 32-bit index (its top bit set for a class). Anything else is an object read before.
inline constexpr std::uint16_t kNullTag = 0x0000;
inline constexpr std::uint16_t kNewClassTag = 0xFFFF;
inline constexpr std::uint16_t kClassTag = 0x8000;
inline constexpr std::uint16_t kBigObjectTag = 0x7FFF;
inline constexpr std::uint32_t kBigClassTag = 0x80000000u;

// Classes and objects share one counter from 1; index 0 is the null object.
inline constexpr std::uint32_t kFirstIndex = 1;

// The classes of entities and block definitions, numbered for the reader's tables.
enum class TClass : std::uint8_t {
    Sen,     // CDataSen: straight line
    Enko,    // CDataEnko: circle, arc, ellipse
    Ten,     // CDataTen: point, or a mark when its line-type byte is 100
    Moji,    // CDataMoji: text
    Sunpou,  // CDataSunpou: dimension
    Solid,   // CDataSolid: solid, curved when its line-type byte is 101 or more
    Block,   // CDataBlock: block insertion
    List,    // CDataList: block definition
};
inline constexpr std::string_view kClassNames[] = {"CDataSen",   "CDataEnko",   "CDataTen",
                                                   "CDataMoji",  "CDataSunpou", "CDataSolid",
                                                   "CDataBlock", "CDataList"};

// The drawing file's magic and the part file's (the latter padded with dots to 200 bytes before
// its version).
inline constexpr std::string_view kDrawingMagic = "JwwData.";
inline constexpr std::string_view kPartMagic = "JwsData.";
inline constexpr std::size_t kPartMagicBytes = 200;

// A string's length forms: one byte below 0xFF; 0xFF then a 16-bit length below 0xFFFE; 0xFF
// 0xFFFF then 32 bits. UTF-16 strings start with 0xFF 0xFFFE and then one of these forms counting
// code units.
inline constexpr std::uint16_t kUnicodeMarker = 0xFFFE;

// Line-type byte values that give a point its mark fields and a solid its curved kind.
inline constexpr int kMarkStyle = 100;
inline constexpr int kSolidCircle = 101;   // filled circle, sector, segment or outer arc
inline constexpr int kSolidRing1 = 105;    // ring, inner edge the outer one scaled
inline constexpr int kSolidRing2 = 106;    // ring, equally wide along both axes
inline constexpr int kSolidOutline = 111;  // circumference only
// Pen number of a solid that carries its own colour (a 32-bit 0x00BBGGRR after its points).
inline constexpr int kOwnColourPen = 10;
// Dimensions carry their auxiliary lines and points from this version.
inline constexpr std::uint32_t kDimExtrasVersion = 420;
// Entities carry a line width from this version.
inline constexpr std::uint32_t kWidthVersion = 351;
// An embedded-image count follows the block definitions from this version (drawing files).
inline constexpr std::uint32_t kImagesVersion = 700;

}  // namespace kevra::jww
