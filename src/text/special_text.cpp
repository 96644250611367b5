// Special-text codes and their values.
#include "text/special_text.h"

#include <cmath>
#include <unordered_map>

#include "common/textvars.h"
#include "text/era_date.h"
#include "text/file_names.h"
#include "text/text_units.h"
#include "util/myfunc.h"

namespace kevra {

namespace {

// What a code shows. The prefix character of the code chooses the date (today or the file's) and
// the padding of one-character values.
enum class Kind {
    FileName,        // the drawing file's full name
    Folder,          // the arg-th folder above the file
    FileDateTime,    // file date and time
    FileNameOnly,    // the file name without folders
    Base,            // the file name without folders and extension
    Date,            // date with the month and day padded by a space
    EraDateText,     // era name, era year, month and day
    Year2,           // two-digit year
    EraYear0,        // era year without the era begun in 2019
    EraYear,         // era year, 1 shown as 元
    EraName,         // era name
    EraNameYear,     // era name and era year
    EraNameYearNen,  // era name, era year and 年
    Month,
    Day,
    Weekday,      // the locale's short weekday name
    MonthAbbr,    // JAN ... DEC
    WeekdayAbbr,  // SUN ... SAT
    AmPm,         // AM / PM
    ZenGo,        // 前 / 後
    Hour12,       // 0 to 11
    Hour24,
    Minute,
    Second,
    TimeText,  // VarTimeText
    M1M2,      // VarM1Text, ideographic space, VarM2Text
    M1,
    M2,
    ScaleRatio,   // "1/100"; arg 1: the scale divided by VarScaleDivisor
    ScaleNumber,  // "100"; arg as for ScaleRatio
    BaseHead,     // the first arg characters of the base name
};

struct Code {
    Kind kind;
    int arg;
};

// The longest code ("$GＧＥＥ" and its kin) is five code units.
constexpr std::size_t kLongestCode = 5;

const std::unordered_map<std::u16string, Code>& CodeTable() {
    static const std::unordered_map<std::u16string, Code> table = [] {
        std::unordered_map<std::u16string, Code> t;
        auto add = [&t](std::u16string code, Kind kind, int arg = 0) {
            t.emplace(std::move(code), Code{kind, arg});
        };
        const std::u16string all = u"$&%_=";
        const std::u16string today = u"$&%";
        auto each = [&add](const std::u16string& prefixes, std::u16string_view name, Kind kind) {
            for (char16_t p : prefixes) add(p + std::u16string(name), kind);
        };
        each(today, u"F", Kind::FileName);
        for (char16_t p : today)
            for (int k = 1; k <= 9; ++k)
                add(std::u16string{p, u'F', static_cast<char16_t>(u'0' + k)}, Kind::Folder, k);
        add(u"_F", Kind::FileDateTime);
        add(u"=F", Kind::FileDateTime);
        add(u"%f", Kind::FileNameOnly);
        add(u"$f", Kind::Base);
        add(u"&f", Kind::Base);
        add(u"_f", Kind::Date);
        add(u"=f", Kind::Date, 1);  // padded with zeros
        each(today, u"j", Kind::Date);
        each(today, u"J", Kind::EraDateText);
        each(u"=_", u"j", Kind::Date);
        each(u"=_", u"J", Kind::EraDateText);
        each(all, u"y", Kind::Year2);
        each(all, u"Y", Kind::EraYear0);
        each(all, u"E", Kind::EraYear);
        each(all, u"G", Kind::EraYear);
        each(all, u"GＧ", Kind::EraName);
        each(all, u"GＧＥ", Kind::EraNameYear);
        each(all, u"GＧＥＥ", Kind::EraNameYearNen);
        for (std::u16string_view name : {u"GＧE", u"GGＥ", u"GGE", u"GＧＥE", u"GＧEＥ", u"GＧEE",
                                         u"GGＥＥ", u"GGＥE", u"GGEＥ", u"GGEE"})
            each(all, name, Kind::EraYear);
        each(all, u"m", Kind::Month);
        each(all, u"d", Kind::Day);
        each(all, u"w", Kind::Weekday);
        each(all, u"W", Kind::Weekday);
        each(all, u"ma", Kind::MonthAbbr);
        each(all, u"wa", Kind::WeekdayAbbr);
        each(all, u"n", Kind::AmPm);
        each(all, u"N", Kind::ZenGo);
        each(all, u"h", Kind::Hour12);
        each(all, u"H", Kind::Hour24);
        each(all, u"M", Kind::Minute);
        each(all, u"S", Kind::Second);
        each(all, u"T", Kind::TimeText);
        add(u"%mm", Kind::M1M2);
        add(u"%m1", Kind::M1);
        add(u"%m2", Kind::M2);
        add(u"%SS", Kind::ScaleRatio, 0);
        add(u"%SP", Kind::ScaleRatio, 1);
        add(u"%ss", Kind::ScaleNumber, 0);
        add(u"%sp", Kind::ScaleNumber, 1);
        for (int n = 1; n <= 15; ++n)
            add(std::u16string{u'%', u'f',
                               static_cast<char16_t>(n < 10 ? u'0' + n : u'a' + n - 10)},
                Kind::BaseHead, n);
        return t;
    }();
    return table;
}

bool UsesFileDate(char16_t prefix) {
    return prefix == u'_' || prefix == u'=';
}

// Padding of a one-character number (rule A): "$" none, "&" and "_" a space before, "%" and "="
// a zero before.
std::u16string PadA(char16_t prefix, std::u16string v) {
    if (v.size() != 1 || prefix == u'$') return v;
    return (prefix == u'&' || prefix == u'_' ? u" " : u"0") + v;
}

// Padding of a one-character era year (rule B): as rule A, but "$" puts a space after.
std::u16string PadB(char16_t prefix, std::u16string v) {
    if (v.size() == 1 && prefix == u'$') return v + u" ";
    return PadA(prefix == u'$' ? u'&' : prefix, std::move(v));
}

std::u16string SpacePad(int v) {
    return PadA(u'&', IntToText(v));
}
std::u16string ZeroPad(int v) {
    return PadA(u'%', IntToText(v));
}

std::u16string Year4(int y) {
    std::u16string t = IntToText(y);
    if (y >= 0)
        while (t.size() < 4) t.insert(t.begin(), u'0');
    return t;
}

// Era year of the era codes: 元 for the first year, never padded.
std::u16string EraYearText(char16_t prefix, const std::u16string& year) {
    if (year == u"1") return u"元";
    return PadB(prefix, year);
}

// Day of the week, 0 = Sunday, from the calendar date; the platform's field serves only for a
// date that is no calendar date.
int DayOfWeek(const platform::DateTime& d) {
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return ((d.dayOfWeek % 7) + 7) % 7;
    // Days from 1970-01-01 in the proleptic Gregorian calendar.
    const int64_t y = int64_t{d.year} - (d.month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (d.month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + d.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t days = era * 146097 + doe - 719468;
    return static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
}

std::u16string DateText(const platform::DateTime& d, const platform::LocaleFormat& loc,
                        bool zeros) {
    auto pad = zeros ? ZeroPad : SpacePad;
    return Year4(d.year) + loc.dateSeparator + pad(d.month) + loc.dateSeparator + pad(d.day);
}

std::u16string EraDateTextOf(const platform::DateTime& d) {
    const TEraDate era = EraDate(d);
    return era.Name + (era.Year == u"1" ? u"元" : era.Year) + u"年" + SpacePad(d.month) + u"月" +
           SpacePad(d.day) + u"日";
}

std::u16string BaseName(const TTextVars& vars) {
    return ChangeExtOf(FileNameOf(vars.VarFileName), u"");
}

// Scale texts. Returns false when the scale gives no number (zero, infinite or NaN), in which
// case the code stays as written.
bool ScaleText(const TTextVars& vars, bool ratio, bool divided, std::u16string& out) {
    const double v = divided ? vars.VarScale / vars.VarScaleDivisor : vars.VarScale;
    if (!std::isfinite(v)) return false;
    if (v >= 1) {
        out = ratio ? u"1/" + RealToText(v) : RealToText(v);
        return true;
    }
    const double r = divided ? vars.VarScaleDivisor / vars.VarScale : 1 / vars.VarScale;
    const double q = std::trunc(r * 10 + 0.5) / 10;
    if (!std::isfinite(q)) return false;
    out = ratio ? RealToText(q) + u"/1" : RealToText(q);
    return true;
}

// The value of a code, or false when it keeps its text.
bool ValueOf(const TTextVars& vars, const Code& code, char16_t prefix, std::u16string& out) {
    static constexpr const char16_t* kMonths[12] = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                                    u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};
    static constexpr const char16_t* kDays[7] = {u"SUN", u"MON", u"TUE", u"WED",
                                                 u"THU", u"FRI", u"SAT"};
    static constexpr const char16_t* kDayNames[7] = {u"日", u"月", u"火", u"水",
                                                     u"木", u"金", u"土"};
    switch (code.kind) {
        case Kind::FileName:
            out = vars.VarFileName;
            return true;
        case Kind::Folder: {
            std::vector<std::u16string> slots(81);
            const int last = SplitPath(vars.VarFileName, slots);
            const int k = last - code.arg;
            out = slots[k < 0 ? 0 : k];
            return true;
        }
        case Kind::FileNameOnly:
            out = FileNameOf(vars.VarFileName);
            return true;
        case Kind::Base:
            out = BaseName(vars);
            return true;
        case Kind::BaseHead: {
            const std::u16string base = BaseName(vars);
            std::size_t end = 0;
            for (int n = 0; n < code.arg && end < base.size(); ++n) end += CharUnitsAt(base, end);
            out = base.substr(0, end);
            return true;
        }
        case Kind::TimeText:
            out = vars.VarTimeText;
            return true;
        case Kind::M1M2:
            out = vars.VarM1Text + u"\u3000" + vars.VarM2Text;
            return true;
        case Kind::M1:
            out = vars.VarM1Text;
            return true;
        case Kind::M2:
            out = vars.VarM2Text;
            return true;
        case Kind::ScaleRatio:
            return ScaleText(vars, true, code.arg != 0, out);
        case Kind::ScaleNumber:
            return ScaleText(vars, false, code.arg != 0, out);
        default:
            break;
    }

    // The rest show a date: today's, read afresh, or the drawing file's.
    const platform::DateTime d = UsesFileDate(prefix) ? vars.VarFileDate : platform::LocalNow();
    const platform::LocaleFormat loc = platform::UserLocaleFormat();
    switch (code.kind) {
        case Kind::FileDateTime: {
            const bool zeros = prefix == u'=';
            out = DateText(d, loc, zeros) + u' ' + ZeroPad(d.hour) + loc.timeSeparator +
                  ZeroPad(d.minute) + loc.timeSeparator + ZeroPad(d.second);
            return true;
        }
        case Kind::Date:
            out = DateText(d, loc, code.arg != 0);
            return true;
        case Kind::EraDateText:
            out = EraDateTextOf(d);
            return true;
        case Kind::Year2:
            out = PadA(prefix, IntToText(((d.year % 100) + 100) % 100));
            return true;
        case Kind::EraYear0:
            out = PadB(prefix, EraDate(d).Year0);
            return true;
        case Kind::EraYear:
            out = EraYearText(prefix, EraDate(d).Year);
            return true;
        case Kind::EraName:
            out = EraDate(d).Name;
            return true;
        case Kind::EraNameYear:
        case Kind::EraNameYearNen: {
            const TEraDate era = EraDate(d);
            out = era.Name + EraYearText(prefix, era.Year);
            if (code.kind == Kind::EraNameYearNen) out += u"年";
            return true;
        }
        case Kind::Month:
            out = PadA(prefix, IntToText(d.month));
            return true;
        case Kind::Day:
            out = PadA(prefix, IntToText(d.day));
            return true;
        case Kind::Weekday:
            out = loc.shortDayNames[DayOfWeek(d)];
            return true;
        case Kind::MonthAbbr:
            out = d.month >= 1 && d.month <= 12 ? kMonths[d.month - 1] : u"";
            return true;
        case Kind::WeekdayAbbr: {
            out = loc.shortDayNames[DayOfWeek(d)];
            for (int i = 0; i < 7; ++i) {
                if (out == kDayNames[i]) {
                    out = kDays[i];
                    break;
                }
            }
            return true;
        }
        case Kind::AmPm:
            out = d.hour < 12 ? u"AM" : u"PM";
            return true;
        case Kind::ZenGo:
            out = d.hour < 12 ? u"前" : u"後";
            return true;
        case Kind::Hour12:
            out = PadA(prefix, IntToText(((d.hour % 12) + 12) % 12));
            return true;
        case Kind::Hour24:
            out = PadA(prefix, IntToText(d.hour));
            return true;
        case Kind::Minute:
            out = PadA(prefix, IntToText(d.minute));
            return true;
        case Kind::Second:
            out = PadA(prefix, IntToText(d.second));
            return true;
        default:
            return false;
    }
}

// Characters (a surrogate pair counting one) from index `from`, counting no further than `limit`.
int CharsFrom(std::u16string_view s, std::size_t from, int limit) {
    int n = 0;
    for (std::size_t i = from; i < s.size() && n < limit; i += CharUnitsAt(s, i)) ++n;
    return n;
}

bool IsSpreadCode(std::u16string_view s) {
    if (s.size() < 2 || (s[1] != u'J' && s[1] != u'j')) return false;
    return s[0] == u'$' || s[0] == u'&' || s[0] == u'%' || s[0] == u'=' || s[0] == u'_';
}

}  // namespace

bool ExpandSpecialText(const TTextVars& vars, std::u16string& s, double w, double& sp) {
    // A date code may carry 1 to 6 more characters; when they read as 1 to 9 they give the
    // number of half-width cells to spread over the date's gaps.
    int spread = 0;
    if (IsSpreadCode(s) && s.size() >= 3 && CharsFrom(s, 2, 7) <= 6) {
        const int k = TextToInt(std::u16string_view(s).substr(2));
        if (k >= 1 && k <= 9) spread = k;
        s.resize(2);
    }

    if (s.size() <= kLongestCode) {
        const auto& table = CodeTable();
        const auto it = table.find(s);
        if (it != table.end()) {
            std::u16string value;
            if (!ValueOf(vars, it->second, s[0], value)) return true;
            s = std::move(value);
            if (spread > 0) {
                const int gaps = TextGapUnits(s);
                if (gaps > 0) sp = (TextSpan(s, 0, sp) + (w + sp) / 2 * spread) / gaps * 2;
            }
            return true;
        }
    }

    // "&fs" and a number: a word of the base name (1 to 9) or the whole base name (10 to 99999).
    if (s.size() >= 3 && s[0] == u'&' && s[1] == u'f' && s[2] == u's') {
        const int n = TextToInt(std::u16string_view(s).substr(3));
        if (n >= 1 && n <= 9)
            s = WordAt(BaseName(vars), n);
        else if (n >= 10 && n <= 99999)
            s = BaseName(vars);
        return true;
    }

    // User variables: none is defined, so they show as written, but never as escapes.
    return s.size() >= 2 && s[0] == u'%' && s[1] == u'%';
}

}  // namespace kevra
