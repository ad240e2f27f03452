// Bakes the house's navigation mesh from its scene file and writes the file the scene names
// (NavMeshSettings.bakedFile), so the game loads it instead of baking at start.
//     build/tests/e2e/house/house_navbake [SCENE]      (default "Scene"; run after gen_scenes.py)
#include "Modules.h"

#include <ash/core/Core.h>
#include <ash/files/Files.h>
#include <ash/log/Log.h>
#include <ash/nav/NavMesh.h>
#include <ash/nav/NavMeshSettings.h>

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    const std::string name = argc > 1 ? argv[1] : "Scene";
    ash::Runtime rt;
    rt.assets().setRoot(ASHGROVE_SOURCE_DIR "/assets");
    ashgrove::installModules(rt, true);
    if (!rt.loadSceneNow(name)) {
        std::fprintf(stderr, "house_navbake: cannot load scene %s\n", name.c_str());
        return 1;
    }
    ash::NavMeshSettings* settings = nullptr;
    for (const auto& o : rt.scene().objects())
        if (auto* s = o->getComponent<ash::NavMeshSettings>()) settings = s;
    if (!settings || settings->bakedFile.empty()) {
        std::fprintf(stderr, "house_navbake: scene %s names no baked navigation file\n", name.c_str());
        return 1;
    }
    // Bake from the geometry, never from the old file.
    const std::string file = settings->bakedFile;
    settings->bakedFile.clear();
    auto& nav = rt.scene().service<ash::NavMesh>();
    if (!nav.bake()) {
        std::fprintf(stderr, "house_navbake: the bake failed\n");
        return 1;
    }
    const auto path = std::filesystem::path(rt.assets().root()) / file;
    std::filesystem::create_directories(path.parent_path());
    std::string error;
    if (!ash::files::writeReplacing(path.string(), nav.saveBaked(), error)) {
        std::fprintf(stderr, "house_navbake: %s\n", error.c_str());
        return 1;
    }
    std::printf("house_navbake: %s: %d polygons, baked in %.1f ms\n", path.string().c_str(), nav.polygonCount(),
                nav.lastBakeMilliseconds());
    return 0;
}
