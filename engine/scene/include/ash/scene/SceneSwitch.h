#pragma once
// A behaviour whose Load() (bound to a button in a scene file) loads a named scene at the end
// of the frame: menus and stand-in screens use it.
#include <ash/core/Behaviour.h>

#include <string>

namespace ash {

class SceneSwitch : public Behaviour {
    ASH_COMPONENT(SceneSwitch, Behaviour)
public:
    std::string sceneName;
    void Load();
};

}  // namespace ash
