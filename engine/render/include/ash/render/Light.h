#pragma once
// A light. Directional lights shine along the object's forward axis; point lights from the
// object's position up to `range`; spot lights along forward within `spotAngle` (full cone,
// degrees). Each frame the renderer takes the directional lights first, then the lights nearest
// the camera, up to the quality level's count. A light limited to a box lights nothing outside it.
#include <ash/core/Component.h>
#include <ash/core/Math.h>

namespace ash::render {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
    ASH_COMPONENT(Light, Component)
public:
    LightType lightType = LightType::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    bool shadows = false;  // the first shadowed directional or spot light gets the shadow map
    // A light kept to a box (world space): nothing outside it is lit, so a lamp stays in its
    // room instead of shining through the walls into the next one.
    bool limitToBox = false;
    Vec3 boxMin{0}, boxMax{0};
};

}  // namespace ash::render

ASH_ENUM_NAMES(ash::render::LightType, "Directional", "Point", "Spot");
