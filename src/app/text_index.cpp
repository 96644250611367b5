// The text index in an SQLite file: its schema, the refresh that reads only what changed, and the
// query that answers as a search of the indexed paths would.
#include "app/text_index.h"

#ifndef KEVRA_NO_TEXT_INDEX

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <numbers>
#include <unordered_map>
#include <utility>

#include "model/search_forms.h"
#include "platform/names.h"
#include "platform/platform.h"
#include "util/myfunc.h"
#include "util/wildcard.h"

namespace kevra {

namespace fs = std::filesystem;

namespace {

// The layout of the file; an index of a higher version is refused, never rewritten.
constexpr int kSchemaVersion = 1;
// Files written per transaction, and the longest a transaction stays open while files come in.
constexpr std::size_t kBatchFiles = 256;
constexpr auto kBatchTime = std::chrono::milliseconds(500);
// How long a statement waits for another process's lock before the index counts as locked.
constexpr int kBusyMs = 2000;

// What reading a file gave, as the files table keeps it.
enum FileStatus : int {
    kSkipped = 0,     // found in a folder, but no drawing
    kSearched = 1,    // read; message: what was left out, if anything
    kUnreadable = 2,  // the reader failed; message: why
    kUnopened = 3,    // could not be opened; message: the pool's warning line
};

constexpr const char* kSchema[] = {
    "CREATE TABLE kevra_index(version INTEGER NOT NULL)",
    "CREATE TABLE roots(ord INTEGER PRIMARY KEY, path BLOB NOT NULL)",
    "CREATE TABLE walk(id INTEGER PRIMARY KEY CHECK (id = 1), warnings TEXT NOT NULL,"
    " error INTEGER NOT NULL)",
    // path: the platform's own form (bytes on POSIX, UTF-16 units on Windows); ord: the place in
    // the order of the paths at the last refresh; size and mtime as the system gave them before
    // the file was read (NULL when it could not be examined: read again next time).
    "CREATE TABLE files(id INTEGER PRIMARY KEY, path BLOB NOT NULL UNIQUE, ord INTEGER NOT NULL,"
    " named INTEGER NOT NULL, size INTEGER, mtime INTEGER, status INTEGER NOT NULL,"
    " message TEXT NOT NULL)",
    // One row per text and dimension text. kind: 0 text, 1 dimension; idx: its index in that
    // list; blocks: the chain of block names, each followed by a NUL; x, y: view units; rx, ry:
    // real size; NULL for a coordinate that is no number. Texts are UTF-8, a lone surrogate kept
    // as its three bytes (so that every text reads back as it was).
    "CREATE TABLE texts(id INTEGER PRIMARY KEY, file INTEGER NOT NULL REFERENCES files(id),"
    " kind INTEGER NOT NULL, idx INTEGER NOT NULL, blocks BLOB NOT NULL, grp INTEGER NOT NULL,"
    " layer INTEGER NOT NULL, x REAL, y REAL, rx REAL, ry REAL, height REAL, width REAL,"
    " angle REAL, face TEXT NOT NULL, st TEXT NOT NULL, norm TEXT NOT NULL)",
    "CREATE INDEX texts_by_file ON texts(file)",
    "CREATE VIRTUAL TABLE texts_fts USING fts5(norm, content='texts', content_rowid='id',"
    " tokenize='trigram', detail='none')",
    "CREATE TRIGGER texts_added AFTER INSERT ON texts BEGIN"
    " INSERT INTO texts_fts(rowid, norm) VALUES (new.id, new.norm); END",
    "CREATE TRIGGER texts_removed AFTER DELETE ON texts BEGIN"
    " INSERT INTO texts_fts(texts_fts, rowid, norm) VALUES ('delete', old.id, old.norm); END",
};

// --- Texts and paths as stored --------------------------------------------------------------

// UTF-16 to UTF-8 without loss: a lone surrogate becomes the three bytes its code would have
// (SQLite keeps text bytes as given; the trigram tokenizer reads them as U+FFFD).
std::string ToStored(std::u16string_view s) {
    std::string out;
    out.reserve(s.size() * 3);
    for (std::size_t i = 0; i < s.size(); ++i) {
        std::uint32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00u);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The inverse of ToStored. Bytes it never writes (a file edited by hand) become U+FFFD.
std::u16string FromStored(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        const int more = (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : 0;
        std::uint32_t c = b & (0x7F >> (more + 1));
        bool ok = more > 0 && i + more < s.size();
        for (int k = 1; ok && k <= more; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            ok = (t & 0xC0) == 0x80;
            c = (c << 6) | (t & 0x3F);
        }
        if (!ok || c > 0x10FFFF) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(more) + 1;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string PathBytes(const fs::path& p) {
    const auto& n = p.native();
    return std::string(reinterpret_cast<const char*>(n.data()),
                       n.size() * sizeof(fs::path::value_type));
}

fs::path PathOfBytes(const void* data, int bytes) {
    fs::path::string_type n(static_cast<std::size_t>(bytes) / sizeof(fs::path::value_type), 0);
    if (!n.empty()) std::memcpy(n.data(), data, n.size() * sizeof(fs::path::value_type));
    return fs::path(std::move(n));
}

std::string BlocksBytes(const std::vector<std::u16string>& blocks) {
    std::string out;
    for (const std::u16string& b : blocks) {
        out += ToStored(b);
        out += '\0';
    }
    return out;
}

// --- SQLite with errors as values -------------------------------------------------------------

TIndexError ErrorOf(sqlite3* db, int rc, std::string_view doing) {
    TIndexError e;
    const char* why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            e.fault = TIndexFault::Locked;
            e.message = "the index is in use by another process (locked)";
            return e;
        case SQLITE_READONLY:
            e.fault = TIndexFault::ReadOnly;
            e.message = "the index cannot be written (read-only)";
            return e;
        case SQLITE_NOTADB:
            e.fault = TIndexFault::NotIndex;
            e.message = "not an index (no SQLite database)";
            return e;
        case SQLITE_CORRUPT:
            e.fault = TIndexFault::Damaged;
            e.message = "the index is damaged (" + std::string(why) + ")";
            return e;
        default:
            e.fault = TIndexFault::Failed;
            e.message = std::string(doing) + ": " + why;
            return e;
    }
}

// A prepared statement, reset after each use.
class TStmt {
  public:
    TStmt() = default;
    TStmt(sqlite3* db, const char* sql) : db_(db) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr);
    }
    ~TStmt() { sqlite3_finalize(s_); }
    TStmt(TStmt&& o) noexcept : db_(o.db_), s_(std::exchange(o.s_, nullptr)), rc_(o.rc_) {}
    TStmt& operator=(TStmt&& o) noexcept {
        if (this != &o) {
            sqlite3_finalize(s_);
            db_ = o.db_;
            s_ = std::exchange(o.s_, nullptr);
            rc_ = o.rc_;
        }
        return *this;
    }

    bool ok() const { return rc_ == SQLITE_OK; }
    int rc() const { return rc_; }

    TStmt& Int(int i, std::int64_t v) {
        sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    TStmt& Real(int i, double v) {
        if (std::isnan(v)) {
            sqlite3_bind_null(s_, i);
        } else {
            sqlite3_bind_double(s_, i, v);
        }
        return *this;
    }
    TStmt& Null(int i) {
        sqlite3_bind_null(s_, i);
        return *this;
    }
    TStmt& Text(int i, std::string_view v) {
        sqlite3_bind_text64(s_, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        return *this;
    }
    TStmt& Blob(int i, std::string_view v) {
        sqlite3_bind_blob64(s_, i, v.data(), v.size(), SQLITE_TRANSIENT);
        return *this;
    }

    // The next row: true while there is one; rc() says why not at the end (SQLITE_DONE is fine).
    bool Step() {
        if (rc_ != SQLITE_OK && rc_ != SQLITE_ROW) return false;
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) {
            rc_ = SQLITE_ROW;
            return true;
        }
        rc_ = rc == SQLITE_DONE ? SQLITE_OK : rc;
        return false;
    }
    // Runs a statement that returns no row (or only the first), then resets it.
    int Run() {
        Step();
        const int rc = rc_;
        Reset();
        return rc;
    }
    void Reset() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
        if (s_) rc_ = SQLITE_OK;
    }

    std::int64_t IntAt(int c) const { return sqlite3_column_int64(s_, c); }
    bool NullAt(int c) const { return sqlite3_column_type(s_, c) == SQLITE_NULL; }
    double RealAt(int c) const {
        return NullAt(c) ? std::numeric_limits<double>::quiet_NaN() : sqlite3_column_double(s_, c);
    }
    std::string_view BytesAt(int c) const {
        const void* p = sqlite3_column_blob(s_, c);
        const int n = sqlite3_column_bytes(s_, c);
        return p ? std::string_view(static_cast<const char*>(p), static_cast<std::size_t>(n))
                 : std::string_view();
    }
    std::u16string TextAt(int c) const { return FromStored(BytesAt(c)); }

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* s_ = nullptr;
    int rc_ = SQLITE_MISUSE;
};

// The file's own header against its length: an SQLite file cut short says more pages than it
// has. Checked before SQLite opens it, so that nothing is written into such a file.
TIndexError CheckHeader(const fs::path& path, std::uintmax_t size) {
    TIndexError e;
    if (size == 0) return e;  // a new index
    std::ifstream in(path, std::ios::binary);
    char h[100] = {};
    in.read(h, sizeof h);
    const auto got = static_cast<std::size_t>(in.gcount());
    if (!in && got == 0) {
        e.fault = TIndexFault::Failed;
        e.message = "cannot read the index";
        return e;
    }
    if (got < 16 || std::memcmp(h, "SQLite format 3", 16) != 0) {
        e.fault = TIndexFault::NotIndex;
        e.message = "not an index (no SQLite database)";
        return e;
    }
    auto be = [&](int at, int n) {
        std::uint32_t v = 0;
        for (int k = 0; k < n; ++k) v = (v << 8) | static_cast<unsigned char>(h[at + k]);
        return v;
    };
    std::uint32_t pageSize = got >= 18 ? be(16, 2) : 0;
    if (pageSize == 1) pageSize = 65536;
    const bool sizeValid = got >= 96 && be(28, 4) != 0 && be(24, 4) == be(92, 4);
    const std::uintmax_t wanted = sizeValid ? std::uintmax_t{be(28, 4)} * pageSize : 0;
    if (got < 100 || pageSize < 512 || (pageSize & (pageSize - 1)) || size % pageSize != 0 ||
        size < wanted) {
        e.fault = TIndexFault::CutShort;
        e.message = "the index is cut short (" + std::to_string(size) + " bytes, " +
                    std::to_string(std::max<std::uintmax_t>(wanted, pageSize)) + " expected)";
    }
    return e;
}

struct TStamp {
    std::optional<std::int64_t> size, mtime;
};

TStamp StampOf(const fs::path& p) {
    TStamp s;
    std::error_code ec;
    const auto t = fs::last_write_time(p, ec);
    if (ec) return s;
    const auto n = fs::file_size(p, ec);
    if (ec) return s;
    s.size = static_cast<std::int64_t>(n);
    s.mtime = static_cast<std::int64_t>(t.time_since_epoch().count());
    return s;
}

// How the texts that may match are found: by the trigram index (keywords of three code points
// or more: a trigram phrase of fewer matches nothing, and SQLite 3.40's LIKE and GLOB on a trigram
// table find nothing for one or two characters that are no ASCII), by SQLite comparing the bytes
// (shorter keywords; UTF-8 holds a keyword's bytes exactly where UTF-16 holds its units), or by
// reading every text (wildcards, and keywords holding what the stored form does not keep as it
// is: NUL, a lone surrogate). Every candidate is then matched by the search's own rule.
enum class TWay { Trigram, Bytes, All };

TWay WayOf(std::u16string_view keyw, bool wildcard) {
    if (wildcard || keyw.empty()) return TWay::All;
    std::size_t points = 0;
    for (std::size_t i = 0; i < keyw.size(); ++i) {
        const char16_t c = keyw[i];
        if (c == 0 || (c >= 0xDC00 && c <= 0xDFFF)) return TWay::All;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= keyw.size() || keyw[i + 1] < 0xDC00 || keyw[i + 1] > 0xDFFF)
                return TWay::All;
            ++i;
        }
        ++points;
    }
    return points >= 3 ? TWay::Trigram : TWay::Bytes;
}

// The FTS5 query for a keyword: each of its trigrams (three code points) as a string of its own,
// the double quotes in it doubled, all of them required. The index keeps no positions (detail
// none: a third of the size and of the time to write), so it finds the texts holding every
// trigram of the keyword anywhere, a few more than hold the keyword; the search's own rule picks
// those. A long keyword needs no more than kMostTrigrams of them, spread over it.
constexpr std::size_t kMostTrigrams = 16;

std::string TrigramQuery(std::u16string_view keyw) {
    std::vector<std::size_t> starts;  // of each code point
    for (std::size_t i = 0; i < keyw.size(); ++i) {
        starts.push_back(i);
        if (keyw[i] >= 0xD800 && keyw[i] <= 0xDBFF) ++i;
    }
    starts.push_back(keyw.size());
    const std::size_t n = starts.size() - 3;  // trigrams
    const std::size_t step = (n + kMostTrigrams - 1) / kMostTrigrams;
    std::string q;
    for (std::size_t t = 0; t < n; t += step) {
        const std::size_t at = std::min(t, n - 1);
        if (!q.empty()) q += " AND ";
        q += '"';
        for (char c : ToStored(keyw.substr(starts[at], starts[at + 3] - starts[at]))) {
            if (c == '"') q += '"';
            q += c;
        }
        q += '"';
    }
    return q;
}

// A real rounded to `places` decimals as --list writes it (12.5 rather than 12.499999999999998);
// huge values and non-numbers stay as they are, -0 becomes 0.
double Rounded(double v, int places) {
    const double f = std::pow(10.0, places);
    if (std::isfinite(v) && std::fabs(v) < 1e12) v = std::round(v * f) / f;
    return v == 0 ? 0 : v;
}

}  // namespace

bool TextIndexBuiltIn() {
    return true;
}

TIndexedFile ReadFileForIndex(const std::u16string& path) {
    TIndexedFile f;
    const TFileSearchResult r = ListDrawingFile(path, [&](const TJGdata& d, const TListedText& t) {
        const TJwwEntText& e = t.text;
        const THit hit = HitOfText(d, t.kind, t.index, e);
        TIndexedText x;
        x.kind = t.kind;
        x.index = t.index;
        x.blocks = t.blocks;
        x.group = e.att.LGrp;
        x.layer = e.att.Lay;
        x.x = hit.x;
        x.y = hit.y;
        x.rx = Rounded(hit.rx, 3);
        x.ry = Rounded(hit.ry, 3);
        x.height = e.mh;
        x.width = e.mw;
        const double a = Rounded(AngleOf(e.x2, e.y2) * 180 / std::numbers::pi, 6);
        x.angle = a >= 360 ? 0 : a;
        x.face = std::u16string(e.fo.view());
        x.st = e.st;
        x.norm = NormalizeSearchText(e.st);
        f.texts.push_back(std::move(x));
    });
    f.read = r.read;
    f.why = r.why;
    f.warning = r.warning;
    return f;
}

struct TTextIndex::TImpl {
    sqlite3* db = nullptr;
    fs::path path;
    ~TImpl() { sqlite3_close_v2(db); }

    TIndexError Exec(const char* sql) {
        char* msg = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
        sqlite3_free(msg);
        return rc == SQLITE_OK ? TIndexError{} : ErrorOf(db, rc, sql);
    }
    TIndexError Check(const TStmt& s, std::string_view doing) const {
        return s.ok() || s.rc() == SQLITE_ROW ? TIndexError{} : ErrorOf(db, s.rc(), doing);
    }
    TIndexError Check(int rc, std::string_view doing) const {
        return rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW ? TIndexError{}
                                                                        : ErrorOf(db, rc, doing);
    }
};

TTextIndex::TTextIndex(std::unique_ptr<TImpl> impl) : impl_(std::move(impl)) {}
TTextIndex::~TTextIndex() = default;

void* TTextIndex::Handle() const {
    return impl_->db;
}

std::unique_ptr<TTextIndex> TTextIndex::Open(const fs::path& path, bool write, TIndexError& error) {
    error = {};
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    const bool exists = !ec && fs::exists(st);
    if (!exists && !write) {
        error = {TIndexFault::Missing, "no such index"};
        return nullptr;
    }
    if (exists && !fs::is_regular_file(st)) {
        error = {TIndexFault::NotIndex, "not an index (not a regular file)"};
        return nullptr;
    }
    bool marked = false;  // read-only
    if (exists) {
        const std::uintmax_t size = fs::file_size(path, ec);
        if (ec) {
            error = {TIndexFault::Failed, "cannot examine the index: " + ec.message()};
            return nullptr;
        }
        if (!write && size == 0) {
            error = {TIndexFault::NotIndex, "not an index (an empty file)"};
            return nullptr;
        }
        if ((error = CheckHeader(path, size))) return nullptr;
        // Marked read-only: not written, even by a user the system would let.
        using fs::perms;
        marked = (st.permissions() &
                  (perms::owner_write | perms::group_write | perms::others_write)) == perms::none;
        if (write && marked) {
            error = {TIndexFault::ReadOnly, "the index cannot be written (read-only)"};
            return nullptr;
        }
    }
    auto impl = std::make_unique<TImpl>();
    impl->path = path;
    const std::string name = platform::ToUtf8(platform::FromFsPath(path));
    // A search opens a writable index for writing too (but never creates one): the last
    // connection to close then folds the write-ahead log back and removes it and its shared
    // memory, which a read-only connection leaves beside the index.
    const int flags = (write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                             : (marked ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)) |
                      SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(name.c_str(), &impl->db, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = ErrorOf(impl->db, rc, "cannot open the index");
        if (error.fault == TIndexFault::Failed && rc == SQLITE_CANTOPEN)
            error.message = "cannot open the index";
        return nullptr;
    }
    sqlite3_extended_result_codes(impl->db, 1);
    sqlite3_busy_timeout(impl->db, kBusyMs);

    // What the file holds: nothing (new), an index, or something else.
    TStmt tables(impl->db, "SELECT name FROM sqlite_schema WHERE type = 'table'");
    bool any = false, ours = false;
    while (tables.Step()) {
        any = true;
        if (tables.BytesAt(0) == "kevra_index") ours = true;
    }
    if ((error = impl->Check(tables, "cannot read the index"))) return nullptr;
    if (any && !ours) {
        error = {TIndexFault::NotIndex, "not an index (an SQLite database of something else)"};
        return nullptr;
    }
    if (ours) {
        TStmt v(impl->db, "SELECT max(version) FROM kevra_index");
        const std::int64_t version = v.Step() ? v.IntAt(0) : 0;
        if ((error = impl->Check(v, "cannot read the index"))) return nullptr;
        if (version > kSchemaVersion) {
            error = {TIndexFault::Newer, "the index was made by a newer version (schema " +
                                             std::to_string(version) + ", this one reads " +
                                             std::to_string(kSchemaVersion) + ")"};
            return nullptr;
        }
        if (version < 1) {
            error = {TIndexFault::NotIndex, "not an index (no schema version)"};
            return nullptr;
        }
    } else if (!write) {
        error = {TIndexFault::NotIndex, "not an index (an empty database)"};
        return nullptr;
    }
    if (write) {
        if ((error = impl->Exec("PRAGMA journal_mode = WAL"))) return nullptr;
        if ((error = impl->Exec("PRAGMA synchronous = NORMAL"))) return nullptr;
        if (!ours) {
            if ((error = impl->Exec("BEGIN IMMEDIATE"))) return nullptr;
            for (const char* sql : kSchema) {
                if ((error = impl->Exec(sql))) {
                    impl->Exec("ROLLBACK");
                    return nullptr;
                }
            }
            TStmt v(impl->db, "INSERT INTO kevra_index(version) VALUES (?)");
            if ((error = impl->Check(v.Int(1, kSchemaVersion).Run(), "cannot write the index")) ||
                (error = impl->Exec("INSERT INTO walk(id, warnings, error) VALUES (1, '', 0)")) ||
                (error = impl->Exec("COMMIT"))) {
                impl->Exec("ROLLBACK");
                return nullptr;
            }
        }
    }
    return std::unique_ptr<TTextIndex>(new TTextIndex(std::move(impl)));
}

std::vector<fs::path> TTextIndex::Roots(TIndexError& error) {
    std::vector<fs::path> roots;
    TStmt s(impl_->db, "SELECT path FROM roots ORDER BY ord");
    while (s.Step()) {
        const std::string_view b = s.BytesAt(0);
        roots.push_back(PathOfBytes(b.data(), static_cast<int>(b.size())));
    }
    error = impl_->Check(s, "cannot read the index");
    return roots;
}

TIndexError TTextIndex::SetRoots(const std::vector<fs::path>& roots) {
    if (TIndexError e = impl_->Exec("BEGIN IMMEDIATE")) return e;
    TIndexError e = impl_->Exec("DELETE FROM roots");
    TStmt add(impl_->db, "INSERT INTO roots(ord, path) VALUES (?, ?)");
    for (std::size_t i = 0; !e && i < roots.size(); ++i)
        e = impl_->Check(
            add.Int(1, static_cast<std::int64_t>(i)).Blob(2, PathBytes(roots[i])).Run(),
            "cannot write the index");
    if (!e) e = impl_->Exec("COMMIT");
    if (e) impl_->Exec("ROLLBACK");
    return e;
}

std::string TTextIndex::WalkWarnings(bool& error, TIndexError& failure) {
    TStmt s(impl_->db, "SELECT warnings, error FROM walk WHERE id = 1");
    std::string warnings;
    error = false;
    if (s.Step()) {
        warnings = std::string(s.BytesAt(0));
        error = s.IntAt(1) != 0;
    }
    failure = impl_->Check(s, "cannot read the index");
    return warnings;
}

TRefreshResult TTextIndex::Refresh(const TRefreshOptions& options) {
    TRefreshResult result;
    TImpl& x = *impl_;
    std::vector<fs::path> roots = Roots(result.error);
    if (result.error) return result;
    // The write lock, taken once before the walk: a refresh already running elsewhere makes this
    // one fail at once rather than after its walk.
    if ((result.error = x.Exec("BEGIN IMMEDIATE"))) return result;
    x.Exec("COMMIT");

    static const std::atomic<bool> kNever{false};
    TWalkResult walk = WalkPaths(roots, options.cancel ? *options.cancel : kNever);
    result.files = walk.files.size();
    result.walkWarnings = walk.warnings;
    if (options.cancel && options.cancel->load()) {
        result.cancelled = true;
        return result;
    }

    // What the index holds now.
    struct TKnown {
        std::int64_t id, ord;
        bool named;
        TStamp stamp;
        int status;
        bool seen = false;
    };
    std::unordered_map<std::string, TKnown> known;
    {
        TStmt s(x.db, "SELECT id, path, ord, named, size, mtime, status FROM files");
        while (s.Step()) {
            TKnown k{s.IntAt(0), s.IntAt(2), s.IntAt(3) != 0, {}, static_cast<int>(s.IntAt(6))};
            if (!s.NullAt(4) && !s.NullAt(5)) k.stamp = {s.IntAt(4), s.IntAt(5)};
            known.emplace(std::string(s.BytesAt(1)), k);
        }
        if ((result.error = x.Check(s, "cannot read the index"))) return result;
    }

    // One stat per file: unchanged files keep their rows; the others are read.
    std::vector<TFoundFile> changed;
    std::vector<std::pair<TStamp, std::int64_t>> changedInfo;  // stamp, place in the order
    std::vector<std::pair<std::int64_t, std::int64_t>> moved;  // id, new place
    for (std::size_t i = 0; i < walk.files.size(); ++i) {
        const TFoundFile& f = walk.files[i];
        const TStamp stamp = StampOf(f.path);
        const auto it = known.find(PathBytes(f.path));
        const auto ord = static_cast<std::int64_t>(i);
        if (it != known.end()) {
            TKnown& k = it->second;
            k.seen = true;
            if (stamp.size && k.stamp.size && *stamp.size == *k.stamp.size &&
                *stamp.mtime == *k.stamp.mtime && k.named == f.named &&
                (k.status == kSkipped || k.status == kSearched)) {
                if (k.ord != ord) moved.emplace_back(k.id, ord);
                continue;
            }
        }
        changed.push_back(f);
        changedInfo.emplace_back(stamp, ord);
    }

    // The files gone, the new order and the walk's warnings in one transaction.
    {
        if ((result.error = x.Exec("BEGIN IMMEDIATE"))) return result;
        TStmt dropTexts(x.db, "DELETE FROM texts WHERE file = ?");
        TStmt dropFile(x.db, "DELETE FROM files WHERE id = ?");
        TStmt move(x.db, "UPDATE files SET ord = ? WHERE id = ?");
        TStmt walkRow(x.db, "UPDATE walk SET warnings = ?, error = ? WHERE id = 1");
        TIndexError& e = result.error;
        for (const auto& [bytes, k] : known) {
            if (k.seen || e) continue;
            e = x.Check(dropTexts.Int(1, k.id).Run(), "cannot write the index");
            if (!e) e = x.Check(dropFile.Int(1, k.id).Run(), "cannot write the index");
            ++result.removed;
        }
        for (const auto& [id, ord] : moved) {
            if (!e) e = x.Check(move.Int(1, ord).Int(2, id).Run(), "cannot write the index");
        }
        if (!e)
            e = x.Check(walkRow.Text(1, walk.warnings).Int(2, walk.error ? 1 : 0).Run(),
                        "cannot write the index");
        if (!e) e = x.Exec("COMMIT");
        if (e) {
            x.Exec("ROLLBACK");
            return result;
        }
    }

    // The files read on every core, their rows written here, in batches.
    TStmt putFile(x.db,
                  "INSERT INTO files(path, ord, named, size, mtime, status, message)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(path) DO UPDATE SET"
                  " ord = ?2, named = ?3, size = ?4, mtime = ?5, status = ?6, message = ?7"
                  " RETURNING id");
    TStmt dropTexts(x.db, "DELETE FROM texts WHERE file = ?");
    TStmt putText(x.db,
                  "INSERT INTO texts(file, kind, idx, blocks, grp, layer, x, y, rx, ry, height,"
                  " width, angle, face, st, norm) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                  " ?, ?, ?, ?)");
    if ((result.error = x.Check(putFile, "cannot write the index")) ||
        (result.error = x.Check(putText, "cannot write the index")))
        return result;
    bool open = false;
    std::size_t inBatch = 0, next = 0;
    auto batchStart = std::chrono::steady_clock::now();
    auto commit = [&]() {
        if (!open) return;
        open = false;
        inBatch = 0;
        if (TIndexError e = x.Exec("COMMIT")) {
            x.Exec("ROLLBACK");
            if (!result.error) result.error = e;
        }
    };
    auto store = [&](const TFoundFile& file, TFileReport&& report) {
        // The reports come in the order of `changed`, each once.
        while (next < changed.size() && changed[next].path != file.path) ++next;
        if (next >= changed.size() || result.error) return;
        const auto& [stamp, ord] = changedInfo[next++];
        TIndexedFileState state;
        state.file = file;
        state.outcome = report.outcome;
        int status = kSkipped;
        std::string message;
        const auto* read = std::any_cast<std::shared_ptr<TIndexedFile>>(&report.data);
        if (report.outcome == TFileReport::Outcome::Unreadable && !read) {
            status = kUnopened;
            message = report.err;
            state.poolWarning = report.err;
        } else if (read) {
            const TIndexedFile& f = **read;
            status = f.read ? kSearched : kUnreadable;
            message = f.read ? f.warning : f.why;
            state.result.read = f.read;
            state.result.why = f.why;
            state.result.warning = f.warning;
        }
        if (!open) {
            if ((result.error = x.Exec("BEGIN IMMEDIATE"))) return;
            open = true;
            batchStart = std::chrono::steady_clock::now();
        }
        TIndexError& e = result.error;
        putFile.Blob(1, PathBytes(file.path)).Int(2, ord).Int(3, file.named ? 1 : 0);
        if (stamp.size && status != kUnopened && status != kUnreadable) {
            putFile.Int(4, *stamp.size).Int(5, *stamp.mtime);
        } else {
            putFile.Null(4).Null(5);
        }
        putFile.Int(6, status).Text(7, message);
        const std::int64_t id = putFile.Step() ? putFile.IntAt(0) : -1;
        putFile.Step();  // to the end, so that the upsert is complete
        e = x.Check(putFile, "cannot write the index");
        putFile.Reset();
        if (!e) e = x.Check(dropTexts.Int(1, id).Run(), "cannot write the index");
        if (read && !e) {
            for (const TIndexedText& t : (*read)->texts) {
                putText.Int(1, id)
                    .Int(2, t.kind == THitKind::Text ? 0 : 1)
                    .Int(3, t.index)
                    .Blob(4, BlocksBytes(t.blocks))
                    .Int(5, t.group)
                    .Int(6, t.layer)
                    .Real(7, t.x)
                    .Real(8, t.y)
                    .Real(9, t.rx)
                    .Real(10, t.ry)
                    .Real(11, t.height)
                    .Real(12, t.width)
                    .Real(13, t.angle)
                    .Text(14, ToStored(t.face))
                    .Text(15, ToStored(t.st))
                    .Text(16, ToStored(t.norm));
                if ((e = x.Check(putText.Run(), "cannot write the index"))) break;
            }
        }
        if (e) {
            x.Exec("ROLLBACK");
            open = false;
            return;
        }
        ++result.read;
        if (options.fileRead) options.fileRead(state);
        if (++inBatch >= kBatchFiles || std::chrono::steady_clock::now() - batchStart > kBatchTime)
            commit();
    };

    auto reader = options.read;
    if (!reader)
        reader = [](const TFoundFile& f, TFileKind) {
            return ReadFileForIndex(platform::FromFsPath(f.path));
        };
    TPoolOptions pool;
    pool.jobs = options.jobs;
    // Each file's texts wait whole for the writer (a search keeps only its hits): a few files per
    // thread, not the search's 32.
    pool.window = static_cast<std::size_t>(std::max(1, options.jobs)) * 4;
    pool.cancel = options.cancel;
    pool.cancelWait = options.cancelWait;
    pool.progress = options.progress;
    const TSearchSummary summary = RunFilePool(
        changed,
        [reader](const TFoundFile& f, TFileKind kind, const std::atomic<bool>&) {
            TFileReport r;
            auto read = std::make_shared<TIndexedFile>(reader(f, kind));
            r.outcome =
                read->read ? TFileReport::Outcome::Searched : TFileReport::Outcome::Unreadable;
            r.data = std::move(read);
            return r;
        },
        TReportSink(store), pool);
    commit();
    result.cancelled = summary.cancelled || (options.cancel && options.cancel->load());
    return result;
}

TIndexError TTextIndex::Query(const TIndexQuery& query,
                              const std::function<bool(const TIndexedFileState&)>& each) {
    TImpl& x = *impl_;
    // One read transaction: the files and the texts as of one moment, whatever a refresh does.
    if (TIndexError e = x.Exec("BEGIN")) return e;
    struct TEnd {
        TImpl& x;
        ~TEnd() { x.Exec("COMMIT"); }
    } end{x};

    std::vector<TIndexedFileState> files;
    std::unordered_map<std::int64_t, std::size_t> at;
    {
        TStmt s(x.db, "SELECT id, path, named, status, message FROM files ORDER BY ord, path");
        while (s.Step()) {
            TIndexedFileState f;
            const std::string_view b = s.BytesAt(1);
            f.file.path = PathOfBytes(b.data(), static_cast<int>(b.size()));
            f.file.named = s.IntAt(2) != 0;
            const int status = static_cast<int>(s.IntAt(3));
            std::string message(s.BytesAt(4));
            switch (status) {
                case kSearched:
                    f.outcome = TFileReport::Outcome::Searched;
                    f.result.read = true;
                    f.result.warning = std::move(message);
                    break;
                case kUnreadable:
                    f.outcome = TFileReport::Outcome::Unreadable;
                    f.result.why = std::move(message);
                    break;
                case kUnopened:
                    f.outcome = TFileReport::Outcome::Unreadable;
                    f.poolWarning = std::move(message);
                    break;
                default:
                    f.outcome = TFileReport::Outcome::Skipped;
            }
            at.emplace(s.IntAt(0), files.size());
            files.push_back(std::move(f));
        }
        if (TIndexError e = x.Check(s, "cannot read the index")) return e;
    }

    // The keyword as the search takes it.
    const std::optional<TWildcard> wild =
        query.wildcard ? std::optional<TWildcard>(std::in_place, query.keyword) : std::nullopt;
    const std::u16string keyw =
        query.wildcard ? std::u16string() : NormalizeSearchText(query.keyword);
    const TWay way = WayOf(keyw, query.wildcard);
    constexpr const char* kColumns =
        "SELECT t.file, t.kind, t.idx, t.norm, t.x, t.y, t.rx, t.ry, t.st";
    std::string sql = kColumns;
    switch (way) {
        case TWay::Trigram:
            sql += " FROM texts_fts JOIN texts t ON t.id = texts_fts.rowid WHERE texts_fts MATCH ?";
            break;
        case TWay::Bytes:
            sql += query.exact ? " FROM texts t WHERE t.norm = ?"
                               : " FROM texts t WHERE instr(t.norm, ?)";
            break;
        case TWay::All:
            sql += " FROM texts t";
            break;
    }
    TStmt s(x.db, sql.c_str());
    if (way == TWay::Trigram) s.Text(1, TrigramQuery(keyw));
    if (way == TWay::Bytes) s.Text(1, ToStored(keyw));
    std::u16string norm;
    while (s.Step()) {
        norm = s.TextAt(3);
        if (!SearchTextMatches(norm, keyw, query.exact, wild ? &*wild : nullptr)) continue;
        const auto f = at.find(s.IntAt(0));
        if (f == at.end()) continue;
        TFileSearchResult& r = files[f->second].result;
        const bool text = s.IntAt(1) == 0;
        int& count = text ? r.texts : r.dims;
        if (count < std::numeric_limits<int>::max()) ++count;
        if (!query.hits) continue;
        THit h;
        h.kind = text ? THitKind::Text : THitKind::Dimension;
        h.index = static_cast<int>(s.IntAt(2));
        h.x = s.RealAt(4);
        h.y = s.RealAt(5);
        h.rx = s.RealAt(6);
        h.ry = s.RealAt(7);
        h.st = s.TextAt(8);
        r.hits.push_back(std::move(h));
    }
    if (TIndexError e = x.Check(s, "cannot read the index")) return e;
    for (TIndexedFileState& f : files) {
        auto& hits = f.result.hits;
        std::sort(hits.begin(), hits.end(), [](const THit& a, const THit& b) {
            return a.kind != b.kind ? a.kind == THitKind::Text : a.index < b.index;
        });
        if (!each(f)) break;
    }
    return {};
}

}  // namespace kevra

#else  // KEVRA_NO_TEXT_INDEX: a build without SQLite says so wherever the index is asked for.

namespace kevra {

bool TextIndexBuiltIn() {
    return false;
}

TIndexedFile ReadFileForIndex(const std::u16string&) {
    return {};
}

struct TTextIndex::TImpl {};
TTextIndex::TTextIndex(std::unique_ptr<TImpl> impl) : impl_(std::move(impl)) {}
TTextIndex::~TTextIndex() = default;
void* TTextIndex::Handle() const {
    return nullptr;
}
std::unique_ptr<TTextIndex> TTextIndex::Open(const std::filesystem::path&, bool,
                                             TIndexError& error) {
    error = {TIndexFault::Failed, "this build has no text index (SQLite was not built in)"};
    return nullptr;
}
std::vector<std::filesystem::path> TTextIndex::Roots(TIndexError&) {
    return {};
}
TIndexError TTextIndex::SetRoots(const std::vector<std::filesystem::path>&) {
    return {};
}
TRefreshResult TTextIndex::Refresh(const TRefreshOptions&) {
    return {};
}
std::string TTextIndex::WalkWarnings(bool& error, TIndexError&) {
    error = false;
    return {};
}
TIndexError TTextIndex::Query(const TIndexQuery&,
                              const std::function<bool(const TIndexedFileState&)>&) {
    return {};
}

}  // namespace kevra

#endif
