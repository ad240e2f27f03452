#pragma once
// The look of a scene's air and shadows: linear fog (colour, start, end) and the ambient light.
// A per-scene service that game code sets (scene.service<Environment>()); its starting values
// come from the scene's EnvironmentSettings component when there is one.
#include <ash/core/Math.h>
#include <ash/core/Scene.h>

namespace ash::render {

class EnvironmentSettings;

class Environment : public SceneService {
public:
    explicit Environment(Scene& s);

    bool fog = true;
    Color fogColor{0, 0, 0, 1};
    float fogStart = 15;  // metres from the camera where fog begins
    float fogEnd = 90;    // metres where it hides everything
    Color ambientLight{0.2f, 0.2f, 0.22f, 1};

    // Fog amount (0 clear .. 1 hidden) at a distance, as the renderer applies it.
    float fogFactor(float distance) const;

    // Takes the values of a settings component unless one was taken already (game code that
    // set values during creation keeps them).
    void adopt(const EnvironmentSettings& s);

private:
    bool adopted_ = false;
};

}  // namespace ash::render
