#pragma once
// The end scene ("TrappScen"): back to the main menu after InvokeMenu seconds, or earlier when
// the player skips it (Escape, Return, Space, a click, a tap) once the title has been up for
// SkipAfter seconds, so a key still held from the escape does not throw the ending away.
#include <ash/core/Core.h>

namespace ashgrove {

class EndScene : public ash::Behaviour {
    ASH_COMPONENT(EndScene, ash::Behaviour)
public:
    float InvokeMenu = 31;
    float SkipAfter = 1;

    // Loads the menu at once, as the timer would; only once.
    void Skip();

protected:
    void onStart() override;
    void onFrame() override;

private:
    void Menu();
    float shown_ = 0;  // seconds the title has been up
    bool leaving_ = false;
};

}  // namespace ashgrove
