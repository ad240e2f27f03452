// Scene files through the check pass, with every component kind of the game registered.
#include "FuzzKit.h"
#include "Modules.h"

#include <ash/core/Runtime.h>
#include <ash/scene/SceneFile.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ash::fuzz::quiet();
    static ash::Runtime* rt = [] {
        auto* r = new ash::Runtime();
        ashgrove::installModules(*r, true);
        return r;
    }();
    std::string error;
    auto bp = ash::scene::read(*rt, ash::fuzz::text(data, size), "fuzz.json", error);
    if (!bp && error.empty()) std::abort();  // a refusal always says why
    return 0;
}
