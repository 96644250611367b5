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

// Reads the file at path into d. An exchange file is read as OpenTempFile reads it; a drawing or
// part file by ReadJwwFile, and its own path becomes the drawing's ZumenFile (the file name that
// special texts show). On failure d is empty and error says why.
TDrawingFileResult OpenDrawingFile(std::u16string_view path, TJGdata& d);

}  // namespace kevra
