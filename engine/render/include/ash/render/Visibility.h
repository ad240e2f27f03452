#pragma once
// Visibility by cells and openings, for buildings of rooms: a cell is a box of space (a room), an
// opening a box where two cells meet (a doorway, a stairwell). While the main camera stands in a
// cell, the renderer draws only what it can see of that cell and of the cells seen through
// openings (each through the part of the screen its openings leave), and takes lights and shadow
// casters from those cells only. An opening joins every cell its box overlaps; whatever lies in no
// cell, and everything while the camera is in none, is culled by the view volume alone.
#include <ash/core/Component.h>
#include <ash/core/Math.h>

namespace ash::render {

class VisibilityCell : public Component {
    ASH_COMPONENT(VisibilityCell, Component)
public:
    Vec3 boxMin{0}, boxMax{0};  // world space
};

class VisibilityOpening : public Component {
    ASH_COMPONENT(VisibilityOpening, Component)
public:
    Vec3 boxMin{0}, boxMax{0};  // world space; spans the wall (or floor) between the cells it joins
};

}  // namespace ash::render
