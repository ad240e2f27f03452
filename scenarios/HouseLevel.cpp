/*
 * Builds the house from axis-aligned boxes on a 10 m grid, floor by floor: slabs, outer walls,
 * interior walls with doorways, then furniture. The stairs and the crates follow once both floors
 * stand. Builder does the placing and records what it makes in the House that is returned, so the
 * collider count and the door list grow as the walls go up. Slab gap, stairs and skipped cabinet
 * share hand-matched numbers and must change together.
 */
#include "HouseLevel.h"

#include <ash/core/SceneObject.h>
#include <ash/core/Transform.h>
#include <ash/nav/NavDoor.h>
#include <ash/physics/BoxShape.h>
#include <ash/physics/PhysicsBody.h>

#include <string>

namespace ash::level {

namespace {
constexpr float kWall = 0.2f;       // thickness
constexpr float kStorey = 2.8f;     // wall height
// Wall height plus slab makes 3.0, the same as House::kFloor2, so the ground floor's walls end at
// the underside of the upper slabs.
constexpr float kSlab = 0.2f;
constexpr float kDoorW = 0.9f;
constexpr float kDoorH = 2.1f;

struct Builder {
    Scene& scene;
    House& house;
    int n = 0;
    // Takes the lowest and highest corners; lo must be below hi on each axis, or the size turns
    // negative.
    void box(Vec3 lo, Vec3 hi) {
        SceneObject& o = scene.create("Box" + std::to_string(n++));
        o.setStatic(true);
        o.transform().setPosition((lo + hi) * 0.5f);
        o.addComponent<BoxShape>().size = hi - lo;
        ++house.staticColliders;
    }
    // A wall from a to b (along X or Z) on a floor, with a doorway in its middle when asked.
    void wall(Vec3 a, Vec3 b, float y0, bool door) {
        // The wall's height comes from y0 alone; the y of a and b is ignored. Points that differ
        // in z are taken as a wall along Z, and a must come before b.
        const bool alongX = a.z == b.z;
        auto span = [&](float s0, float s1, float h0, float h1) {
            if (alongX) box({s0, y0 + h0, a.z - kWall / 2}, {s1, y0 + h1, a.z + kWall / 2});
            else box({a.x - kWall / 2, y0 + h0, s0}, {a.x + kWall / 2, y0 + h1, s1});
        };
        const float s0 = alongX ? a.x : a.z, s1 = alongX ? b.x : b.z;
        if (!door) {
            span(s0, s1, 0, kStorey);
            return;
        }
        // A wall from 0 to 10 has its middle at 5: solid pieces run 0 to 4.55 and 5.45 to 10, and
        // the lintel fills 2.1 to 2.8 m above the gap.
        const float mid = (s0 + s1) / 2;
        span(s0, mid - kDoorW / 2, 0, kStorey);
        span(mid + kDoorW / 2, s1, 0, kStorey);
        span(mid - kDoorW / 2, mid + kDoorW / 2, kDoorH, kStorey);  // lintel
        SceneObject& d = scene.create("Door" + std::to_string(house.doors.size()));
        d.transform().setPosition(alongX ? Vec3(mid, y0, a.z) : Vec3(a.x, y0, mid));
        auto& nd = d.addComponent<NavDoor>();
        // The door volume is wider than the 0.9 m gap and deeper than the 0.2 m wall, so it
        // reaches past the opening on all sides; its centre is half its height, which puts its
        // base on the floor.
        nd.size = alongX ? Vec3(1.0f, 2.2f, 0.6f) : Vec3(0.6f, 2.2f, 1.0f);
        nd.center = {0, 1.1f, 0};
        nd.isClosed = false;
        house.doors.push_back(&d);
    }
};
}  // namespace

House buildHouse(Scene& scene, int crates) {
    House house;
    Scene::Batch batch(scene);
    Builder b{scene, house};
    for (int floor = 0; floor < 2; ++floor) {
        const float y0 = floor ? House::kFloor2 : 0.0f;
        // Slabs under each room; the upper floor leaves a stairwell in room (0, 0).
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 3; ++row) {
                const float x0 = col * 10.0f, z0 = row * 10.0f;
                if (floor == 1 && col == 0 && row == 0) {
                    // Three slabs leave a hole from x 1 to 2.2 and z 0 to 5.5. The far edge is
                    // where the top step ends: 1 + 15 x 0.3 = 5.5, at height 15 x 0.2 = 3.0.
                    b.box({x0, y0 - kSlab, z0}, {1, y0, z0 + 10});
                    b.box({2.2f, y0 - kSlab, z0}, {x0 + 10, y0, z0 + 10});
                    b.box({1, y0 - kSlab, 5.5f}, {2.2f, y0, z0 + 10});
                    continue;
                }
                b.box({x0, y0 - kSlab, z0}, {x0 + 10, y0, z0 + 10});
            }
        // Outer walls in 10 m pieces.
        for (int i = 0; i < 4; ++i) {
            b.wall({i * 10.0f, 0, 0}, {i * 10.0f + 10, 0, 0}, y0, false);
            b.wall({i * 10.0f, 0, 30}, {i * 10.0f + 10, 0, 30}, y0, false);
        }
        for (int i = 0; i < 3; ++i) {
            b.wall({0, 0, i * 10.0f}, {0, 0, i * 10.0f + 10}, y0, false);
            b.wall({40, 0, i * 10.0f}, {40, 0, i * 10.0f + 10}, y0, false);
        }
        // Interior walls, each with a doorway.
        for (int z : {10, 20})
            for (int i = 0; i < 4; ++i) b.wall({i * 10.0f, 0, float(z)}, {i * 10.0f + 10, 0, float(z)}, y0, true);
        // With the 8 walls along X these 9 make 17 doorways a floor, 34 in the house.
        for (int x : {10, 20, 30})
            for (int i = 0; i < 3; ++i) b.wall({float(x), 0, i * 10.0f}, {float(x), 0, i * 10.0f + 10}, y0, true);
        // Furniture: four cabinets in the corners and a table in the middle of every room.
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 3; ++row) {
                const float x0 = col * 10.0f, z0 = row * 10.0f;
                const Vec3 corners[4] = {{1.5f, 0, 1.5f}, {8.5f, 0, 1.5f}, {1.5f, 0, 8.5f}, {8.5f, 0, 8.5f}};
                for (int k = 0; k < 4; ++k) {
                    // Skipped on both floors: upstairs this corner lies over the stairwell.
                    if (col == 0 && row == 0 && k == 0) continue;  // the stairs
                    const Vec3 c = Vec3(x0, y0, z0) + corners[k];
                    b.box(c - Vec3(0.5f, 0, 0.3f), c + Vec3(0.5f, 1.8f, 0.3f));
                }
                const Vec3 t(x0 + 5, y0, z0 + 5);
                b.box(t - Vec3(0.75f, 0, 0.4f), t + Vec3(0.75f, 0.8f, 0.4f));
            }
    }
    // Stairs: 15 steps of 0.2 m rise and 0.3 m run up to the upper floor.
    for (int i = 0; i < 15; ++i) b.box({1, 0, 1 + 0.3f * i}, {2.2f, 0.2f * (i + 1), 1 + 0.3f * (i + 1)});
    // Crates on the floors, away from furniture.
    for (int i = 0; i < crates; ++i) {
        // Crates fill the 12 rooms of one floor, then the other, then start a second layer. Crate
        // 29 goes to column 1, row 1, ground floor, layer 1, so its centre is at 0.9 m. Layers are
        // 0.6 m apart for 0.5 m crates, so they start without touching.
        const int col = i % 4, row = (i / 4) % 3, floor = (i / 12) % 2;
        Vec3 p = House::room(col, row, floor) + Vec3(2.5f, 0.3f + 0.6f * float(i / 24), -2.5f);
        SceneObject& c = scene.create("Crate" + std::to_string(i));
        c.transform().setPosition(p);
        c.addComponent<BoxShape>().size = Vec3(0.5f);
        c.addComponent<PhysicsBody>().mass = 5;
        house.crates.push_back(&c);
    }
    return house;
}

}  // namespace ash::level
