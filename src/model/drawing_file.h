// Opening a drawing from a path whatever it holds: an exchange file, or one of Jw_cad's own
// drawing and part files, told apart by their first bytes, never by the name.
#pragma once

#include <string>
#include <string_view>

#include "model/jww_reader.h"

namespace kevra {

class TJGdata;

// Why a file gave no drawing.
enum class TDrawingFileFailure {
    None,        // read
    Missing,     // no file at the path (or the path names a folder)
    Unreadable,  // the file exists but could not be opened or read to its end
    Damaged,     // a drawing or part file that the reader refused: cut short, damaged, or of a
                 // version it does not know; error names the byte offset
};

struct [[nodiscard]] TDrawingFileResult {
    bool ok = false;
    TJwwFormat format = TJwwFormat::None;  // None: read as an exchange file
    TJwwReadResult jww;                    // what the drawing-file reader did, for those files
    std::string error;                     // English, one line, when not ok
    TDrawingFileFailure failure = TDrawingFileFailure::None;  // when not ok: which kind
    explicit operator bool() const { return ok; }
};

// What a file's first bytes and its name make it: a drawing or part file, one of them cut within
// its magic, or neither (an exchange file, when opened by name).
struct TDrawingFileHead {
    TJwwFormat format = TJwwFormat::None;  // None: no drawing or part file
    std::string cut;  // when the file is too short for its magic: why it is damaged, English
};

// The kind of the file at path from head, its first 8 bytes (all of it when shorter). A file too
// short for the 8-byte magic is a drawing or part file cut within it, not an empty exchange file,
// when its name ends in .jww or .jws (any case) or it holds the start of a magic ("JwwD" under any
// name); format is then the one its name, else its bytes, claim. Opening by name, --info and the
// walk of folders all go by this, so that such a file is damaged wherever it is met.
TDrawingFileHead SniffDrawingFile(std::u16string_view path, std::string_view head);

// Reads the file at path into d. An exchange file is read as OpenTempFile reads it; a drawing or
// part file by ReadJwwFile, and its own path becomes the drawing's ZumenFile (the file name that
// special texts show). On failure d is empty and error says why.
TDrawingFileResult OpenDrawingFile(std::u16string_view path, TJGdata& d);

}  // namespace kevra
