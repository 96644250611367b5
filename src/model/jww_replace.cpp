// Replacing texts inside a drawing or part file held in memory: the texts are located by the
// reader, changed by the search's own matching rules, and written back into the file's bytes in
// place, with only their string fields and end points changed; the check reads both files again.
#include "model/jww_replace.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "common/textvars.h"
#include "model/jgdata.h"
#include "model/jww_archive.h"
#include "model/jww_reader.h"
#include "platform/platform.h"
#include "platform/textcodec.h"
#include "text/special_text.h"
#include "text/text_markers.h"
#include "text/text_units.h"
#include "util/myfunc.h"
#include "util/substring.h"
#include "util/wildcard.h"

namespace kevra {

namespace {

// Offsets inside a text record from TJwwTextSpot::recordAt: the start point, the end point and
// the character sizes (after the 32-bit type).
constexpr std::uint64_t kEndAt = 16;
constexpr std::uint64_t kWidthAt = 36;
constexpr std::uint64_t kSpacingAt = 52;
constexpr std::uint64_t kEndBytes = 16;

double F64At(std::string_view b, std::uint64_t at) {
    std::uint64_t v = 0;
    for (int k = 7; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(b[at + k]);
    return std::bit_cast<double>(v);
}

void PutF64(std::string& out, double d) {
    const std::uint64_t v = std::bit_cast<std::uint64_t>(d);
    for (int k = 0; k < 8; ++k) out.push_back(static_cast<char>(v >> (8 * k) & 0xFF));
}

// A string field in the archive's shortest form for its length, in the family of the original:
// a CP932 string stays one (false when a character has no CP932 bytes: *bad its index), a
// UTF-16 string stays UTF-16.
bool StringField(std::u16string_view s, bool wide, std::string& out, std::size_t* bad) {
    out.clear();
    std::string body;
    if (wide) {
        out.push_back('\xFF');
        out.push_back('\xFE');
        out.push_back('\xFF');
        for (char16_t c : s) {
            body.push_back(static_cast<char>(c & 0xFF));
            body.push_back(static_cast<char>(c >> 8));
        }
    } else if (!platform::EncodeCp932(s, body, bad)) {
        return false;
    }
    const std::uint64_t n = wide ? s.size() : body.size();
    auto u16 = [&](unsigned v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8 & 0xFF));
    };
    if (n < 0xFF) {
        out.push_back(static_cast<char>(n));
    } else if (n < jww::kUnicodeMarker) {
        out.push_back('\xFF');
        u16(static_cast<unsigned>(n));
    } else {
        out.push_back('\xFF');
        u16(0xFFFF);
        u16(static_cast<unsigned>(n & 0xFFFF));
        u16(static_cast<unsigned>(n >> 16));
    }
    out += body;
    return true;
}

// The characters of a text (a surrogate pair counts once).
int CharCount(std::u16string_view s) {
    int c = 0;
    for (std::size_t i = 0; i < s.size(); i += CharUnitsAt(s, i)) ++c;
    return c;
}

}  // namespace

double JwwTextLineLength(std::u16string_view s, double w, double sp, int rule) {
    const int c = CharCount(s);
    if (c == 0) return 0;
    const double n = TextWidthUnits(s);
    switch (rule) {
        case 0: {
            // The units of the last character get no spacing after them.
            const double last = IsHalfWidthUnit(s.back()) ? 1 : 2;
            return n * w / 2 + (n - last) * sp / 2;
        }
        case 1:
            return n * w / 2 + (c - 1) * sp;
        default:
            return n * (w + sp) / 2 - sp;
    }
}

int JwwTextLineRule(std::u16string_view s, double w, double sp, double dx, double dy) {
    if (dx == 0 && dy == 0) return kJwwEndAtStart;
    const double len = std::hypot(dx, dy);
    for (int rule = 0; rule < kJwwLengthRules; ++rule) {
        const double want = std::fabs(JwwTextLineLength(s, w, sp, rule));
        if (std::fabs(len - want) <= 1e-6 + 1e-9 * want) return rule;
    }
    return kJwwNoRule;
}

namespace {

// The new end vector of a text whose string becomes `after`: the stored vector scaled as the
// length of the rule it follows changes; a zero vector stays zero; without a rule, the ratio of
// the first rule's lengths. False when the stored vector stays (the same length, or no ratio to be
// had).
bool NewEnd(std::u16string_view before, std::u16string_view after, double w, double sp, double& dx,
            double& dy) {
    const int rule = JwwTextLineRule(before, w, sp, dx, dy);
    if (rule == kJwwEndAtStart) return false;
    const int use = rule == kJwwNoRule ? 0 : rule;
    const double was = JwwTextLineLength(before, w, sp, use);
    const double now = JwwTextLineLength(after, w, sp, use);
    if (was == now || was == 0) return false;
    const double ratio = now / was;
    const double nx = dx * ratio, ny = dy * ratio;
    if (!std::isfinite(ratio) || !std::isfinite(nx) || !std::isfinite(ny)) return false;
    dx = nx;
    dy = ny;
    return true;
}

// The bytes of a changed text's end point (two doubles): the stored ones, or moved for its new
// string.
std::string EndField(std::string_view file, const TJwwTextSpot& spot, std::u16string_view before,
                     std::u16string_view after) {
    const double x = F64At(file, spot.recordAt), y = F64At(file, spot.recordAt + 8);
    double dx = F64At(file, spot.recordAt + kEndAt) - x;
    double dy = F64At(file, spot.recordAt + kEndAt + 8) - y;
    if (!NewEnd(before, after, F64At(file, spot.recordAt + kWidthAt),
                F64At(file, spot.recordAt + kSpacingAt), dx, dy))
        return std::string(file.substr(spot.recordAt + kEndAt, kEndBytes));
    std::string end;
    PutF64(end, x + dx);
    PutF64(end, y + dy);
    return end;
}

// Units of a text that the text engine reads as codes, not characters: the spacing markers at its
// end, a caret escape (the caret and up to three units it governs: "^w" takes two characters), or
// the whole text when it is a special-text code. [from, to) each.
struct TRange {
    std::size_t from, to;
};
std::vector<TRange> CodeRanges(std::u16string_view s) {
    std::vector<TRange> out;
    std::u16string shown(s);
    double w = 1, sp = 0;
    ApplyTextMarkers(shown, TextWidthUnits(s), w, sp);
    const std::size_t kept = std::min(shown.size(), s.size());
    if (kept < s.size()) out.push_back({kept, s.size()});
    std::u16string code(s.substr(0, kept));
    const TTextVars vars;
    if (ExpandSpecialText(vars, code, w, sp)) return {{0, s.size()}};
    for (std::size_t i = 0; i < kept; ++i)
        if (s[i] == u'^') out.push_back({i, std::min(i + 4, kept)});
    return out;
}

bool Overlaps(const std::vector<TRange>& codes, std::size_t from, std::size_t to) {
    for (const TRange& r : codes)
        if (from < r.to && r.from < to) return true;
    return false;
}

// What one rule does to a text.
enum class TOutcome {
    Same,     // no match
    Changed,  // `text` holds the result (which may equal what it was)
    Code,     // a match covers a special-text code or escape: the text is left as it is
};

struct TRuleForm {
    std::u16string keyword;  // normalised
    TWildcard wild;
    bool isWild = false;
};

TOutcome ApplyRule(std::u16string& text, const TReplaceRule& rule, const TRuleForm& form,
                   const TReplaceOptions& o) {
    std::u16string norm;
    if (o.exact || form.isWild) {
        NormalizeSearchTextInto(text, norm);
        if (!SearchTextMatches(norm, form.keyword, o.exact, form.isWild ? &form.wild : nullptr))
            return TOutcome::Same;
        if (!CodeRanges(text).empty()) return TOutcome::Code;
        text = rule.replacement;
        return TOutcome::Changed;
    }
    if (form.keyword.empty()) return TOutcome::Same;
    TNormalizedMap map;
    NormalizeSearchTextMapped(text, norm, map);
    std::u16string out;
    std::size_t copied = 0, k = 0;
    bool any = false;
    std::vector<TRange> codes;
    for (;;) {
        const std::size_t at = FindUnits(std::u16string_view(norm).substr(k), form.keyword);
        if (at == std::u16string_view::npos) break;
        const std::size_t from = map[k + at].from;
        const std::size_t to = map[k + at + form.keyword.size() - 1].to;
        if (!any) codes = CodeRanges(text);
        any = true;
        if (Overlaps(codes, from, to)) return TOutcome::Code;
        out.append(text, copied, from - copied);
        out += rule.replacement;
        copied = to;
        k += at + form.keyword.size();
    }
    if (!any) return TOutcome::Same;
    out.append(text, copied);
    text = std::move(out);
    return TOutcome::Changed;
}

std::string Utf8(std::u16string_view s) {
    return platform::ToUtf8(s);
}

std::string CodePoint(std::u16string_view s, std::size_t i) {
    char32_t c = s[i];
    if (CharUnitsAt(s, i) == 2) c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
    return hex;
}

// Times each definition is shown in the expanded drawing: its insertions in the entity list and,
// multiplied out, in the definitions shown. Insertions into a definition from itself or from a
// definition it inserts (cycles, which the reader leaves out) add nothing. Saturates at LLONG_MAX.
std::vector<long long> ShownCounts(const TJwwLocator& loc) {
    const std::size_t n = loc.defs.size();
    std::unordered_map<std::uint32_t, std::size_t> byNumber;
    for (std::size_t k = 0; k < n; ++k) byNumber.emplace(loc.defs[k].number, k);
    std::vector<long long> shown(n, 0);
    std::vector<int> parents(n, 0);
    auto add = [](long long a, long long b) {
        long long s;
        return __builtin_add_overflow(a, b, &s) ? LLONG_MAX : s;
    };
    for (std::uint32_t number : loc.inserts)
        if (auto f = byNumber.find(number); f != byNumber.end())
            shown[f->second] = add(shown[f->second], 1);
    for (const TJwwLocatedDef& def : loc.defs)
        for (std::uint32_t number : def.inserts)
            if (auto f = byNumber.find(number); f != byNumber.end()) ++parents[f->second];
    // Definitions in the order of a topological sort: each once all that insert it are counted.
    std::vector<std::size_t> ready;
    for (std::size_t k = 0; k < n; ++k)
        if (parents[k] == 0) ready.push_back(k);
    while (!ready.empty()) {
        const std::size_t k = ready.back();
        ready.pop_back();
        for (std::uint32_t number : loc.defs[k].inserts) {
            const auto f = byNumber.find(number);
            if (f == byNumber.end()) continue;
            shown[f->second] = add(shown[f->second], shown[k]);
            if (--parents[f->second] == 0) ready.push_back(f->second);
        }
    }
    return shown;
}

// Where each located text lives, as the plan names it: its list (the entity list or a
// definition's own texts) and its index there, texts and dimensions counted apart.
std::vector<TReplaceWhere> Wheres(const TJwwLocator& loc) {
    const std::vector<long long> shown = ShownCounts(loc);
    std::vector<TReplaceWhere> out(loc.texts.size());
    std::vector<int> next(2 * (loc.defs.size() + 1), 0);
    for (std::size_t k = 0; k < loc.texts.size(); ++k) {
        const TJwwTextSpot& s = loc.texts[k];
        TReplaceWhere& w = out[k];
        if (s.definition >= 0) {
            const auto d = static_cast<std::size_t>(s.definition);
            w.block = loc.defs[d].name;
            w.insertions = shown[d];
        }
        w.index = next[2 * static_cast<std::size_t>(s.definition + 1) + (s.dimension ? 1 : 0)]++;
    }
    return out;
}

TReplacePlan Refused(std::string reason) {
    TReplacePlan p;
    p.refused = true;
    p.reason = std::move(reason);
    return p;
}

// Reads a file with its locator; with expand false no block is expanded (the plan needs the
// records alone, and a file whose blocks multiply would take long to expand).
TJwwReadResult ReadLocated(std::string_view file, TJGdata& d, TJwwLocator& loc,
                           bool expand = true) {
    TJwwLimits limits;
    limits.locator = &loc;
    if (!expand) limits.maxDepth = 0;
    return ReadJwwBytes(file, d, limits);
}

}  // namespace

TReplacePlan PlanJwwReplace(std::string_view file, const TReplaceOptions& options) {
    if (DetectJwwFormat(file.substr(0, 8)) == TJwwFormat::None)
        return Refused("not a drawing or part file");
    TJwwLocator loc;
    TJGdata d;
    const TJwwReadResult r = ReadLocated(file, d, loc, false);
    if (!r.ok) return Refused("the file cannot be read: " + r.error);
    // Without the expansion, insertions of definitions the file does not hold are looked for
    // here: the reader refuses such a file when it expands them.
    {
        std::unordered_map<std::uint32_t, bool> held;
        for (const TJwwLocatedDef& def : loc.defs) held.emplace(def.number, true);
        auto missing = [&](const std::vector<std::uint32_t>& numbers) {
            for (std::uint32_t n : numbers)
                if (!held.count(n)) return std::to_string(n);
            return std::string();
        };
        std::string n = missing(loc.inserts);
        for (std::size_t k = 0; k < loc.defs.size() && n.empty(); ++k)
            n = missing(loc.defs[k].inserts);
        if (!n.empty())
            return Refused("the file cannot be read: a block insertion of definition " + n +
                           ", which the file does not hold");
    }
    if (r.images > 0) {
        return Refused(
            "the file holds embedded images, whose layout is not known: it is not "
            "edited");
    }
    std::vector<TRuleForm> forms(options.rules.size());
    for (std::size_t k = 0; k < forms.size(); ++k) {
        const std::u16string& keyword = options.rules[k].keyword;
        if (options.wildcard) {
            if (WildcardPatternTooLong(keyword))
                return Refused("a wildcard pattern longer than " +
                               std::to_string(kMaxWildcardUnits) + " characters");
            forms[k].wild = TWildcard(keyword);
            forms[k].isWild = true;
        } else {
            forms[k].keyword = NormalizeSearchText(keyword);
        }
    }

    TReplacePlan plan;
    const std::vector<TReplaceWhere> wheres = Wheres(loc);
    struct TEdit {
        std::uint64_t at, size;
        std::string bytes;
    };
    std::vector<TEdit> edits;
    for (std::size_t k = 0; k < loc.texts.size(); ++k) {
        const TJwwTextSpot& spot = loc.texts[k];
        const std::u16string before = JwwLocatedString(file, spot);
        std::u16string text = before;
        std::vector<int> changedBy;
        bool code = false;
        for (std::size_t i = 0; i < options.rules.size() && !code; ++i) {
            std::u16string next = text;
            switch (ApplyRule(next, options.rules[i], forms[i], options)) {
                case TOutcome::Same:
                    break;
                case TOutcome::Code:
                    code = true;
                    break;
                case TOutcome::Changed:
                    if (next != text) changedBy.push_back(static_cast<int>(i));
                    text = std::move(next);
                    break;
            }
        }
        if (spot.dimension) {
            if (code || !changedBy.empty()) {
                plan.skipped.push_back({wheres[k], before, true,
                                        "dimension text: its value follows the dimension's "
                                        "geometry"});
            }
            continue;
        }
        if (code) {
            plan.skipped.push_back(
                {wheres[k], before, false, "a match covers a special-text code or a caret escape"});
            continue;
        }
        if (text == before) continue;

        std::string field;
        std::size_t bad = 0;
        if (!StringField(text, spot.wide, field, &bad)) {
            return Refused(
                "\"" + Utf8(std::u16string_view(text).substr(bad, CharUnitsAt(text, bad))) +
                "\" (" + CodePoint(text, bad) + ") cannot be stored in this file's CP932 strings");
        }
        edits.push_back({spot.recordAt + kEndAt, kEndBytes, EndField(file, spot, before, text)});
        edits.push_back({spot.stringAt, spot.stringEnd - spot.stringAt, std::move(field)});
        plan.changes.push_back({wheres[k], before, text, std::move(changedBy)});
    }
    if (edits.empty()) return plan;
    std::sort(edits.begin(), edits.end(),
              [](const TEdit& a, const TEdit& b) { return a.at < b.at; });
    std::uint64_t copied = 0;
    for (const TEdit& e : edits) {
        plan.bytes.append(file.substr(copied, e.at - copied));
        plan.bytes += e.bytes;
        copied = e.at + e.size;
    }
    plan.bytes.append(file.substr(copied));
    return plan;
}

namespace {

// Bitwise equality of reals: a NaN read from a file equals itself.
bool Same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
bool Same(const TJwwEntAttr& a, const TJwwEntAttr& b) {
    return a.IPNo == b.IPNo && a.LGrp == b.LGrp && a.Lay == b.Lay && a.Col == b.Col &&
           a.Ltp == b.Ltp && a.Wid == b.Wid && a.Attr == b.Attr;
}
bool Same(const TJwwEntLine& a, const TJwwEntLine& b) {
    return Same(a.att, b.att) && a.CrvNo == b.CrvNo && Same(a.x1, b.x1) && Same(a.y1, b.y1) &&
           Same(a.x2, b.x2) && Same(a.y2, b.y2);
}
bool Same(const TJwwEntCircle& a, const TJwwEntCircle& b) {
    return Same(a.att, b.att) && Same(a.cx, b.cx) && Same(a.cy, b.cy) && Same(a.cr, b.cr);
}
bool Same(const TJwwEntArc& a, const TJwwEntArc& b) {
    return Same(a.att, b.att) && Same(a.cx, b.cx) && Same(a.cy, b.cy) && Same(a.cr, b.cr) &&
           Same(a.sa, b.sa) && Same(a.ea, b.ea) && Same(a.he, b.he) && Same(a.ka, b.ka);
}
// Texts alike but for their strings and end points, which are compared apart.
bool SameBut(const TJwwEntText& a, const TJwwEntText& b) {
    return Same(a.att, b.att) && a.no == b.no && a.cc == b.cc && a.cn == b.cn && Same(a.mw, b.mw) &&
           Same(a.mh, b.mh) && Same(a.md, b.md) && Same(a.x1, b.x1) && Same(a.y1, b.y1) &&
           a.fo.view() == b.fo.view();
}
bool Same(const TJwwEntText& a, const TJwwEntText& b) {
    return SameBut(a, b) && Same(a.x2, b.x2) && Same(a.y2, b.y2) && a.st == b.st;
}
bool Same(const TJwwEntPnt& a, const TJwwEntPnt& b) {
    return Same(a.att, b.att) && Same(a.px, b.px) && Same(a.py, b.py);
}
bool Same(const TJwwEntMark& a, const TJwwEntMark& b) {
    return Same(a.att, b.att) && Same(a.px, b.px) && Same(a.py, b.py) && Same(a.bai, b.bai) &&
           Same(a.ang, b.ang) && a.cod == b.cod;
}
bool Same(const TJwwEntDim& a, const TJwwEntDim& b) {
    return Same(a.att, b.att) && Same(a.lin, b.lin) && Same(a.txt, b.txt);
}
bool Same(const TJwwEntBlk& a, const TJwwEntBlk& b) {
    return Same(a.att, b.att) && Same(a.px, b.px) && Same(a.py, b.py) && a.nam == b.nam;
}
bool Same(const TJwwEntSld2& a, const TJwwEntSld2& b) {
    return Same(a.att, b.att) && a.Color == b.Color && Same(a.x1, b.x1) && Same(a.y1, b.y1) &&
           Same(a.x2, b.x2) && Same(a.y2, b.y2);
}
bool Same(const TJwwEntSld3& a, const TJwwEntSld3& b) {
    return Same(a.att, b.att) && a.Color == b.Color && Same(a.x1, b.x1) && Same(a.y1, b.y1) &&
           Same(a.x2, b.x2) && Same(a.y2, b.y2) && Same(a.x3, b.x3) && Same(a.y3, b.y3);
}
bool Same(const TJwwEntSld4& a, const TJwwEntSld4& b) {
    return Same(a.att, b.att) && a.Color == b.Color && Same(a.x1, b.x1) && Same(a.y1, b.y1) &&
           Same(a.x2, b.x2) && Same(a.y2, b.y2) && Same(a.x3, b.x3) && Same(a.y3, b.y3) &&
           Same(a.x4, b.x4) && Same(a.y4, b.y4);
}
bool Same(const TJwwEntSldC& a, const TJwwEntSldC& b) {
    return Same(a.att, b.att) && a.Color == b.Color && Same(a.cx, b.cx) && Same(a.cy, b.cy) &&
           Same(a.cr, b.cr) && Same(a.he, b.he) && Same(a.ka, b.ka) && Same(a.sa, b.sa) &&
           Same(a.da, b.da) && a.fl == b.fl;
}
bool Same(const TJwwEntSldD& a, const TJwwEntSldD& b) {
    return Same(a.att, b.att) && a.Color == b.Color && Same(a.cx, b.cx) && Same(a.cy, b.cy) &&
           Same(a.cr, b.cr) && Same(a.he, b.he) && Same(a.ka, b.ka) && Same(a.sa, b.sa) &&
           Same(a.da, b.da) && Same(a.ri, b.ri);
}

template <class T>
std::string CompareList(const char* what, const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) {
        return std::string("the number of ") + what + " differs (" + std::to_string(a.size()) +
               " and " + std::to_string(b.size()) + ")";
    }
    for (std::size_t k = 0; k < a.size(); ++k)
        if (!Same(a[k], b[k])) return std::string(what) + " " + std::to_string(k) + " differs";
    return {};
}

// The header's tables and every list but the texts.
std::string CompareModels(const TJGdata& a, const TJGdata& b) {
    for (int k = 0; k < 16; ++k) {
        if (a.LGrpStat[k] != b.LGrpStat[k] || a.LGrpName[k] != b.LGrpName[k] ||
            !Same(a.LGrpScale[k], b.LGrpScale[k]))
            return "layer group " + std::to_string(k) + " differs";
    }
    for (int k = 0; k < 256; ++k) {
        if (a.LayStat[k] != b.LayStat[k] || a.LayName[k] != b.LayName[k])
            return "layer " + std::to_string(k) + " differs";
    }
    if (a.CurLGrp != b.CurLGrp || a.CurLay != b.CurLay) return "the current layer differs";
    for (int k = 1; k <= 10; ++k) {
        const TJwwMojisyu &x = a.Mojisyu[k], &y = b.Mojisyu[k];
        if (!Same(x.w, y.w) || !Same(x.h, y.h) || !Same(x.d, y.d) || x.c != y.c)
            return "text type " + std::to_string(k) + " differs";
    }
    if (a.EntNo.size() != b.EntNo.size()) return "the number of entities differs";
    for (std::size_t k = 0; k < a.EntNo.size(); ++k)
        if (a.EntNo[k].yn != b.EntNo[k].yn || a.EntNo[k].no != b.EntNo[k].no)
            return "entity " + std::to_string(k) + " differs in kind or place";
    std::string e;
    if (!(e = CompareList("lines", a.EntLine, b.EntLine)).empty() ||
        !(e = CompareList("circles", a.EntCirc, b.EntCirc)).empty() ||
        !(e = CompareList("arcs", a.EntArc, b.EntArc)).empty() ||
        !(e = CompareList("points", a.EntPnt, b.EntPnt)).empty() ||
        !(e = CompareList("marks", a.EntMark, b.EntMark)).empty() ||
        !(e = CompareList("dimensions", a.EntDim, b.EntDim)).empty() ||
        !(e = CompareList("block insertions", a.EntBlk, b.EntBlk)).empty() ||
        !(e = CompareList("solids", a.EntSld2, b.EntSld2)).empty() ||
        !(e = CompareList("solids", a.EntSld3, b.EntSld3)).empty() ||
        !(e = CompareList("solids", a.EntSld4, b.EntSld4)).empty() ||
        !(e = CompareList("round solids", a.EntSldC, b.EntSldC)).empty() ||
        !(e = CompareList("round solids", a.EntSldE, b.EntSldE)).empty() ||
        !(e = CompareList("rings", a.EntSldO, b.EntSldO)).empty() ||
        !(e = CompareList("rings", a.EntSldG, b.EntSldG)).empty())
        return e;
    return {};
}

std::string Quoted(std::u16string_view s) {
    return "\"" + Utf8(s.substr(0, 40)) + (s.size() > 40 ? "...\"" : "\"");
}

}  // namespace

std::string VerifyJwwReplace(std::string_view original, std::string_view replaced,
                             const TReplacePlan& plan) {
    TJwwLocator la, lb;
    TJGdata a, b;
    const TJwwReadResult ra = ReadLocated(original, a, la);
    if (!ra.ok) return "the original cannot be read: " + ra.error;
    const TJwwReadResult rb = ReadLocated(replaced, b, lb);
    if (!rb.ok) return "the replaced file cannot be read: " + rb.error;
    if (ra.format != rb.format || ra.version != rb.version)
        return "the replaced file's format or version differs";
    if (la.texts.size() != lb.texts.size()) return "the number of text records differs";
    if (la.defs.size() != lb.defs.size() || la.inserts != lb.inserts)
        return "the block definitions or insertions differ";
    for (std::size_t k = 0; k < la.defs.size(); ++k) {
        if (la.defs[k].number != lb.defs[k].number || la.defs[k].name != lb.defs[k].name ||
            la.defs[k].inserts != lb.defs[k].inserts)
            return "block definition " + std::to_string(k) + " differs";
    }

    // Texts record by record: each that differs is the plan's next change, and every change is
    // met. Between the changed records' string fields and end points the bytes are the same.
    const std::vector<TReplaceWhere> wheres = Wheres(la);
    std::size_t next = 0;
    std::uint64_t pa = 0, pb = 0;
    auto sameUpTo = [&](std::uint64_t ea, std::uint64_t eb) {
        const bool same =
            ea - pa == eb - pb && original.substr(pa, ea - pa) == replaced.substr(pb, eb - pb);
        return same;
    };
    for (std::size_t k = 0; k < la.texts.size(); ++k) {
        const TJwwTextSpot &sa = la.texts[k], &sb = lb.texts[k];
        if (sa.dimension != sb.dimension || sa.definition != sb.definition || sa.wide != sb.wide)
            return "text record " + std::to_string(k) + " moved or changed its kind";
        const std::u16string was = JwwLocatedString(original, sa),
                             now = JwwLocatedString(replaced, sb);
        const bool fieldSame = original.substr(sa.stringAt, sa.stringEnd - sa.stringAt) ==
                               replaced.substr(sb.stringAt, sb.stringEnd - sb.stringAt);
        if (fieldSame) continue;
        const TReplaceWhere& w = wheres[k];
        if (next >= plan.changes.size() || plan.changes[next].where.block != w.block ||
            plan.changes[next].where.index != w.index || sa.dimension) {
            return "text " + Quoted(was) + " changed to " + Quoted(now) +
                   ", which the plan does not say";
        }
        const TReplaceChange& c = plan.changes[next++];
        if (c.before != was || c.after != now) {
            return "text " + Quoted(was) + " became " + Quoted(now) + ", not " + Quoted(c.after);
        }
        if (!sameUpTo(sa.recordAt + kEndAt, sb.recordAt + kEndAt))
            return "bytes differ before the changed text " + Quoted(was);
        if (replaced.substr(sb.recordAt + kEndAt, kEndBytes) != EndField(original, sa, was, now))
            return "the end point of the changed text " + Quoted(was) +
                   " is not where its new string puts it";
        pa = sa.recordAt + kEndAt + kEndBytes;
        pb = sb.recordAt + kEndAt + kEndBytes;
        if (!sameUpTo(sa.stringAt, sb.stringAt))
            return "bytes of the changed text " + Quoted(was) +
                   " differ besides its end and string";
        pa = sa.stringEnd;
        pb = sb.stringEnd;
    }
    if (next != plan.changes.size())
        return "the plan's change of " + Quoted(plan.changes[next].before) + " is not in the file";
    if (!sameUpTo(original.size(), replaced.size()))
        return "bytes differ after the last changed text";

    // The drawings: the same but for the texts' strings and end points, which differ only where
    // the string does, and then to a string the plan wrote.
    if (std::string e = CompareModels(a, b); !e.empty()) return e;
    if (a.EntText.size() != b.EntText.size()) return "the number of texts differs";
    for (std::size_t k = 0; k < a.EntText.size(); ++k) {
        const TJwwEntText &x = a.EntText[k], &y = b.EntText[k];
        if (!SameBut(x, y)) return "text " + std::to_string(k) + " differs besides its string";
        if (x.st == y.st) {
            if (!Same(x.x2, y.x2) || !Same(x.y2, y.y2))
                return "the end of the unchanged text " + Quoted(x.st) + " moved";
            continue;
        }
        const bool planned = std::any_of(
            plan.changes.begin(), plan.changes.end(),
            [&](const TReplaceChange& c) { return c.before == x.st && c.after == y.st; });
        if (!planned) return "text " + Quoted(x.st) + " became " + Quoted(y.st) + " unplanned";
    }
    return {};
}

}  // namespace kevra
