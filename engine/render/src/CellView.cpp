/*
 * Finds the rooms in sight by walking from the camera's cell through openings, narrowing a screen
 * rectangle at each step. CellView::update rebuilds the cells, their links and their seen
 * rectangles, and has to run before a frame's queries. sees and nearSeen then test boxes against
 * that state, sees with the matrix stored by the update. With the eye in no cell, both answer
 * true.
 */
#include "CellView.h"

#include <ash/render/Visibility.h>

#include <array>

namespace ash::render {

void VisibilityCell::describe(TypeBuilder<VisibilityCell>& t) {
    t.field("boxMin", &VisibilityCell::boxMin).field("boxMax", &VisibilityCell::boxMax);
}

void VisibilityOpening::describe(TypeBuilder<VisibilityOpening>& t) {
    t.field("boxMin", &VisibilityOpening::boxMin).field("boxMax", &VisibilityOpening::boxMax);
}

namespace detail {
namespace {

// Boxes that only touch still count (a wall on the line between two rooms belongs to both).
constexpr float kTouch = 1e-3f;

bool touches(const Bounds& a, const Bounds& b) {
    return glm::all(glm::lessThanEqual(a.min, b.max + kTouch)) && glm::all(glm::lessThanEqual(b.min, a.max + kTouch));
}

// An opening joins the cells it reaches into, not those it merely touches (a doorway's sill lies
// on the ceiling of the room below).
bool overlaps(const Bounds& a, const Bounds& b) {
    // For a room starting at x = 5, an opening that ends at 5 fails (5 < 4.999 is false), while
    // one that ends at 5.1 passes.
    return glm::all(glm::lessThan(a.min, b.max - kTouch)) && glm::all(glm::lessThan(b.min, a.max - kTouch));
}

bool valid(const Bounds& b) { return glm::all(glm::lessThan(b.min, b.max)); }

// A walk deeper than this is cut short (every step narrows the view, so it ends long before).
constexpr int kMaxDepth = 32;
// Bounds the whole walk, since a cell is queued again whenever its seen rectangle grows.
constexpr int kMaxSteps = 4096;

}  // namespace

ScreenRect screenRectOf(const Mat4& viewProj, const Bounds& box) {
    ScreenRect r;
    int behind = 0;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: 5 (binary 101) takes max x, min y, max z.
        Vec3 p((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y, (i & 4) ? box.max.z : box.min.z);
        Vec4 c = viewProj * Vec4(p, 1);
        // Dividing by a zero or negative w would give an infinite or mirrored position.
        if (c.w <= 1e-4f) {
            ++behind;
            continue;
        }
        Vec2 ndc = Vec2(c) / c.w;
        r.min = glm::min(r.min, ndc);
        r.max = glm::max(r.max, ndc);
    }
    if (behind == 8) return {};
    // The box crosses the camera plane, so the corners in front understate what it covers; this
    // happens when standing in a doorway.
    if (behind > 0) return ScreenRect::full();
    // A box off to one side comes out with min beyond max, which empty() reports.
    return r.intersect(ScreenRect::full());
}

void CellView::update(Scene& scene, const Mat4& viewProj, Vec3 eye) {
    cells_.clear();
    openings_.clear();
    viewProj_ = viewProj;
    active_ = false;
    for (Component* c : scene.allComponents(typeOf<VisibilityCell>())) {
        auto* cell = static_cast<VisibilityCell*>(c);
        if (!cell->isLive()) continue;
        // Corners may be given in either order.
        Bounds b{glm::min(cell->boxMin, cell->boxMax), glm::max(cell->boxMin, cell->boxMax)};
        if (!valid(b)) {
            cell->reportMissing("boxMax", "makes an empty box with boxMin; the cell is left out");
            continue;
        }
        cells_.push_back({b, {}, {}});
    }
    if (cells_.empty()) return;
    for (Component* c : scene.allComponents(typeOf<VisibilityOpening>())) {
        auto* o = static_cast<VisibilityOpening*>(c);
        if (!o->isLive()) continue;
        Bounds b{glm::min(o->boxMin, o->boxMax), glm::max(o->boxMin, o->boxMax)};
        if (!valid(b)) {
            o->reportMissing("boxMax", "makes an empty box with boxMin; the opening is left out");
            continue;
        }
        const int index = int(openings_.size());
        openings_.push_back(b);
        std::vector<int> joined;
        for (std::size_t i = 0; i < cells_.size(); ++i)
            if (overlaps(cells_[i].box, b)) joined.push_back(int(i));
        // Links go both ways: an opening that joins three cells adds six.
        for (int a : joined)
            for (int other : joined)
                if (a != other) cells_[std::size_t(a)].links.push_back({index, other});
    }

    struct Step {
        int cell;
        ScreenRect through;
        int depth;
    };
    std::vector<Step> todo;
    // Cells may overlap, so the walk can start from several at once.
    for (std::size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i].box.contains(eye)) {
            cells_[i].seen = ScreenRect::full();
            todo.push_back({int(i), ScreenRect::full(), 0});
        }
    active_ = !todo.empty();
    for (int steps = 0; !todo.empty() && steps < kMaxSteps; ++steps) {
        Step s = todo.back();
        todo.pop_back();
        if (s.depth >= kMaxDepth) continue;
        for (const Link& l : cells_[std::size_t(s.cell)].links) {
            ScreenRect r = screenRectOf(viewProj_, openings_[std::size_t(l.opening)]).intersect(s.through);
            if (r.empty()) continue;
            Cell& next = cells_[std::size_t(l.cell)];
            // This also ends a step back through the same opening: rectangles only shrink along a
            // walk, so the cell just left already holds r.
            if (next.seen.contains(r)) continue;  // already seen through at least this much
            // seen grows to cover every way in, but the queued step carries r alone, so further
            // openings are clipped to the path really taken.
            next.seen = next.seen.unite(r);
            todo.push_back({l.cell, r, s.depth + 1});
        }
    }
}

bool CellView::sees(const Bounds& given, float inset) const {
    if (!active_) return true;
    const Vec3 shrink = glm::min(Vec3(inset), given.extents());
    const Bounds box{given.min + shrink, given.max - shrink};
    bool inAny = false;
    ScreenRect onScreen;
    bool projected = false;
    for (const Cell& c : cells_) {
        if (!touches(c.box, box)) continue;
        // Set before the seen test, so a box that touches only unseen cells ends as hidden.
        inAny = true;
        if (c.seen.empty()) continue;
        // The projection waits for the first seen cell and is then reused for the others.
        if (!projected) {
            onScreen = screenRectOf(viewProj_, box);
            projected = true;
        }
        if (onScreen.overlaps(c.seen)) return true;
    }
    return !inAny;
}

bool CellView::nearSeen(const Bounds& box) const {
    if (!active_) return true;
    bool inAny = false;
    for (const Cell& c : cells_) {
        if (!touches(c.box, box)) continue;
        // There is no screen test here: a caster outside the picture can still shade something
        // within it.
        if (!c.seen.empty()) return true;
        inAny = true;
    }
    return !inAny;
}

int CellView::seenCells() const {
    int n = 0;
    for (const Cell& c : cells_) n += c.seen.empty() ? 0 : 1;
    return n;
}

}  // namespace detail
}  // namespace ash::render
