// The search normalisation: blanks dropped, upper-cased, half-width forms widened, look-alike
// characters folded, so that keyword and texts compare regardless of these differences.
#include <array>
#include <string>
#include <vector>

#include "util/myfunc.h"
#include "util/textunits.h"

namespace kevra {

namespace {

// Half-width katakana and punctuation U+FF61..U+FF9F, position by position. The last two differ
// from the usual compatibility mapping: the voiced mark becomes the spacing U+309B and the
// semi-voiced mark the degree sign U+00B0.
constexpr std::u16string_view kHalfKana =
    u"｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝﾞﾟ";
constexpr std::u16string_view kFullKana =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホ"
    u"マミムメモヤユヨラリルレロワン゛°";
static_assert(kHalfKana.size() == 63 && kFullKana.size() == 63);

// Base kana followed by a voicing mark, two units per pair, and the composed kana of each pair.
constexpr std::u16string_view kVoicedPairs =
    u"ｳﾞｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ";
constexpr std::u16string_view kVoiced = u"ヴガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ";
static_assert(kVoicedPairs.size() == 2 * kVoiced.size() && kVoiced.size() == 26);

constexpr char16_t kVoicedMark = 0xFF9E;
constexpr char16_t kSemiVoicedMark = 0xFF9F;

// kVoicedOf[base - U+FF61][0 for ﾞ, 1 for ﾟ] is the composed kana, or 0 when the pair is not one.
constexpr auto kVoicedOf = [] {
    std::array<std::array<char16_t, 2>, 63> table{};
    for (std::size_t k = 0; k < kVoiced.size(); ++k) {
        const char16_t base = kVoicedPairs[2 * k];
        const char16_t mark = kVoicedPairs[2 * k + 1];
        table[base - 0xFF61][mark == kSemiVoicedMark ? 1 : 0] = kVoiced[k];
    }
    return table;
}();

// The composed kana of base + mark, or 0.
constexpr char16_t VoicedPair(char16_t base, char16_t mark) {
    if (base < 0xFF61 || base > 0xFF9F) return 0;
    if (mark != kVoicedMark && mark != kSemiVoicedMark) return 0;
    return kVoicedOf[base - 0xFF61][mark == kSemiVoicedMark ? 1 : 0];
}

// Widening of one unit (when it starts no voiced pair).
constexpr char16_t WidenUnit(char16_t c) {
    if (c >= 0x21 && c <= 0x7E) {
        if (c == u'"') return u'”';
        if (c == u'\'') return u'’';
        if (c == u'\\') return u'￥';
        return static_cast<char16_t>(c + 0xFEE0);
    }
    if (c == 0x20) return 0x3000;
    if (c >= 0xFF61 && c <= 0xFF9F) return kFullKana[c - 0xFF61];
    return c;
}

// Look-alike characters folded together after widening. Surrogates are never among them, so a
// pair passes through unchanged.
constexpr char16_t FoldLookAlike(char16_t c) {
    switch (c) {
        case u'×':
            return u'Ｘ';
        case u'ー':
            return u'－';
        case u'´':
        case u'｀':
        case u'‘':
        case u'′':
            return u'’';
        case u'゛':
        case u'“':
        case u'″':
            return u'”';
        default:
            return c;
    }
}

// Upper-case, widen and fold of every unit that starts no voiced pair, in one table (128 KiB,
// built on first use); blanks map to 0, which the caller drops.
const char16_t* SingleUnitTable() {
    static const std::u16string table = [] {
        std::u16string t(0x10000, u'\0');
        for (unsigned c = 0; c <= 0xFFFF; ++c) {
            const char16_t u = static_cast<char16_t>(c);
            t[c] = IsBlankUnit(u) ? 0 : FoldLookAlike(WidenUnit(UpperChar(u)));
        }
        return t;
    }();
    return table.data();
}

}  // namespace

std::u16string ToFullWidth(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    for (std::size_t p = 0; p < n; ++p) {
        if (p + 1 < n) {
            if (const char16_t voiced = VoicedPair(text[p], text[p + 1])) {
                out += voiced;
                ++p;
                continue;
            }
        }
        out += WidenUnit(text[p]);
    }
    return out;
}

namespace {

// One pass over the text doing the four steps of the normalisation at once. Blank removal comes
// before widening, so a voiced pair is formed by a base kana and the next unit that is not a
// blank. Upper-casing comes before widening too, which matters for the few letters whose capital
// is ASCII (U+0131 ı -> I -> Ｉ); no letter upper-cases into or out of the half-width katakana
// (the table generator checks), so the pair test can look at the units as they are. With a map,
// each unit written also records the units of the text it comes from.
template <bool kMap>
void NormalizeWith(std::u16string_view text, std::u16string& out, TNormalizedMap* map) {
    // The result is never longer than the text: every unit gives at most one.
    out.resize(text.size());
    if constexpr (kMap) map->clear();
    const char16_t* const single = SingleUnitTable();
    char16_t* const begin = out.data();
    char16_t* w = begin;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = text[i];
        if (c >= 0xFF61 && c <= 0xFF9F) {
            std::size_t j = i + 1;
            while (j < n && IsBlankUnit(text[j])) ++j;
            if (j < n) {
                if (const char16_t voiced = VoicedPair(c, text[j])) {
                    *w++ = voiced;  // no composed kana is a look-alike
                    if constexpr (kMap) map->push_back({i, j + 1});
                    i = j;
                    continue;
                }
            }
        }
        if (const char16_t m = single[c]) {
            *w++ = m;
            if constexpr (kMap) map->push_back({i, i + 1});
        }
    }
    out.resize(static_cast<std::size_t>(w - begin));
}

}  // namespace

void NormalizeSearchTextInto(std::u16string_view text, std::u16string& out) {
    NormalizeWith<false>(text, out, nullptr);
}

void NormalizeSearchTextMapped(std::u16string_view text, std::u16string& out, TNormalizedMap& map) {
    NormalizeWith<true>(text, out, &map);
}

std::u16string NormalizeSearchText(std::u16string_view text) {
    std::u16string out;
    NormalizeSearchTextInto(text, out);
    return out;
}

}  // namespace kevra
