// JSON meshes: an accepted mesh only indexes vertices it has.
#include "FuzzKit.h"

#include <ash/render/Mesh.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ash::fuzz::quiet();
    std::string error;
    auto mesh = ash::render::parseMeshFile(ash::fuzz::text(data, size), error);
    if (!mesh) return 0;
    for (std::uint32_t i : mesh->indices)
        if (i >= mesh->positions.size()) std::abort();
    return 0;
}
