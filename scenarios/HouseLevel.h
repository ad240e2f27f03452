#pragma once
// A generated two-floor house for benchmarks and tests: 40 x 30 m per floor, 24 rooms of
// 10 x 10 m, 0.9 m doorways (each with a NavDoor), stairs in the first room, furniture,
// about 300 static box colliders, and optionally dynamic crates.
#include <ash/core/Scene.h>

#include <vector>

namespace ash::level {

struct House {
    static constexpr float kFloor2 = 3.0f;  // height of the upper floor's surface
    std::vector<SceneObject*> doors;        // one per interior doorway
    std::vector<SceneObject*> crates;
    int staticColliders = 0;
    // Centre of room (col 0..3, row 0..2) on a floor (0, 1), at floor height.
    static Vec3 room(int col, int row, int floor) { return {col * 10 + 5.0f, floor ? kFloor2 : 0.0f, row * 10 + 5.0f}; }
};

// Builds the house into the scene (physics and nav must be installed). `crates` dynamic bodies.
House buildHouse(Scene& scene, int crates = 20);

}  // namespace ash::level
