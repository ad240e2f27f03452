// Material files; the textures they name are looked up in an empty asset folder.
#include "FuzzKit.h"

#include <ash/core/Runtime.h>
#include <ash/render/Material.h>
#include <ash/render/Render.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ash::fuzz::quiet();
    static ash::Runtime* rt = [] {
        auto* r = new ash::Runtime();
        ash::render::install(*r);
        r->assets().setRoot((ash::fuzz::scratch() / "assets").string());
        return r;
    }();
    rt->assets().clearCache();
    std::string error;
    auto m = ash::render::parseMaterialFile(rt->assets(), ash::fuzz::text(data, size), error);
    if (!m && error.empty()) std::abort();
    return 0;
}
