// Fuzz target of text replacement in drawing and part files: a mode byte, a keyword and a
// replacement (UTF-8 lines), then the file's bytes. Either the file is refused with a reason, or
// nothing changes and no bytes are given, or the bytes given pass the check that reads both files.
// An empty keyword takes the first two code units of the file's first text, so that most inputs
// change something.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/jgdata.h"
#include "model/jww_reader.h"
#include "model/jww_replace.h"
#include "platform/textcodec.h"

namespace {

// The next line of the input (without its line end), taken off the front.
std::string_view Line(std::string_view& in) {
    const std::size_t end = in.find('\n');
    const std::string_view line = in.substr(0, end);
    in.remove_prefix(end == std::string_view::npos ? in.size() : end + 1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    if (in.empty()) return 0;
    // Mode bits: 1 exact, 2 wildcard, 4 a second rule that undoes the first.
    const unsigned mode = static_cast<unsigned char>(in[0]);
    in.remove_prefix(1);
    kevra::TReplaceRule rule;
    rule.keyword = kevra::platform::DecodeUtf8(Line(in));
    rule.replacement = kevra::platform::DecodeUtf8(Line(in));
    const std::string_view file = in;

    // Files whose blocks expand past a few MB are left out: the check reads the expanded drawing.
    kevra::TJwwLocator loc;
    kevra::TJwwLimits limits;
    limits.maxExpandedBytes = std::uint64_t{2} << 20;
    limits.locator = &loc;
    kevra::TJGdata d;
    const kevra::TJwwReadResult r = kevra::ReadJwwBytes(file, d, limits);
    if (r.ok && (r.overBudget > 0 || r.tooDeep > 0)) return 0;
    if (rule.keyword.empty() && r.ok) {
        for (const kevra::TJwwTextSpot& s : loc.texts) {
            if (s.dimension) continue;
            rule.keyword = kevra::JwwLocatedString(file, s).substr(0, 2);
            break;
        }
    }

    kevra::TReplaceOptions o;
    o.exact = mode & 1;
    o.wildcard = mode & 2;
    o.rules.push_back(rule);
    if (mode & 4) o.rules.push_back({rule.replacement, rule.keyword});
    const kevra::TReplacePlan plan = kevra::PlanJwwReplace(file, o);
    if (plan.refused) {
        if (plan.reason.empty() || !plan.bytes.empty() || !plan.changes.empty()) __builtin_trap();
        return 0;
    }
    if (!r.ok) __builtin_trap();  // a file the reader refuses is refused
    if (plan.changes.empty() != plan.bytes.empty()) __builtin_trap();
    for (const kevra::TReplaceChange& c : plan.changes)
        if (c.before == c.after || c.rules.empty()) __builtin_trap();
    if (plan.bytes.empty()) return 0;
    if (!kevra::VerifyJwwReplace(file, plan.bytes, plan).empty()) __builtin_trap();
    return 0;
}
