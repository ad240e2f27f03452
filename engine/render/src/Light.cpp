#include <ash/render/Light.h>

namespace ash::render {

void Light::describe(TypeBuilder<Light>& t) {
    t.field("lightType", &Light::lightType)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows)
        .field("limitToBox", &Light::limitToBox)
        .field("boxMin", &Light::boxMin)
        .field("boxMax", &Light::boxMax);
}

}  // namespace ash::render
