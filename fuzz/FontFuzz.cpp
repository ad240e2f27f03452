// Font files (TrueType), baked into an atlas as the widgets do.
#include "FuzzKit.h"

#include <ash/ui/Font.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ash::fuzz::quiet();
    std::string error;
    auto font = ash::Font::fromData(std::string(ash::fuzz::text(data, size)), error);
    if (!font && error.empty()) std::abort();
    return 0;
}
