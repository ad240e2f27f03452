#pragma once
// Which visibility cells the main camera sees this frame, and through which part of the screen.
#include <ash/core/Math.h>
#include <ash/core/Scene.h>
#include <ash/render/Geometry.h>

#include <vector>

namespace ash::render::detail {

// A rectangle in normalised device coordinates (-1..1 on both axes).
struct ScreenRect {
    Vec2 min{1}, max{-1};  // empty until something is added
    static ScreenRect full() { return {Vec2(-1), Vec2(1)}; }
    bool empty() const { return min.x > max.x || min.y > max.y; }
    bool overlaps(const ScreenRect& o) const {
        return !empty() && !o.empty() && min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    bool contains(const ScreenRect& o) const {
        return o.empty() || (!empty() && min.x <= o.min.x && min.y <= o.min.y && max.x >= o.max.x && max.y >= o.max.y);
    }
    ScreenRect intersect(const ScreenRect& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
    ScreenRect unite(const ScreenRect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {glm::min(min, o.min), glm::max(max, o.max)};
    }
};

// Where a box lands on the screen: its corners' rectangle, clamped to the screen; the whole
// screen when part of it is at or behind the camera plane, nothing when all of it is.
ScreenRect screenRectOf(const Mat4& viewProj, const Bounds& box);

class CellView {
public:
    // Finds the cells holding `eye` and walks from them through every opening in view.
    void update(Scene& scene, const Mat4& viewProj, Vec3 eye);
    // False while the camera is in no cell (or the scene has none): nothing is culled by cells.
    bool active() const { return active_; }
    // Whether any of the box may be seen: it touches a seen cell inside the part of the screen
    // that cell is seen through, or it touches no cell at all. `inset` shrinks the box first.
    bool sees(const Bounds& box, float inset = 0) const;
    // Whether the box touches a seen cell at all (or no cell): what may throw a shadow into view.
    bool nearSeen(const Bounds& box) const;
    int seenCells() const;

private:
    struct Link {
        int opening, cell;
    };
    struct Cell {
        Bounds box;
        std::vector<Link> links;
        ScreenRect seen;
    };
    std::vector<Cell> cells_;
    std::vector<Bounds> openings_;
    Mat4 viewProj_{1};
    bool active_ = false;
};

}  // namespace ash::render::detail
