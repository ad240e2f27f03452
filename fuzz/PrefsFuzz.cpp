// The preference file: whatever it holds, the store opens, and what it kept saves and reads back the same.
#include "FuzzKit.h"

#include <ash/prefs/Prefs.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ash::fuzz::quiet();
    const auto file = ash::fuzz::scratch() / "prefs.json";
    ash::fuzz::writeFile(file, ash::fuzz::text(data, size));
    ash::Prefs p(file.string());
    const std::string saved = p.toJson();
    if (p.size() > 0) {
        if (!p.save()) std::abort();
        ash::Prefs again(file.string());
        if (again.toJson() != saved) std::abort();
    }
    return 0;
}
