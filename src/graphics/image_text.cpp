// Reading the name and size out of an image reference text.
#include "graphics/image_text.h"

#include "util/myfunc.h"

namespace kevra {

namespace {
constexpr std::u16string_view kImagePrefix = u"^@BM";

// The field that starts at `from` and runs to the next comma or the end; npos-safe.
std::u16string_view FieldAt(std::u16string_view text, std::size_t from, std::size_t& comma) {
    comma = text.find(u',', from);
    return text.substr(
        from, comma == std::u16string_view::npos ? std::u16string_view::npos : comma - from);
}
}  // namespace

bool IsImageText(std::u16string_view text) {
    return text.starts_with(kImagePrefix) && text.find(u',') != std::u16string_view::npos;
}

void ParseImageText(std::u16string_view text, std::u16string& name, double& width, double& height) {
    name.clear();
    width = 0;
    height = 0;
    if (!IsImageText(text)) return;
    std::size_t comma = 0;
    name.assign(FieldAt(text, kImagePrefix.size(), comma));
    const std::u16string_view field1 = FieldAt(text, comma + 1, comma);
    width = TextToReal(field1);
    if (comma == std::u16string_view::npos) {
        height = width;
        return;
    }
    height = TextToReal(FieldAt(text, comma + 1, comma));
}

}  // namespace kevra
