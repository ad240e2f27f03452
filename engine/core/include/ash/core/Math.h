#pragma once
// Shared math types. The world is left-handed: +X right, +Y up, +Z forward. Rotations are
// unit quaternions; a positive angle about X pitches the view down, about Y turns it right.
// Euler angles are degrees, applied roll (Z), then pitch (X), then yaw (Y).
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace ash {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Colours are linear RGBA in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    Vec4 vec() const { return {r, g, b, a}; }
};

namespace vec {
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 forward{0, 0, 1};
}  // namespace vec

Quat eulerDegrees(Vec3 deg);        // (pitch x, yaw y, roll z) in degrees
Vec3 toEulerDegrees(const Quat& q); // inverse of eulerDegrees, each angle in [0, 360)
// Inline: turning something every frame is the commonest use, and the axis is often a constant.
inline Quat angleAxisDegrees(float deg, Vec3 axis) { return glm::angleAxis(glm::radians(deg), glm::normalize(axis)); }
Quat lookRotation(Vec3 forward, Vec3 up = vec::up);  // rotation whose +Z points along forward
// Unsigned angle in degrees between two vectors, 0 when either is (nearly) zero.
float angleBetween(Vec3 a, Vec3 b);
// Moves `current` towards `target` by at most maxStep.
float moveTowards(float current, float target, float maxStep);

}  // namespace ash
