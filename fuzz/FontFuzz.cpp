// Font files (TrueType), baked into an atlas as the widgets do.
#include "FuzzKit.h"

#include <ash/ui/Font.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ash::fuzz::quiet();
    std::string error;
    auto font = ash::Font::fromData(std::string(ash::fuzz::text(data, size)), error);
    if (!font) {
        if (error.empty()) std::abort();
        return 0;
    }
    // Character map look-ups, as text layout makes them.
    for (char32_t c : {U'A', U'y', U'1', U'\u0131', U'\uFFFD'}) (void)font->hasGlyph(c);
    return 0;
}
