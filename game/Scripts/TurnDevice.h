#pragma once
// The screen shown while the window is taller than it is wide (a phone held upright, a narrow
// window): the game's layouts need landscape. Its panel covers everything and takes every
// press; in the house the game pauses as when the player switches away, and stays paused
// until the player resumes.
#include <ash/core/Core.h>

namespace ashgrove {

class TurnDevice : public ash::Behaviour {
    ASH_COMPONENT(TurnDevice, ash::Behaviour)
public:
    ash::Ref<ash::SceneObject> panel;
    bool pauseGame = false;

    static bool upright();  // the screen is taller than wide

protected:
    void onStart() override;
    void onFrame() override;

private:
    void follow();
    bool shown_ = false;
};

}  // namespace ashgrove
