#include <ash/anim/Anim.h>
#include <ash/core/Core.h>

#include "GltfClip.h"

#include <nlohmann/json.hpp>

namespace ash::anim {
namespace {

// The model file read last, by its full path: a character's clips load one after another.
struct LastModel {
    std::string file;
    std::shared_ptr<const GltfClipSource> source;
};

// "models/characters/mom.glb#Walk": the animation Walk of that model.
std::shared_ptr<AnimationClip> loadMotion(Assets& assets, LastModel& last, const std::string& path, std::string& error) {
    const auto hash = path.rfind('#');
    if (hash == std::string::npos || hash + 1 == path.size()) {
        error = path + ": a model's clip is named as FILE.glb#ANIMATION";
        return nullptr;
    }
    const std::string file = path.substr(0, hash);
    const auto full = assets.fullPath(file).value_or(file);
    if (!last.source || last.file != full) {
        auto bytes = assets.readFile(file, &error);
        if (!bytes) return nullptr;
        std::string why;
        auto source = readClipSource(*bytes, why);
        if (!source) {
            error = path + ": " + why;
            return nullptr;
        }
        last = {full, std::move(source)};
    }
    return clipFromSource(*last.source, path.substr(hash + 1), path, error);
}

bool isMotionPath(const std::string& path) {
    return path.find(".glb#") != std::string::npos || path.find(".gltf#") != std::string::npos;
}

std::shared_ptr<Asset> loadClip(Assets& assets, LastModel& last, const std::string& path, std::string& error) {
    if (isMotionPath(path)) return loadMotion(assets, last, path, error);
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
    auto motion = loadMotion(assets, last, j["motion"].get<std::string>(), error);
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
    auto last = std::make_shared<LastModel>();
    rt.assets().setLoader(AnimationClip::kAssetKind, [last](Assets& assets, const std::string& path, std::string& error) {
        return loadClip(assets, *last, path, error);
    });
}

}  // namespace ash::anim
