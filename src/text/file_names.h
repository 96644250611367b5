// Path and word routines behind the file-name special texts: folders, file name, base name, words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kevra {

// Splits a path at back slashes and slashes into slots[0..m], m = slots.size() - 1. The slots are
// emptied first; a doubled separator ("\\" or "//") counts as one. Components beyond slot m all
// fall into slot m, which keeps only the last of them. Returns the index of the last component
// (0 with no slot at all).
int SplitPath(std::u16string_view path, std::vector<std::u16string>& slots);

// The n-th word (from 1) of a text whose words are separated by single U+0020 spaces; two spaces
// in a row make an empty word; n beyond the number of words gives the last word.
std::u16string WordAt(std::u16string_view text, int n);

// The part after the last back slash, slash or colon (the whole path when there is none). Empty
// when the path holds nothing but blanks, or holds a character that no path may contain (a
// control character or one of " < > |).
std::u16string FileNameOf(std::u16string_view path);

// The path with its extension (from the last "." after the last back slash or colon) replaced by
// `ext`, which carries its own "." (an empty `ext` removes the extension); a path without an
// extension gets `ext` appended. The empty path stays empty.
std::u16string ChangeExtOf(std::u16string_view path, std::u16string_view ext);

}  // namespace kevra
