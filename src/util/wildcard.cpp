// Compiling and matching wildcard patterns over normalised search texts.
#include "util/wildcard.h"

#include <algorithm>

#include "util/myfunc.h"
#include "util/textunits.h"

namespace kevra {

namespace {

constexpr char16_t kEscape = u'`';

// The character at i (a well-formed pair as its code point, any other unit as itself) and the
// units it takes.
char32_t CharAt(std::u16string_view s, std::size_t i, std::size_t& len) {
    const char16_t u = s[i];
    if (IsLeadSurrogate(u) && i + 1 < s.size() && IsTrailSurrogate(s[i + 1])) {
        len = 2;
        return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
               (static_cast<char32_t>(s[i + 1]) - 0xDC00);
    }
    len = 1;
    return u;
}

// Appends the character at i of the pattern (both units of a pair) to out; returns its length.
std::size_t TakeChar(std::u16string_view s, std::size_t i, std::u16string& out) {
    std::size_t len;
    CharAt(s, i, len);
    out.append(s.substr(i, len));
    return len;
}

// Index of the "]" that closes a set whose members start at `from` (a "]" there is a member),
// skipping escaped characters; npos when there is none.
std::size_t SetEnd(std::u16string_view p, std::size_t from) {
    std::size_t j = from;
    if (j < p.size() && p[j] == u']') ++j;
    while (j < p.size() && p[j] != u']') j += p[j] == kEscape && j + 1 < p.size() ? 2 : 1;
    return j < p.size() ? j : std::u16string_view::npos;
}

// Tags of the tokens in the key: control units, which no normalised character is.
enum KeyTag : char16_t {
    kKeyStart = 0x1F,
    kKeyLiteral = 0x01,
    kKeyStar = 0x02,
    kKeyOne = 0x03,
    kKeyDigit = 0x04,
    kKeySet = 0x05,
    kKeyNotSet = 0x06,
    kKeySetEnd = 0x07,
};

void AppendChar(std::u16string& out, char32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

}  // namespace

TWildcard::TWildcard(std::u16string_view p) {
    std::u16string run;  // literal characters not yet normalised
    auto flush = [&] {
        const std::u16string n = NormalizeSearchText(run);
        for (std::size_t i = 0, len; i < n.size(); i += len)
            tokens_.push_back({Kind::Literal, CharAt(n, i, len)});
        run.clear();
    };
    auto push = [&](Token t) {
        flush();
        if (t.kind == Kind::Star && !tokens_.empty() && tokens_.back().kind == Kind::Star) return;
        tokens_.push_back(t);
    };

    for (std::size_t i = 0; i < p.size();) {
        const char16_t c = p[i];
        if (c == kEscape) {
            if (i + 1 < p.size()) {
                i += 1 + TakeChar(p, i + 1, run);
            } else {
                run += c;
                ++i;
            }
        } else if (c == u'*') {
            push({Kind::Star});
            ++i;
        } else if (c == u'?') {
            push({Kind::One});
            ++i;
        } else if (c == u'#') {
            push({Kind::Digit});
            ++i;
        } else if (c == u'[') {
            const bool negated = i + 1 < p.size() && p[i + 1] == u'!';
            const std::size_t from = i + 1 + (negated ? 1 : 0);
            const std::size_t end = SetEnd(p, from);
            if (end == std::u16string_view::npos) {
                run += c;  // no closing bracket: an ordinary character
                ++i;
                continue;
            }
            std::u16string body;
            for (std::size_t j = from; j < end;)
                j += p[j] == kEscape ? 1 + TakeChar(p, j + 1, body) : TakeChar(p, j, body);
            const std::u16string n = NormalizeSearchText(body);
            Token t{negated ? Kind::NotSet : Kind::Set};
            t.from = static_cast<std::uint32_t>(members_.size());
            for (std::size_t k = 0, len; k < n.size(); k += len)
                members_.push_back(CharAt(n, k, len));
            std::sort(members_.begin() + t.from, members_.end());
            members_.erase(std::unique(members_.begin() + t.from, members_.end()), members_.end());
            t.to = static_cast<std::uint32_t>(members_.size());
            push(t);
            i = end + 1;
        } else {
            i += TakeChar(p, i, run);
        }
    }
    flush();

    floating_.push_back({Kind::Star});
    for (const Token& t : tokens_)
        if (t.kind != Kind::Star || floating_.back().kind != Kind::Star) floating_.push_back(t);
    if (floating_.back().kind != Kind::Star) floating_.push_back({Kind::Star});

    key_ += kKeyStart;
    for (const Token& t : tokens_) {
        switch (t.kind) {
            case Kind::Literal:
                key_ += kKeyLiteral;
                AppendChar(key_, t.ch);
                break;
            case Kind::Star:
                key_ += kKeyStar;
                break;
            case Kind::One:
                key_ += kKeyOne;
                break;
            case Kind::Digit:
                key_ += kKeyDigit;
                break;
            case Kind::Set:
            case Kind::NotSet:
                key_ += t.kind == Kind::Set ? kKeySet : kKeyNotSet;
                for (std::uint32_t k = t.from; k < t.to; ++k) AppendChar(key_, members_[k]);
                key_ += kKeySetEnd;
                break;
        }
    }
}

bool TWildcard::Fits(const Token& t, char32_t c) const {
    switch (t.kind) {
        case Kind::Literal:
            return c == t.ch;
        case Kind::One:
            return true;
        case Kind::Digit:
            return c >= 0xFF10 && c <= 0xFF19;  // ０..９: every digit after normalisation
        case Kind::Set:
        case Kind::NotSet: {
            const bool in =
                std::binary_search(members_.begin() + t.from, members_.begin() + t.to, c);
            return in == (t.kind == Kind::Set);
        }
        case Kind::Star:
            break;
    }
    return false;
}

bool TWildcard::Walk(const std::vector<Token>& tokens, std::u16string_view text) const {
    // Each token but the star takes exactly one character, so when a token fails, the only choice
    // left to revisit is how much the last star took: let it take one character more and match
    // the tokens after it again from there. Earlier stars never need revisiting, because the
    // tokens between them already matched at the earliest place.
    const std::size_t m = tokens.size(), n = text.size();
    std::size_t p = 0, t = 0;
    std::size_t starP = m, starT = 0;  // the last star and where its run ends; m: none yet
    while (t < n) {
        if (p < m && tokens[p].kind == Kind::Star) {
            if (p + 1 == m) return true;  // a final star takes the rest
            starP = p++;
            starT = t;
            continue;
        }
        std::size_t len;
        if (p < m && Fits(tokens[p], CharAt(text, t, len))) {
            ++p;
            t += len;
            continue;
        }
        if (starP == m) return false;
        CharAt(text, starT, len);
        starT += len;
        t = starT;
        p = starP + 1;
    }
    while (p < m && tokens[p].kind == Kind::Star) ++p;
    return p == m;
}

bool TWildcard::Matches(std::u16string_view text, bool exact) const {
    if (tokens_.empty()) return exact && text.empty();
    return Walk(exact ? tokens_ : floating_, text);
}

}  // namespace kevra
