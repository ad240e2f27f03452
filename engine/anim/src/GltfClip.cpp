// Clips from the animations of a glTF model (the characters' Blender-made motions).
#include "GltfClip.h"

#include <fmt/format.h>

#include <cmath>
#include <map>

namespace ash::anim {
namespace {

// The path of a node from below its scene root (the object the player sits on) down to it.
bool nodePaths(const tinygltf::Model& model, std::map<int, std::string>& out, std::string& why) {
    std::vector<int> parent(model.nodes.size(), -1);
    for (std::size_t n = 0; n < model.nodes.size(); ++n)
        for (int c : model.nodes[n].children) {
            if (c < 0 || std::size_t(c) >= model.nodes.size() || parent[std::size_t(c)] >= 0 || std::size_t(c) == n)
                return why = "the nodes do not form a tree", false;
            parent[std::size_t(c)] = int(n);
        }
    for (std::size_t n = 0; n < model.nodes.size(); ++n) {
        std::string path;
        int at = int(n);
        for (std::size_t depth = 0; parent[std::size_t(at)] >= 0; ++depth) {
            if (depth > model.nodes.size()) return why = "the nodes do not form a tree", false;
            const std::string& name = model.nodes[std::size_t(at)].name;
            if (name.empty()) return why = fmt::format("node {} has no name", at), false;
            path = path.empty() ? name : name + "/" + path;
            at = parent[std::size_t(at)];
        }
        out[int(n)] = path;
    }
    return true;
}

bool finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

}  // namespace

std::shared_ptr<const GltfClipSource> readClipSource(std::string_view bytes, std::string& why) {
    auto source = std::make_shared<GltfClipSource>();
    if (!gltf::readDocument(bytes, source->model, why)) return nullptr;
    if (!nodePaths(source->model, source->paths, why)) return nullptr;
    return source;
}

std::shared_ptr<AnimationClip> AnimationClip::fromGltf(std::string_view bytes, std::string_view animation,
                                                      const std::string& path, std::string& error) {
    std::string why;
    auto source = readClipSource(bytes, why);
    if (!source) {
        error = fmt::format("{}: {}", path, why);
        return nullptr;
    }
    return clipFromSource(*source, animation, path, error);
}

std::shared_ptr<AnimationClip> clipFromSource(const GltfClipSource& source, std::string_view animation,
                                              const std::string& path, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = fmt::format("{}: {}", path, why);
        return std::shared_ptr<AnimationClip>();
    };
    const tinygltf::Model& model = source.model;
    std::string why;
    const tinygltf::Animation* anim = nullptr;
    for (const auto& a : model.animations)
        if (a.name == animation) anim = &a;
    if (!anim) return fail(fmt::format("no animation called \"{}\"", animation));
    const std::map<int, std::string>& paths = source.paths;

    auto clip = std::make_shared<AnimationClip>(std::string(animation), 0.0f, WrapMode::Once);
    clip->path = path;
    for (std::size_t c = 0; c < anim->channels.size(); ++c) {
        const tinygltf::AnimationChannel& ch = anim->channels[c];
        const std::string what = fmt::format("channel {}", c);
        if (ch.target_node < 0 || std::size_t(ch.target_node) >= model.nodes.size()) return fail(what + ": no such node");
        if (ch.sampler < 0 || std::size_t(ch.sampler) >= anim->samplers.size()) return fail(what + ": no such sampler");
        const tinygltf::AnimationSampler& s = anim->samplers[std::size_t(ch.sampler)];
        const bool rotation = ch.target_path == "rotation";
        if (!rotation && ch.target_path != "translation" && ch.target_path != "scale") continue;  // morph weights
        gltf::AccessorView in, out;
        if (!gltf::viewAccessor(model, s.input, TINYGLTF_TYPE_SCALAR, in, why, what + " times")) return fail(why);
        if (!gltf::viewAccessor(model, s.output, rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, out, why, what + " values"))
            return fail(why);
        if (in.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) return fail(what + ": times are not floats");
        if (out.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT && !out.normalized) return fail(what + ": values are neither floats nor normalized");
        // Cubic splines store an in-tangent, the value and an out-tangent a key: the values are kept.
        const bool cubic = s.interpolation == "CUBICSPLINE";
        if (out.count != in.count * (cubic ? 3 : 1)) return fail(what + ": times and values differ in count");
        if (in.count == 0) continue;

        const tinygltf::Node& node = model.nodes[std::size_t(ch.target_node)];
        // The node's rest value in glTF's axes: a curve that never leaves it is dropped.
        float rest[4] = {0, 0, 0, 1};
        if (rotation && node.rotation.size() == 4)
            for (int k = 0; k < 4; ++k) rest[k] = float(node.rotation[std::size_t(k)]);
        if (ch.target_path == "translation") {
            rest[0] = rest[1] = rest[2] = 0;
            if (node.translation.size() == 3)
                for (int k = 0; k < 3; ++k) rest[k] = float(node.translation[std::size_t(k)]);
        }
        if (ch.target_path == "scale") {
            rest[0] = rest[1] = rest[2] = 1;
            if (node.scale.size() == 3)
                for (int k = 0; k < 3; ++k) rest[k] = float(node.scale[std::size_t(k)]);
        }
        const int width = rotation ? 4 : 3;
        Curve curve(paths.at(ch.target_node), rotation ? CurveTarget::Rotation : ch.target_path == "scale" ? CurveTarget::Scale
                                                                                                      : CurveTarget::Position,
                    rotation ? 4 : 3);
        bool moves = false;
        float previous = -1;
        for (std::size_t k = 0; k < in.count; ++k) {
            float t = in.real(k, 0);
            if (!std::isfinite(t) || t < 0 || t < previous) return fail(what + fmt::format(": key {} has a bad time", k));
            previous = t;
            float v[4] = {0, 0, 0, 0};
            const std::size_t at = cubic ? k * 3 + 1 : k;
            for (int i = 0; i < width; ++i) v[i] = out.real(at, i);
            if (!finite(v, width)) return fail(what + fmt::format(": key {} holds a value that is not finite", k));
            for (int i = 0; i < width; ++i) moves = moves || std::abs(v[i] - rest[i]) > 1e-5f;
            // Into this world's axes: x mirrored (a rotation's y and z turn the other way).
            if (rotation) {
                Quat q(v[3], v[0], -v[1], -v[2]);
                if (glm::length(q) < 1e-6f) return fail(what + fmt::format(": key {} is a zero quaternion", k));
                curve.addKey(t, q);
            } else {
                if (ch.target_path == "translation") v[0] = -v[0];
                curve.addKey(t, Vec3(v[0], v[1], v[2]));
            }
            clip->length = std::max(clip->length, t);
        }
        if (moves) clip->curves.push_back(std::move(curve));
    }
    return clip;
}

}  // namespace ash::anim
