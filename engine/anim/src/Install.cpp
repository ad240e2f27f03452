#include <ash/anim/Anim.h>
#include <ash/core/Core.h>

#include <nlohmann/json.hpp>

namespace ash::anim {
namespace {

// "models/characters/mom.glb#Walk": the animation Walk of that model.
std::shared_ptr<AnimationClip> loadMotion(Assets& assets, const std::string& path, std::string& error) {
    const auto hash = path.rfind('#');
    if (hash == std::string::npos || hash + 1 == path.size()) {
        error = path + ": a model's clip is named as FILE.glb#ANIMATION";
        return nullptr;
    }
    auto bytes = assets.readFile(path.substr(0, hash), &error);
    if (!bytes) return nullptr;
    return AnimationClip::fromGltf(*bytes, path.substr(hash + 1), path, error);
}

bool isMotionPath(const std::string& path) {
    return path.find(".glb#") != std::string::npos || path.find(".gltf#") != std::string::npos;
}

std::shared_ptr<Asset> loadClip(Assets& assets, const std::string& path, std::string& error) {
    if (isMotionPath(path)) return loadMotion(assets, path, error);
    auto text = assets.readFile(path, &error);
    if (!text) return nullptr;
    auto clip = AnimationClip::fromJson(*text, path, error);
    if (!clip) return nullptr;
    // A clip file may take its motion from a model ("motion": "FILE.glb#ANIMATION") and add
    // the game's own parts: its name, wrap mode, events and any further curves.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("motion")) return clip;
    if (!j["motion"].is_string() || !isMotionPath(j["motion"].get<std::string>())) {
        error = path + ": \"motion\" names a model's animation, FILE.glb#ANIMATION";
        return nullptr;
    }
    auto motion = loadMotion(assets, j["motion"].get<std::string>(), error);
    if (!motion) {
        error = path + ": " + error;
        return nullptr;
    }
    std::vector<Curve> curves = std::move(motion->curves);
    for (auto& c : clip->curves) curves.push_back(std::move(c));
    clip->curves = std::move(curves);
    if (!j.contains("length")) clip->length = std::max(clip->length, motion->length);
    return clip;
}

}  // namespace

void install(Runtime& rt) {
    registerCoreComponents();
    Registry::global().add<AnimationPlayer>();
    rt.assets().setLoader(AnimationClip::kAssetKind, loadClip);
}

}  // namespace ash::anim
