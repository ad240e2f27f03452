#pragma once
// An animation clip: keyframed curves on the local pose of an object and of its descendants
// and on numeric fields of their components, plus events that call a method by name.
// Loaded from JSON files under the asset root (see docs/animation.md) or built in code.
#include <ash/core/Asset.h>
#include <ash/core/Math.h>
#include <ash/core/Reflect.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ash::anim {

// Once: plays to the end, then stops (the last pose stays). Loop: wraps around.
// Clamp: holds the end pose and keeps playing until stopped.
enum class WrapMode { Once, Loop, Clamp };

enum class CurveTarget { Position, Rotation, Scale, Field };

struct ClipEvent {
    float time = 0;
    std::string method;  // called on every enabled behaviour of the player's object that has it
};

// One keyframed curve, interpolated linearly (rotations by slerp, the short way round).
// Before the first key it holds the first value, after the last the last value.
class Curve {
public:
    Curve() = default;
    Curve(std::string path, CurveTarget target, int width);

    std::string path;       // descendant of the player's object, "Arm/Hand"; empty: the object itself
    CurveTarget target = CurveTarget::Position;
    std::string component;  // Field: the component kind's registry name, "CharacterMover"
    std::string field;      // Field: the field's name in that kind's table, "height"
    int width = 3;          // floats per key: 3 for position and scale, 4 for rotations (w, x, y, z), 1..4 for fields

    // Keys stay sorted by time; a key at an existing time replaces it.
    void addKey(float time, std::span<const float> value);
    void addKey(float time, float v) { addKey(time, std::span<const float>(&v, 1)); }
    void addKey(float time, Vec2 v) { addKey(time, std::span<const float>(&v.x, 2)); }
    void addKey(float time, Vec3 v) { addKey(time, std::span<const float>(&v.x, 3)); }
    void addKey(float time, Vec4 v) { addKey(time, std::span<const float>(&v.x, 4)); }
    void addKey(float time, Quat q);
    // Rotation keys given as Euler angles in degrees (pitch x, yaw y, roll z).
    void addEulerKey(float time, Vec3 degrees) { addKey(time, eulerDegrees(degrees)); }

    std::size_t keyCount() const { return times_.size(); }
    float keyTime(std::size_t i) const { return times_[i]; }
    float lastTime() const { return times_.empty() ? 0.0f : times_.back(); }

    // Writes `width` floats for time t into out.
    void sample(float t, float* out) const;
    Quat sampleRotation(float t) const;

private:
    // Index of the last key at or before t, and the blend towards the next key.
    std::size_t locate(float t, float& f) const;
    std::vector<float> times_;
    std::vector<float> values_;
};

struct AnimationClip : Asset {
    static constexpr const char* kAssetKind = "AnimationClip";

    AnimationClip() = default;
    AnimationClip(std::string name, float length, WrapMode wrap = WrapMode::Once)
        : name(std::move(name)), length(length), wrap(wrap) {}

    std::string name;          // what players call it by
    float length = 0;          // seconds
    WrapMode wrap = WrapMode::Once;
    std::vector<Curve> curves;
    std::vector<ClipEvent> events;  // kept sorted by time

    // Curve builders for code-made clips: each returns a new curve to add keys to.
    Curve& position(std::string path = {});
    Curve& rotation(std::string path = {});
    Curve& scale(std::string path = {});
    Curve& field(std::string path, std::string component, std::string fieldName, int width = 1);
    // Times are clamped into [0, length].
    void addEvent(float time, std::string method);

    // Parses the JSON form; nullptr with `error` naming the file and the bad entry.
    static std::shared_ptr<AnimationClip> fromJson(std::string_view text, const std::string& path, std::string& error);
    // The animation called `animation` of a glTF model (.glb bytes): a curve for each joint
    // (node) it moves, its path the node's names below the file's scene root, turned into this
    // world's axes. Played once; nullptr with `error` set when the file or the animation is bad.
    static std::shared_ptr<AnimationClip> fromGltf(std::string_view bytes, std::string_view animation,
                                                   const std::string& path, std::string& error);
};

}  // namespace ash::anim

ASH_ENUM_NAMES(ash::anim::WrapMode, "Once", "Loop", "Clamp");
