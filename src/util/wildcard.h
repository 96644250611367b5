// Wildcard patterns for the search: "*", "?", "#", "[...]", "[!...]" and the backquote escape,
// matched against texts in their normalised search form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kevra {

// Most code units of a wildcard pattern the search takes (blanks and escapes count). A pattern of
// this length against a text of a million units is some 2.6 × 10⁸ steps of the walk, under a
// second; a longer one is refused rather than left to run for minutes.
inline constexpr std::size_t kMaxWildcardUnits = 256;
inline bool WildcardPatternTooLong(std::u16string_view pattern) {
    return pattern.size() > kMaxWildcardUnits;
}

// A compiled wildcard pattern. The pattern, as the user typed it, is read as:
//   *        any run of characters, the empty run included
//   ?        exactly one character (a code unit, or a well-formed surrogate pair)
//   #        one digit: after normalisation a full-width ０..９, so 5 and ５ both match
//   [...]    one character of the set; [!...] one character not in it. A "]" right after the
//            "[" or "[!" is a member; a "[" with no closing "]" is an ordinary character
//   `c       the character c taken literally, whatever it is (`* a star, `` a backquote; inside
//            a set `] a member); a backquote at the end of the pattern is itself literal
// Only the ASCII forms are wildcards: a full-width ＊ or ？ is a literal character.
//
// The literal runs between wildcards are normalised as a keyword is (NormalizeSearchText), each
// run as a whole, so ﾏﾄﾞ# finds マド１ and ﾏﾄﾞ2 and blanks in the pattern count for nothing. The
// members of a set are normalised the same way, as one run, so [ｶﾞｷﾞ] holds ガ and ギ and [a]
// matches a and Ａ alike; a set whose members are all blanks is empty ([ ] matches nothing,
// [! ] any character). Wildcards see the characters of the normalised text, in which a voiced
// half-width pair such as ｶﾞ is already the one character ガ.
//
// Matching is the greedy walk with one backtrack point (the last star), so it takes at most
// (text length × pattern length) steps whatever the pattern: the search refuses patterns longer
// than kMaxWildcardUnits, which keeps that product in bounds on texts of a million characters.
class TWildcard {
  public:
    TWildcard() = default;
    explicit TWildcard(std::u16string_view pattern);

    // Whether a normalised text matches: with exact the whole text, otherwise some part of it
    // (as if the pattern began and ended with "*"). A pattern that normalises to nothing matches
    // only the empty text with exact, and nothing otherwise, like an empty keyword.
    bool Matches(std::u16string_view text, bool exact) const;

    // True when the pattern has no token at all (empty, or only blanks).
    bool Empty() const { return tokens_.empty(); }

    // A string that identifies the compiled pattern: equal for patterns that match alike token
    // for token. It begins with a control unit, which no normalised keyword contains, so it never
    // equals one: the search keeps it where it keeps the keyword, to tell cached counts apart.
    const std::u16string& Key() const { return key_; }

  private:
    enum class Kind : std::uint8_t {
        Literal,  // ch
        One,      // ?
        Digit,    // #
        Set,      // one of members_[from, to)
        NotSet,   // none of members_[from, to)
        Star,     // *
    };
    struct Token {
        Kind kind;
        char32_t ch = 0;  // Literal: the code point, or the unit of a lone surrogate
        std::uint32_t from = 0, to = 0;
    };

    bool Fits(const Token& t, char32_t c) const;
    bool Walk(const std::vector<Token>& tokens, std::u16string_view text) const;

    std::vector<Token> tokens_;    // stars collapsed: never two in a row
    std::vector<Token> floating_;  // tokens_ between two stars, for matching anywhere
    std::vector<char32_t> members_;
    std::u16string key_;
};

}  // namespace kevra
