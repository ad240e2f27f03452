/*
 * Converts between Euler angles and quaternions, and holds small helpers for directions, angles
 * and stepping. Both Euler functions must keep the same order: roll about z applies first, then
 * pitch about x, then yaw about y.
 */
#include <ash/core/Math.h>

#include <algorithm>
#include <cmath>

namespace ash {

Quat eulerDegrees(Vec3 deg) {
    return angleAxisDegrees(deg.y, vec::up) * angleAxisDegrees(deg.x, vec::right) * angleAxisDegrees(deg.z, vec::forward);
}

static float wrap360(float a) {
    // fmod keeps the sign, so -90 stays -90 and becomes 270 below; a result within 0.0001 of 360
    // becomes 0.
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0;
    return a;
}

Vec3 toEulerDegrees(const Quat& qIn) {
    // Inverse of Ry * Rx * Rz.
    Quat q = glm::normalize(qIn);
    Mat4 m = glm::mat4_cast(q);
    // Column-major: m[col][row]. Rotation matrix R = Ry Rx Rz; R[row 1][col 2] = -sin(x).
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin gives NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        // Within about 0.26 degrees of straight up or down, yaw and roll turn about nearly the
        // same axis and cannot be told apart.
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    // With up parallel to forward the cross product vanishes, so z stands in for up, then a fixed
    // x axis if forward lies along z too.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: local x, y, z in world space
    return glm::normalize(glm::quat_cast(m));
}

float angleBetween(Vec3 a, Vec3 b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0;
    float c = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * 57.29578f;
}

float moveTowards(float current, float target, float maxStep) {
    // Landing exactly on the target prevents overshoot: from 5 towards 6 with step 2 gives 6, not
    // 7.
    if (std::abs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

}  // namespace ash
