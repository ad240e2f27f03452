#pragma once
// Rectangles and the scale-and-offset maps between widget spaces. Widgets are axis-aligned:
// a rectangle's place in its parent is an offset and a per-axis scale, no rotation.
#include <ash/core/Math.h>

#include <cmath>

#include <optional>

namespace ash {

struct UiRect {
    Vec2 min{0}, max{0};

    static UiRect fromMinSize(Vec2 min, Vec2 size) { return {min, min + size}; }
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    // Edges count as inside.
    bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
    bool operator==(const UiRect&) const = default;
};

// p' = offset + scale * p, per axis.
struct UiAffine {
    Vec2 offset{0};
    Vec2 scale{1};

    Vec2 apply(Vec2 p) const { return offset + scale * p; }
    // Mirrored scales keep min below max.
    UiRect apply(const UiRect& r) const {
        Vec2 a = apply(r.min), b = apply(r.max);
        return {glm::min(a, b), glm::max(a, b)};
    }
    // this after inner: first inner, then this.
    UiAffine operator*(const UiAffine& inner) const { return {offset + scale * inner.offset, scale * inner.scale}; }
    // None when a scale is (nearly) zero: a collapsed rectangle has no inside.
    std::optional<UiAffine> inverse() const {
        if (std::abs(scale.x) < 1e-8f || std::abs(scale.y) < 1e-8f) return std::nullopt;
        Vec2 s = 1.0f / scale;
        return UiAffine{-offset * s, s};
    }
    bool operator==(const UiAffine&) const = default;
};

}  // namespace ash
