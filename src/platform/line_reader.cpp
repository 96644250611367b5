// The streaming line reader shared by both platforms, and the whole-file reads built on it.
#include <algorithm>
#include <cstring>

#include "platform/names.h"
#include "platform/platform.h"
#include "platform/textcodec.h"

namespace kevra::platform {

namespace {

// The encoding named by a byte-order mark at the start of `bytes`, and the mark's length.
TextEncoding DetectEncoding(std::string_view bytes, std::size_t& markLength) {
    // substr clamps to the input's length, so input shorter than a mark, even empty input, just
    // compares unequal.
    auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    if (starts("\xEF\xBB\xBF")) {
        markLength = 3;
        return TextEncoding::Utf8;
    }
    if (starts("\xFF\xFE")) {
        markLength = 2;
        return TextEncoding::Utf16LE;
    }
    if (starts("\xFE\xFF")) {
        markLength = 2;
        return TextEncoding::Utf16BE;
    }
    markLength = 0;
    return TextEncoding::Cp932;
}

// Each line is copied because the view from NextLine dies at the next call. The span is pushed
// before the append, while the text's size is still the line's start: lines "ab" and "c" give
// spans {0, 2} and {2, 1} over "abc".
template <class Source>
void Collect(Source& in, TextLines& file) {
    std::u16string_view line;
    while (in.NextLine(line)) {
        file.lines.push_back({file.text.size(), line.size()});
        file.text.append(line);
    }
}

}  // namespace

TextLineReader::TextLineReader() = default;

TextLineReader::~TextLineReader() {
    Close();
}

void TextLineReader::Close() {
    if (file_ != -1) CloseFileHandle(file_);
    file_ = -1;
}

ReadStatus TextLineReader::Open(std::u16string_view path) {
    Close();
    // Resets the position, flags and line length left by an earlier input, so one reader can open
    // several files in turn.
    OpenBytes({});
    const ReadStatus status = OpenFileForReading(path, file_, size_);
    if (status != ReadStatus::Ok) {
        file_ = -1;
        return status;
    }
    block_.resize(TextLineReader::kBlockSize);
    data_ = reinterpret_cast<const unsigned char*>(block_.data());
    atEnd_ = false;
    // The byte-order mark needs the first three bytes (fewer only in a shorter file).
    while (!atEnd_ && end_ < 3) {
        // A read may return fewer than three bytes. Nothing has been consumed yet, so Refill keeps
        // what is there and adds to it.
        if (!Refill()) return ReadStatus::Unreadable;
    }
    std::size_t mark = 0;
    encoding_ = DetectEncoding(std::string_view(block_.data(), end_), mark);
    next_ = mark;
    return ReadStatus::Ok;
}

void TextLineReader::OpenBytes(std::string_view bytes) {
    Close();
    data_ = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t mark = 0;
    encoding_ = DetectEncoding(bytes, mark);
    next_ = mark;
    end_ = bytes.size();
    size_ = bytes.size();
    consumed_ = 0;
    atEnd_ = true;
    failed_ = false;
    afterCr_ = false;
    lineLen_ = 0;
}

// End of file also returns true, with atEnd_ set, so that NextLine goes round once more and
// decodes the leftover tail as final. Only a failed read returns false.
bool TextLineReader::Refill() {
    if (file_ == -1) {
        atEnd_ = true;
        return true;
    }
    // Only the bytes of a character cut by the block's end are left (at most three).
    const std::size_t tail = end_ - next_;
    // Keeps position() steady across the move: what next_ loses by going back to 0, consumed_
    // gains.
    consumed_ += next_;
    std::memmove(block_.data(), block_.data() + next_, tail);
    next_ = 0;
    end_ = tail;
    const std::ptrdiff_t got = ReadFileBlock(file_, block_.data() + end_, block_.size() - end_);
    if (got < 0) {
        failed_ = true;
        atEnd_ = true;
        Close();
        return false;
    }
    if (got == 0) {
        atEnd_ = true;
        Close();
    }
    end_ += static_cast<std::size_t>(got);
    return true;
}

void TextLineReader::Reserve(std::size_t units) {
    if (lineCap_ >= units) return;
    // At least doubles, so a line growing block by block is not recopied at every step: with room
    // for 100 units, a request for 150 gives 200.
    const std::size_t cap = std::max(units, 2 * lineCap_);
    std::unique_ptr<char16_t[]> wider(new char16_t[cap]);
    if (lineLen_ > 0) std::memcpy(wider.get(), line_.get(), lineLen_ * sizeof(char16_t));
    line_ = std::move(wider);
    lineCap_ = cap;
}

std::string_view TextLineReader::Ahead(bool& final) {
    final = atEnd_;
    if (failed_ || encoding_ == TextEncoding::Utf16LE || encoding_ == TextEncoding::Utf16BE)
        return {};
    // A pending LF is stepped over here, so the view starts at the next line's first byte.
    if (afterCr_) {
        if (next_ == end_) return {};  // whether a LF completes the last line end is not known
        if (data_[next_] == '\n') ++next_;
        afterCr_ = false;
    }
    return std::string_view(reinterpret_cast<const char*>(data_) + next_, end_ - next_);
}

void TextLineReader::Skip(std::size_t bytes) {
    next_ += bytes;
    // After "ab\r" (3 bytes) a following LF is still owed to this line end; after "ab\r\n" (4
    // bytes) nothing is.
    afterCr_ = bytes > 0 && data_[next_ - 1] == '\r';
}

bool TextLineReader::NextLine(std::u16string_view& line) {
    lineLen_ = 0;
    bool started = false;  // some bytes of this line have been consumed
    for (;;) {
        if (failed_) return false;
        const std::size_t avail = end_ - next_;
        // One code unit is reserved for every undecoded byte before the step writes into the
        // buffer.
        Reserve(lineLen_ + avail);
        const LineStep s = DecodeLineStep(
            encoding_, std::string_view(reinterpret_cast<const char*>(data_) + next_, avail),
            atEnd_, line_.get() + lineLen_);
        next_ += s.bytes;
        lineLen_ += s.units;
        // failed_ stays set until the next open, so later calls return false at once.
        if (lineLen_ > kLongestTextLine) {
            failed_ = true;
            Close();
            return false;
        }
        if (s.bytes > 0) {
            // Leaves started false, so "a\r\n" gives one line and no empty one after it. An LF
            // after other bytes of the line is an end of its own.
            if (afterCr_ && !started && s.end == u'\n' && s.units == 0) {
                afterCr_ = false;  // the LF of a CR LF
                continue;
            }
            afterCr_ = false;
            started = true;
        }
        if (s.end != 0) {
            afterCr_ = s.end == u'\r';
            line = std::u16string_view(line_.get(), lineLen_);
            return true;
        }
        // Input "a" without a line end still gives its line; with nothing consumed there is none.
        if (atEnd_ && next_ == end_) {
            if (!started) return false;
            line = std::u16string_view(line_.get(), lineLen_);
            return true;
        }
        if (!Refill()) return false;
    }
}

ReadResult ReadTextFile(std::u16string_view path) {
    ReadResult result;
    TextLineReader in;
    result.status = in.Open(path);
    if (result.status != ReadStatus::Ok) return result;
    result.file.encoding = in.encoding();
    Collect(in, result.file);
    // NextLine returns false both at the end and on failure, so only failed() tells a whole file
    // from a partial one, which is dropped.
    if (in.failed()) {
        result.status = ReadStatus::Unreadable;
        result.file = TextLines{};
    }
    return result;
}

// The result holds its own decoded text, so the bytes need to last only for this call.
TextLines DecodeText(std::string_view bytes) {
    TextLines file;
    TextLineReader in;
    in.OpenBytes(bytes);
    file.encoding = in.encoding();
    Collect(in, file);
    return file;
}

}  // namespace kevra::platform
