#pragma once
// The pause screen's own buttons beside the game controller's Resume and Main menu: the
// controls of the current input mode (read-only: the menu binds keys), and Quit.
#include <ash/core/Core.h>

namespace ash {
class Text;
}

namespace ashgrove {

class PauseMenu : public ash::Behaviour {
    ASH_COMPONENT(PauseMenu, ash::Behaviour)
public:
    ash::Ref<ash::SceneObject> options;   // the options and the buttons
    ash::Ref<ash::SceneObject> controls;  // the controls text and its Back button
    ash::Ref<ash::Text> controlsText;

    void ShowControls();
    void ShowOptions();
    // Writes the store and ends the program.
    void Quit();

protected:
    void onEnabled() override;

private:
    void focusFirst(ash::SceneObject* group);
};

}  // namespace ashgrove
