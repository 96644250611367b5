// Replacing texts inside a drawing or part file held in memory, losslessly: every byte outside the
// changed text records stays as it was; a changed record differs only in its string field (length
// prefix and bytes) and in its end point, which follows the new string as the stored one followed
// the old.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kevra {

// One keyword and what replaces it, both as the user typed them.
struct TReplaceRule {
    std::u16string keyword;
    std::u16string replacement;
};

struct TReplaceOptions {
    // Applied in order, each to the result of the ones before.
    std::vector<TReplaceRule> rules;
    // Neither: every non-overlapping occurrence of a keyword in a text, found as the search finds
    // it (normalised), is replaced left to right, the original characters it covers giving way to
    // the replacement exactly as typed. With exact or wildcard (the search's own flags), a text
    // that matches is replaced whole.
    bool exact = false;
    bool wildcard = false;
};

// Where a text lives in the file.
struct TReplaceWhere {
    // Empty: the main entity list. Otherwise the name of the block definition that holds the text
    // (changed once, there), and how many times the expanded drawing shows it (insertions, nested
    // ones multiplied out).
    std::u16string block;
    long long insertions = 0;
    // The text's index among the texts of its list (the main list as the search counts it, or the
    // definition's own texts), from 0.
    int index = 0;
};

struct TReplaceChange {
    TReplaceWhere where;
    std::u16string before;   // the string as stored
    std::u16string after;    // the string as written
    std::vector<int> rules;  // indices of the rules that changed it, in order applied
};

// A text that matched but is left as it is.
struct TReplaceSkip {
    TReplaceWhere where;
    std::u16string text;
    bool dimension = false;
    std::string reason;  // English, one line
};

struct TReplacePlan {
    // The file cannot be edited safely (not a drawing or part file, a record the reader refuses,
    // a replacement that the file's string encoding cannot hold, naming the character, ...):
    // nothing may be written. reason is English, one line.
    bool refused = false;
    std::string reason;
    std::vector<TReplaceChange> changes;
    std::vector<TReplaceSkip> skipped;
    // The new file: empty when refused or when nothing changes (a text replaced by itself is no
    // change).
    std::string bytes;
};

// The replacements that options make in the file `file` (its whole bytes).
TReplacePlan PlanJwwReplace(std::string_view file, const TReplaceOptions& options);

// Reads both files and compares them field by field: the same except the changed texts' strings
// and end points, each changed text as the plan says. Empty when they agree; otherwise what
// differs (English, one line).
std::string VerifyJwwReplace(std::string_view original, std::string_view replaced,
                             const TReplacePlan& plan);

// The stored length of a text line (start to end point) from its string s of n half-width units
// and c characters, character width w and spacing sp (paper millimetres), as Jw_cad's files show
// it: rule 0 n·w/2 + (n − l)·sp/2, each character followed by spacing in proportion to its width
// but the last (l its units: 1 half-width, 2 otherwise); rule 1 n·w/2 + (c − 1)·sp; rule 2
// n·(w + sp)/2 − sp. All three agree on a text of full-width characters alone; rules 0 and 2 on
// one that ends in a full-width character. 0 for no characters.
inline constexpr int kJwwLengthRules = 3;
double JwwTextLineLength(std::u16string_view s, double w, double sp, int rule);
// Which rule a stored end vector (dx, dy) follows for the string s, within a millionth of a
// millimetre: the first of 0, 1 and 2 that does; kJwwEndAtStart when the end is the start itself;
// kJwwNoRule when none does (proportional spacing, a string changed by other means). A
// replacement moves the end point by the rule the old string followed, scaling the stored vector
// by the ratio of its lengths (rule 0's when none; a zero vector stays zero).
inline constexpr int kJwwEndAtStart = 3;
inline constexpr int kJwwNoRule = 4;
int JwwTextLineRule(std::u16string_view s, double w, double sp, double dx, double dy);

}  // namespace kevra
