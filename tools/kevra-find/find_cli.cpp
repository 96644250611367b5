// Argument parsing and dispatch of kevra-find.
#include "kevra-find/find_cli.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>

#include "kevra-find/find_commands.h"
#include "kevra-find/find_view.h"
#include "kevra-find/replace_table.h"
#include "platform/names.h"
#include "platform/platform.h"
#include "util/wildcard.h"

namespace kevra::tools {

namespace {

// Turns a list of arguments into one call of the function that does the work, and hands back that
// call's exit status. Parse sorts the arguments into an Options; RunKevraFind then checks them
// step by step: the number of jobs, the length of a wildcard pattern, which options go with which
// mode, and last the operands inside the mode's own case. Replacements leave before that switch
// through RunReplaceMode, which checks every rule before it starts the run. A command line that no
// branch accepts falls through to the end, where the usage text goes to err and the status is 2.
constexpr const char* kUsage =
    "usage: kevra-find --info FILE\n"
    "       kevra-find [-s] [--exact] [--wildcard] [--hits] [--json] FILE KEYWORD\n"
    "       kevra-find [-s] [--exact] [--wildcard] [--hits] [--json] [--jobs N] PATH... KEYWORD\n"
    "       kevra-find --list [-s] [--csv | --json] [--jobs N] PATH...\n"
    "       kevra-find --tally [-s] [--by-file] [--exact] [--wildcard] [--csv | --json] [--jobs "
    "N]\n"
    "                  PATH... [KEYWORD]\n"
    "       kevra-find --index DB [-s] [--jobs N] PATH...\n"
    "       kevra-find --db DB [-s] [--exact] [--wildcard] [--hits] [--json] [--refresh] "
    "[--jobs N]\n"
    "                  KEYWORD\n"
    "       kevra-find --replace NEW [--apply [--backup-dir DIR]] [-s] [--exact] [--wildcard]\n"
    "                  [--jobs N] PATH... KEYWORD\n"
    "       kevra-find --replace-table RULES [--apply [--backup-dir DIR]] [-s] [--exact]\n"
    "                  [--wildcard] [--jobs N] PATH...\n"
    "       kevra-find --undo RUN\n"
    "       kevra-find --render OUT.png --size WxH [--exact] [--wildcard] [--mark] FILE [KEYWORD]\n"
    "       kevra-find --help\n"
    "\n"
    "  --info FILE   read FILE (an exchange, drawing or part file) and print its encoding\n"
    "                or format and version, entity counts, indicated points, layer-group\n"
    "                scales and drawing extent\n"
    "  FILE KEYWORD  search the texts and dimension texts of FILE for KEYWORD and print the\n"
    "                report of the search command (matching texts, matching dimensions)\n"
    "  PATH... KEYWORD  search several files, or folders and the folders below them (their\n"
    "                exchange, drawing and part files, told by their first bytes): one line\n"
    "                per file with a hit, path, matching texts and matching dimensions,\n"
    "                tab-separated, in the order of the paths; then \"files: searched N, with\n"
    "                hits M, unreadable K\". Exit status as grep's: 2 when a file or folder\n"
    "                could not be read or the output could not be written, else 0 when a file\n"
    "                had a hit, 1 when none had; 130 when stopped by Ctrl+C\n"
    "  --list PATH...  one record per text and dimension text of the files found, in\n"
    "                the order of the paths and then of drawing: path, kind (text or\n"
    "                dimension), where (main, or the blocks it lies in, outermost first,\n"
    "                joined by \" > \"), layer group, layer, base point x and y in real size,\n"
    "                height, width, angle (degrees), face, the text as stored, its normalised\n"
    "                form, the text as the view shows it. Exit status as a search's: 0 when\n"
    "                a record was written\n"
    "  --tally PATH... [KEYWORD]  the distinct texts by normalised form, most frequent\n"
    "                first: count, files, the most common stored form, the normalised form,\n"
    "                the first file; with KEYWORD only those it matches. The last operand is\n"
    "                the keyword when it names no file or folder, or with --exact or\n"
    "                --wildcard\n"
    "  --by-file     with --tally, a table per file instead, in the order of the paths:\n"
    "                path, count, the most common stored form, the normalised form\n"
    "  --index DB PATH...  make the text index DB (an SQLite file) of every text and\n"
    "                dimension text of the files found under the paths, or bring it up to\n"
    "                date: only new and changed files are read, files gone are dropped;\n"
    "                then \"index: files N, read M, removed K\". Stopped by Ctrl+C, it keeps\n"
    "                what it read\n"
    "  --db DB KEYWORD  search the paths indexed in DB from the index: the output and exit\n"
    "                status of PATH... KEYWORD on those paths as they were when indexed\n"
    "  --refresh     with --db, bring the index up to date first\n"
    "  --csv         --list and --tally as CSV (RFC 4180, UTF-8 with a byte-order mark,\n"
    "                CR LF, a header row)\n"
    "  --json        one JSON object per line: --list and --tally records; for a search\n"
    "                {\"texts\",\"dimensions\"} (with \"path\" for many files), each hit with\n"
    "                the fields of its --hits line, and {\"searched\",\"with_hits\",\n"
    "                \"unreadable\"} last\n"
    "  -s, --no-messages  no warnings about files and folders that cannot be read, and\n"
    "                no exit status 2 for them\n"
    "  --jobs N      search N files at once (default: one per processor)\n"
    "  --exact       a text matches only when it equals the keyword (after normalising)\n"
    "  --wildcard    KEYWORD is a pattern: * any run of characters, ? one character,\n"
    "                # one digit, [...] one of the characters, [!...] none of them,\n"
    "                ` before any of these takes it literally\n"
    "  --hits        after the report, one line per hit: text or dimension, index, base\n"
    "                point x and y in view units, the string; tab-separated (after the\n"
    "                file's path and a tab when searching several files)\n"
    "  --replace NEW PATH... KEYWORD  replace KEYWORD by NEW in the texts of the drawing and\n"
    "                part files given and found in the folders given (every occurrence as the\n"
    "                search finds it; with --exact or --wildcard a matching text whole).\n"
    "                Without --apply nothing is written: one line per text that would\n"
    "                change, in the order of the paths: path, where (main, or \"block NAME\n"
    "                (×N)\", the block definition changed once and shown N times), index,\n"
    "                the text before, after, the numbers of the rules that changed it;\n"
    "                tab-separated. Then \"replace: files N, texts M, skipped K, refused R\".\n"
    "                On standard error: texts left as they are (dimension texts, ...) as\n"
    "                \"skipped\", path, where, index, text, reason; files that cannot be\n"
    "                changed safely as \"kevra-find: PATH: reason\" (exchange files, damaged\n"
    "                files, a replacement the file's encoding cannot hold). Jw_cad's .BAK\n"
    "                files and the backup folders are never read. Exit status 0 when a text\n"
    "                changes, else 2 after an error (a refused or unreadable file), else 1\n"
    "  --replace-table RULES  the same with the rules of a table, applied in order:\n"
    "                keyword and replacement per line, tab- or comma-separated (CSV quotes),\n"
    "                UTF-8 with or without a byte-order mark or CP932; a first line\n"
    "                keyword,replacement (or search,replace, 検索,置換) is a header. A\n"
    "                broken table is refused whole with its line number (exit status 2).\n"
    "                Adds \"replace: rule N, texts M\", keyword and replacement per rule\n"
    "  --apply       write the changes: close the drawings in Jw_cad first. Each file is\n"
    "                written beside itself, read back and checked, its original kept in the\n"
    "                run's backup folder, then swapped in in one step; a file changed since\n"
    "                it was read, or read-only, is refused and the others go on. The first\n"
    "                line names the run's folder: \"replace: backup in FOLDER\". Ctrl+C stops\n"
    "                after the file in hand\n"
    "  --backup-dir DIR  keep the runs' backups in DIR (default: kevra/backup in the\n"
    "                user's state folder; on Windows Kevra\\backup in local application data)\n"
    "  --undo RUN    put back the files of the run whose folder is RUN, each that is still as\n"
    "                the run left it: \"restored<TAB>PATH\" each, \"as before<TAB>PATH\" for one\n"
    "                that holds its original already, others on standard error with the\n"
    "                reason; then \"undo: restored N, as before K, refused M\". Exit status 0\n"
    "                when none was refused and one was restored, 1 when none needed it, 2\n"
    "                when one was refused or the run cannot be read\n"
    "  --render OUT.png  draw the view of FILE fitted to a W x H view into OUT.png and print\n"
    "                the report (Windows build only)\n"
    "  --size WxH    the view size in pixels for --render, each side 1 to 16384\n"
    "  --mark        with --render, ring the hits as the search does\n"
    "  --            end of options: a file or keyword beginning with \"-\" follows\n"
    "  --help        print this text\n"
    "\n"
    "Paths and texts in the output are escaped, so that each line stays one line and no text\n"
    "reaches the terminal as a command: \\\\ for a backslash (not in Windows paths, where it\n"
    "separates folders), \\n, \\t and \\r, \\xNN for each UTF-8 byte of any other control\n"
    "character and for each byte of a file name that is no UTF-8.\n";

// Largest side of a rendered view, pixels.
constexpr int32_t kMaxSide = 16384;

// None is the plain search, PATH... KEYWORD, and not an error: a command line without a mode
// option is dispatched under it.
enum class Mode { None, Help, Info, Render, List, Tally, Index, Db, Replace, ReplaceTable, Undo };

// What the command line said, before it is known whether it makes sense together. An empty
// optional means the option was absent, which differs from an option given an empty value; Parse
// also uses this to notice a repeat. Once bad is set nothing clears it, and the other fields must
// then not be relied on.
struct Options {
    Mode mode = Mode::None;
    bool exact = false, hits = false, mark = false, wildcard = false;
    bool quiet = false;                         // -s
    bool csv = false, json = false;             // --csv, --json
    bool byFile = false;                        // --by-file
    bool refresh = false;                       // --refresh
    // One field for two options; mode tells which of them filled it.
    std::optional<std::u16string> db;           // --index DB, --db DB
    std::optional<std::u16string> png;          // --render
    std::optional<std::u16string> size;         // --size
    // Kept as typed, so that the error message can quote it when ParseJobs refuses it.
    std::optional<std::u16string> jobs;         // --jobs
    std::optional<std::u16string> replacement;  // --replace NEW
    std::optional<std::u16string> table;        // --replace-table RULES
    std::optional<std::u16string> backupDir;    // --backup-dir
    bool apply = false;                         // --apply
    std::vector<std::u16string> operands;       // arguments that are no option, in order
    bool bad = false;  // an unknown option, a missing value, or a mode given twice
};

// Reads the arguments once, left to right. Only what a single option shows is marked bad here: an
// unknown name, a missing value, a repeated value, a second mode. Parsing goes on after that, so
// the caller must look at bad before it dereferences an optional that a mode implies. Example:
// --db x.db -s door gives mode Db, db "x.db", quiet set and the one operand "door".
Options Parse(const std::vector<std::u16string>& args) {
    Options o;
    auto setMode = [&o](Mode m) {
        // The same mode named again passes here, as in --list --list. For the modes that take a
        // value the repeat is caught by their optional, which is filled already.
        if (o.mode != Mode::None && o.mode != m) o.bad = true;
        o.mode = m;
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::u16string_view arg = args[i];
        // A lone "-" has size 1 and so counts as an operand, as does everything after "--".
        if (!optionsEnded && arg.starts_with(u"-") && arg.size() > 1) {
            // Takes the next argument whatever it looks like: --replace -x makes "-x" the
            // replacement, and --jobs --list makes "--list" the number of jobs, which ParseJobs
            // refuses later. The index is captured by reference and moved on, so the loop does not
            // read the value a second time as an option or operand.
            auto value = [&]() -> std::optional<std::u16string> {
                if (i + 1 >= args.size()) {
                    o.bad = true;
                    return std::nullopt;
                }
                return args[++i];
            };
            // Only the first "--" ends the options; a second one is an operand like any other.
            if (arg == u"--") {
                optionsEnded = true;
            } else if (arg == u"--help" || arg == u"-h") {
                setMode(Mode::Help);
            } else if (arg == u"--info") {
                setMode(Mode::Info);
            } else if (arg == u"--list") {
                setMode(Mode::List);
            } else if (arg == u"--tally") {
                setMode(Mode::Tally);
            } else if (arg == u"--index" || arg == u"--db") {
                setMode(arg == u"--index" ? Mode::Index : Mode::Db);
                // The test has to stand before the assignment, or the first use would look like a
                // repeat. As both options share the field, --index a --db b trips it as well as
                // the mode check.
                if (o.db) o.bad = true;
                o.db = value();
            } else if (arg == u"--refresh") {
                o.refresh = true;
            } else if (arg == u"--by-file") {
                o.byFile = true;
            } else if (arg == u"--csv") {
                o.csv = true;
            } else if (arg == u"--json") {
                o.json = true;
            } else if (arg == u"--exact") {
                o.exact = true;
            } else if (arg == u"--wildcard") {
                o.wildcard = true;
            } else if (arg == u"-s" || arg == u"--no-messages") {
                o.quiet = true;
            } else if (arg == u"--hits") {
                o.hits = true;
            } else if (arg == u"--mark") {
                o.mark = true;
            } else if (arg == u"--render") {
                setMode(Mode::Render);
                if (o.png) o.bad = true;
                o.png = value();
            } else if (arg == u"--replace") {
                setMode(Mode::Replace);
                if (o.replacement) o.bad = true;
                o.replacement = value();
            } else if (arg == u"--replace-table") {
                setMode(Mode::ReplaceTable);
                if (o.table) o.bad = true;
                o.table = value();
            } else if (arg == u"--backup-dir") {
                if (o.backupDir) o.bad = true;
                o.backupDir = value();
            } else if (arg == u"--apply") {
                o.apply = true;
            } else if (arg == u"--undo") {
                // RUN is not taken as a value here: it arrives as an operand and is counted in
                // RunKevraFind.
                setMode(Mode::Undo);
            } else if (arg == u"--jobs") {
                if (o.jobs) o.bad = true;
                o.jobs = value();
            } else if (arg == u"--size") {
                if (o.size) o.bad = true;
                o.size = value();
            } else {
                // Arguments are compared whole, so joined forms such as --jobs=4 end here too.
                o.bad = true;
            }
            continue;
        }
        o.operands.push_back(args[i]);
    }
    return o;
}

// "W" "x" "H" with plain decimal digits, each side 1 .. kMaxSide.
bool ParseSize(std::u16string_view s, int32_t& w, int32_t& h) {
    // Splits at the first x: "480x360" gives "480" and "360". In "4x5x6" the height would be
    // "5x6", whose x fails the digit test. A capital X does not separate.
    const std::size_t x = s.find(u'x');
    if (x == std::u16string_view::npos) return false;
    auto side = [](std::u16string_view d, int32_t& v) {
        // Five digits reach 99999 at most, so v cannot overflow; the range is tested once the
        // number is complete.
        if (d.empty() || d.size() > 5) return false;
        v = 0;
        for (char16_t c : d) {
            if (c < u'0' || c > u'9') return false;
            v = v * 10 + (c - u'0');
        }
        return v >= 1 && v <= kMaxSide;
    };
    // A bad width stops before the height is read. On false, w and h may hold part of a number or
    // be unchanged, so they are usable only after true.
    return side(s.substr(0, x), w) && side(s.substr(x + 1), h);
}

// Most threads --jobs takes.
constexpr int kMaxJobs = 1024;

// --jobs N: plain decimal digits, 1 .. kMaxJobs; 0 when it is anything else.
int ParseJobs(std::u16string_view s) {
    // Four digits are enough for kMaxJobs and keep v at 9999 or below. Leading zeros count as
    // digits: "0008" is 8, "00008" is refused.
    if (s.empty() || s.size() > 4) return 0;
    int v = 0;
    for (char16_t c : s) {
        if (c < u'0' || c > u'9') return 0;
        v = v * 10 + (c - u'0');
    }
    // A typed "0" comes out as 0 and is thereby refused without a test of its own.
    return v <= kMaxJobs ? v : 0;
}

// A path named on the command line that names something (a file, a folder, a link).
bool Exists(const std::u16string& path) {
    // With an error_code a file system failure is not thrown. symlink_status looks at the link
    // itself, so a link whose target is gone still counts as naming something.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(platform::ToFsPath(path), ec));
}

// A path named on the command line that is a folder (a link to one counts).
bool IsFolder(const std::u16string& path) {
    // An error yields false, so a path that does not exist is no folder; RunKevraFind then hands
    // it to the single-file search.
    std::error_code ec;
    return std::filesystem::is_directory(platform::ToFsPath(path), ec);
}

// --replace NEW PATH... KEYWORD and --replace-table RULES PATH...: the rules checked, then the run.
int RunReplaceMode(const Options& o, int jobs, std::string& out, std::string& err,
                   const TFindIo& io) {
    // Called only while bad is unset. That is what makes *o.replacement and *o.table valid below:
    // the branch of Parse that sets either mode also fills its optional or sets bad.
    TReplaceRequest r;
    std::vector<std::u16string> paths = o.operands;
    if (o.mode == Mode::Replace) {
        // At least one path and the keyword. With a single operand there is no telling which of
        // the two is absent, so the usage is shown.
        if (paths.size() < 2) {
            err += kUsage;
            return 2;
        }
        // The keyword is copied into the rule before pop_back removes it from the paths. NEW is
        // not checked, so an empty replacement is passed on as it is.
        r.options.rules.push_back({paths.back(), *o.replacement});
        paths.pop_back();
    } else {
        // The keywords come from the table here, so all operands are paths and one is enough.
        if (paths.empty()) {
            err += kUsage;
            return 2;
        }
        std::string bytes;
        const std::string shown = DisplayPath(platform::ToFsPath(*o.table));
        // The table is read and parsed in full before RunReplace is called; an unreadable or
        // broken one ends the command here, before the run has begun.
        if (platform::ReadFileBytes(*o.table, bytes) != platform::ReadStatus::Ok) {
            err += "error: cannot read the table " + shown + ": " + WhyUnreadable(*o.table) + "\n";
            return 2;
        }
        TReplaceTable table = ParseReplaceTable(bytes);
        if (!table.error.empty()) {
            err += "error: " + shown + ": " + table.error + "; nothing replaced\n";
            return 2;
        }
        r.options.rules = std::move(table.rules);
        r.table = true;
    }
    // Both ways of giving rules meet here, and one bad rule refuses the whole run.
    for (std::size_t i = 0; i < r.options.rules.size(); ++i) {
        const std::u16string& keyword = r.options.rules[i].keyword;
        if (keyword.empty()) {
            err += "error: the keyword is empty\n";
            return 2;
        }
        // In practice this catches table rules: the keyword of --replace has been measured in
        // RunKevraFind already, which leaves --replace-table out because its last operand is a
        // path. The rule number in the message counts from 1, so index 0 is reported as rule 1.
        if (o.wildcard && WildcardPatternTooLong(keyword)) {
            err += "error: a wildcard pattern has at most " + std::to_string(kMaxWildcardUnits) +
                   " characters, rule " + std::to_string(i + 1) + " has " +
                   std::to_string(keyword.size()) + "\n";
            return 2;
        }
    }
    r.options.exact = o.exact;
    r.options.wildcard = o.wildcard;
    r.apply = o.apply;
    r.quiet = o.quiet;
    r.backupDir = o.backupDir;
    // By now paths holds files and folders only; its status is the status of the command.
    return RunReplace(paths, r, jobs, out, err, io);
}

}  // namespace

// The order of the checks decides which message the user sees. Those that explain one mistake come
// first and are skipped when Parse has set bad, since the options cannot be relied on then; the
// later ones only set bad, and the usage text answers for them. Text is appended to out and err,
// never put in place of what they hold.
int RunKevraFind(const std::vector<std::u16string>& args, std::string& out, std::string& err,
                 const TFindIo& io) {
    Options o = Parse(args);
    const std::size_t n = o.operands.size();
    // hardware_concurrency may return 0 when the number is not known; one job is the least.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (!o.bad && o.jobs) {
        jobs = ParseJobs(*o.jobs);
        if (jobs == 0) {
            err += "error: --jobs takes a number of files to search at once, from 1 to " +
                   std::to_string(kMaxJobs) + ", not \"" + platform::ToUtf8(*o.jobs) + "\"\n";
            err += kUsage;
            return 2;
        }
    }
    // The keyword is the last operand in every mode that takes one.
    if (!o.bad && o.wildcard && o.mode != Mode::Help && o.mode != Mode::ReplaceTable &&
        (n >= 2 || o.mode == Mode::Db) && n >= 1 && WildcardPatternTooLong(o.operands.back())) {
        // Two operands or more mean that a keyword may follow the paths, while a single one is a
        // path, except with --db, where it is the keyword. The n >= 1 in the condition keeps
        // back() from an empty list when --db has no operand.
        err += "error: a wildcard pattern has at most " + std::to_string(kMaxWildcardUnits) +
               " characters, this one " + std::to_string(o.operands.back().size()) + "\n";
        return 2;
    }
    // --csv and --json belong to --list and --tally, and exclude each other.
    // --csv belongs to --list and --tally, --json to them and the search; not both at once.
    const bool listing = o.mode == Mode::List || o.mode == Mode::Tally;
    const bool searching = o.mode == Mode::None || o.mode == Mode::Db;
    // Examples: --json with a plain search passes, --json with --info does not, and --csv with a
    // plain search does not.
    if ((o.csv && o.json) || (o.csv && !listing) || (o.json && !listing && !searching))
        o.bad = true;
    if (o.refresh && o.mode != Mode::Db) o.bad = true;
    // --apply and --backup-dir belong to the replacements.
    const bool replacing = o.mode == Mode::Replace || o.mode == Mode::ReplaceTable;
    // --backup-dir needs --apply and --apply needs a replacement, so --backup-dir with any other
    // mode is refused by the same line.
    if ((o.apply && !replacing) || (o.backupDir && !o.apply)) o.bad = true;
    // With --hits, --mark, --size or --by-file a replacement is not started; it goes on to the
    // usage text at the end.
    if (!o.bad && replacing && !o.hits && !o.mark && !o.size && !o.byFile)
        return RunReplaceMode(o, jobs, out, err, io);
    // --jobs is accepted only where several files may be read. With --help, --info, --undo or
    // --render it skips the switch, so --info a --jobs 2 ends in the usage text.
    if (!o.bad && (searching || listing || o.mode == Mode::Index || !o.jobs)) {
        switch (o.mode) {
            case Mode::Help:
                // Help that was asked for goes to out with status 0; the same text after a refusal
                // goes to err with status 2. Operands beside --help are ignored.
                out += kUsage;
                return 0;
            case Mode::Undo:
                // Options without a meaning for --undo are refused, not ignored. --apply,
                // --backup-dir, --refresh, --csv and --json need no test here, as they have set
                // bad above.
                if (n == 1 && !o.exact && !o.wildcard && !o.hits && !o.mark && !o.size &&
                    !o.quiet && !o.byFile)
                    return RunUndo(o.operands[0], out, err);
                break;
            case Mode::Replace:
            case Mode::ReplaceTable:
                // Reached only when a replacement came with an option it does not take; otherwise
                // RunReplaceMode has returned already.
                break;
            case Mode::Info:
                if (n == 1 && !o.exact && !o.hits && !o.mark && !o.size && !o.wildcard && !o.quiet)
                    return RunInfo(o.operands[0], out, err);
                break;
            case Mode::Render: {
                RenderRequest r;
                // o.size is tested before it is dereferenced, and ParseSize fills the width and
                // height of the request as part of the condition. A missing or malformed size
                // therefore ends in the usage text.
                if ((n == 1 || n == 2) && !o.hits && !o.quiet && o.size &&
                    ParseSize(*o.size, r.width, r.height)) {
                    // Filled for certain: only --render sets this mode, and without a value it
                    // also sets bad.
                    r.png = *o.png;
                    r.exact = o.exact;
                    r.mark = o.mark;
                    r.wildcard = o.wildcard;
                    r.file = o.operands[0];
                    // Without a second operand the keyword keeps its initial value.
                    if (n == 2) r.keyword = o.operands[1];
                    return RunRender(r, out, err);
                }
                break;
            }
            case Mode::List:
            case Mode::Tally: {
                if (n < 1 || o.hits || o.mark || o.size) break;
                TListRequest r;
                // The two flags cannot both be set here, so the order of the tests does not
                // matter.
                r.format = o.csv ? TRecordFormat::Csv
                                 : (o.json ? TRecordFormat::Json : TRecordFormat::Lines);
                r.tally = o.mode == Mode::Tally;
                // A table per file exists for --tally only.
                if (o.byFile && !r.tally) break;
                r.byFile = o.byFile;
                r.exact = o.exact;
                r.wildcard = o.wildcard;
                r.quiet = o.quiet;
                std::vector<std::u16string> paths = o.operands;
                if (r.tally) {
                    // The last of two or more operands is the keyword when --exact or --wildcard
                    // asks for one or when it names nothing on disk.
                    const bool keyed = o.exact || o.wildcard;
                    // For --tally plans door, "door" is the keyword unless something of that name
                    // is on disk; --exact or --wildcard makes it the keyword even then. With n >=
                    // 2 at least one path is left after pop_back, and a single operand is never
                    // taken for a keyword.
                    if (n >= 2 && (keyed || !Exists(paths.back()))) {
                        r.keyword = paths.back();
                        paths.pop_back();
                    } else if (keyed) {
                        // --exact or --wildcard with one operand: there is a way of matching but
                        // no keyword to match.
                        break;
                    }
                } else if (o.exact || o.wildcard) {
                    // --list takes no keyword, so all its operands are paths and the matching
                    // options have nothing to act on.
                    break;
                }
                return RunListing(paths, r, jobs, out, err, io);
            }
            case Mode::Index:
                // --index takes paths alone and searches nothing, so the options about matching
                // and about showing hits are refused.
                if (n < 1 || o.exact || o.wildcard || o.hits || o.mark || o.size || o.json || !o.db)
                    break;
                return RunIndex(*o.db, o.operands, o.quiet, jobs, out, err, io);
            case Mode::Db:
                // The paths come from the index, so the keyword must be the sole operand; a path
                // given beside it leads to the usage text.
                if (n != 1 || o.mark || o.size || !o.db) break;
                // The braced list is filled by position, and four of its values are flags that a
                // swap would mix up without a compile error. The folder search below passes the
                // same list in the same order; a change to its fields must reach both.
                return RunIndexSearch(
                    *o.db, {o.operands.back(), o.exact, o.hits, o.wildcard, o.quiet, o.json},
                    o.refresh, jobs, out, err, io);
            case Mode::None:
                // At least one path and the keyword. This also guards operands[0] and end() - 1
                // below.
                if (n < 2 || o.mark || o.size) break;
                // One file keeps the report of the search command; several, or a folder, the
                // lines of a search of many.
                if (n == 2 && !IsFolder(o.operands[0]))
                    return RunSearch(o.operands[0], o.operands[1], o.exact, o.hits, o.wildcard, out,
                                     err, o.quiet, o.json);
                // Everything but the last operand is a path. Three operands or more come here even
                // if each path is a single file, and so does one folder with a keyword; jobs
                // matters on this way only, not for the single file above.
                return RunFolderSearch(
                    {o.operands.begin(), o.operands.end() - 1},
                    {o.operands.back(), o.exact, o.hits, o.wildcard, o.quiet, o.json}, jobs, out,
                    err, io);
        }
    }
    // A break in the switch leads here, as does bad, so a case refuses a combination simply by
    // leaving without a return.
    err += kUsage;
    return 2;
}

}  // namespace kevra::tools
