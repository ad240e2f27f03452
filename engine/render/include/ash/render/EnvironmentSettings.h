#pragma once
// Scene-file values for the scene's Environment (fog and ambient light). Only the starting
// values: game code changes the Environment service itself.
#include <ash/core/Component.h>
#include <ash/core/Math.h>

namespace ash::render {

class EnvironmentSettings : public Component {
    ASH_COMPONENT(EnvironmentSettings, Component)
public:
    bool fog = true;
    Color fogColor{0, 0, 0, 1};
    float fogStart = 15;
    float fogEnd = 90;
    Color ambientLight{0.2f, 0.2f, 0.22f, 1};

protected:
    void onCreate() override;
};

}  // namespace ash::render
