// Input scripts: a script that parses formats to text that parses to the same text again.
#include "FuzzKit.h"

#include <ash/input/InputScript.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ash::fuzz::quiet();
    std::string error;
    auto script = ash::InputScript::parse(ash::fuzz::text(data, size), error);
    if (!script) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string once = script->format();
    auto again = ash::InputScript::parse(once, error);
    if (!again || again->format() != once) std::abort();
    return 0;
}
