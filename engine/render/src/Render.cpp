#include <ash/render/Render.h>

#include <ash/core/Behaviour.h>
#include <ash/core/Component.h>
#include <ash/core/Reflect.h>
#include <ash/render/Camera.h>
#include <ash/render/EnvironmentSettings.h>
#include <ash/render/Gltf.h>
#include <ash/render/HeadLookAt.h>
#include <ash/render/Light.h>
#include <ash/render/Visibility.h>
#include <ash/render/Material.h>
#include <ash/render/Mesh.h>
#include <ash/render/MeshHolder.h>
#include <ash/render/MeshDrawer.h>
#include <ash/render/OutlineHighlight.h>
#include <ash/render/PostEffects.h>
#include <ash/render/Skin.h>
#include <ash/render/Texture.h>

#include "JsonRead.h"

#include <ash/log/Log.h>

#include <nlohmann/json.hpp>

namespace ash::render {
namespace {

constexpr std::string_view kPrimitive = "primitive:";
constexpr unsigned kMaxAnisoLevel = 16;  // what any GPU offers

std::shared_ptr<Asset> loadMesh(Assets& assets, const std::string& path, std::string& error) {
    if (path.starts_with(kPrimitive)) {
        auto m = makePrimitive(std::string_view(path).substr(kPrimitive.size()));
        if (!m) error = "unknown primitive \"" + path + "\" (cube, plane, quad, sphere, capsule, cylinder)";
        return m;
    }
    auto text = assets.readFile(path, &error);
    if (!text) return nullptr;
    std::string why;
    auto m = isGltfPath(path) ? parseGltf(*text, why) : parseMeshFile(*text, why);
    if (!m) {
        error = path + ": " + why;
        return nullptr;
    }
    for (auto& material : m->materials) material->path = path + "#" + material->path;
    return m;
}

std::shared_ptr<Asset> loadMaterial(Assets& assets, const std::string& path, std::string& error) {
    auto text = assets.readFile(path, &error);
    if (!text) return nullptr;
    std::string why;
    auto m = parseMaterialFile(assets, *text, why);
    if (!m) error = path + ": " + why;
    return m;
}

std::shared_ptr<Asset> loadTexture(Assets& assets, const std::string& path, std::string& error) {
    auto bytes = assets.readFile(path, &error);
    if (!bytes) return nullptr;
    std::string why;
    auto t = decodeImage(*bytes, why);
    if (!t) {
        error = path + ": " + why;
        return nullptr;
    }
    // Optional sampling options beside the image: NAME.png.json.
    std::string ignored;
    if (auto side = assets.readFile(path + ".json", &ignored)) {
        auto j = nlohmann::json::parse(*side, nullptr, false);
        if (!j.is_object()) {
            error = path + ".json: not a JSON object";
            return nullptr;
        }
        try {
            for (auto& [key, value] : j.items()) {
                if (key == "nearest") t->nearest = jsonread::flag(value, "\"nearest\"");
                else if (key == "repeat") t->repeat = jsonread::flag(value, "\"repeat\"");
                else if (key == "mipmaps") t->mipmaps = jsonread::flag(value, "\"mipmaps\"");
                else if (key == "anisoLevel") t->anisoLevel = int(jsonread::wholeNumber(value, "\"anisoLevel\"", kMaxAnisoLevel));
                else throw std::runtime_error("unknown key \"" + log::printable(key) + "\"");
            }
        } catch (const std::exception& e) {
            error = path + ".json: " + e.what();
            return nullptr;
        }
    }
    return t;
}

}  // namespace

void install(Runtime& rt) {
    Registry& reg = Registry::global();
    reg.add<Camera>();
    reg.add<MeshHolder>();
    reg.add<MeshDrawer>();
    reg.add<Light>();
    reg.add<EnvironmentSettings>();
    reg.add<PostEffects>();
    reg.add<OutlineHighlight>();
    reg.add<HeadLookAt>();
    reg.add<Skin>();
    reg.add<VisibilityCell>();
    reg.add<VisibilityOpening>();

    Assets& a = rt.assets();
    a.setLoader(Mesh::kAssetKind, loadMesh);
    a.setLoader(Material::kAssetKind, loadMaterial);
    a.setLoader(Texture::kAssetKind, loadTexture);
}

}  // namespace ash::render
