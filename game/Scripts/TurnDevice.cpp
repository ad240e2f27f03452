#include "Scripts/TurnDevice.h"

#include <ash/render/Screen.h>

namespace ashgrove {

void TurnDevice::describe(ash::TypeBuilder<TurnDevice>& t) {
    t.field("panel", &TurnDevice::panel).field("pauseGame", &TurnDevice::pauseGame).state("shown", &TurnDevice::shown_);
}

bool TurnDevice::upright() { return ash::render::Screen::height() > ash::render::Screen::width(); }

void TurnDevice::onStart() {
    if (!panel) reportMissing("panel", "is not set; an upright screen shows the landscape layout");
    follow();
}

void TurnDevice::onFrame() { follow(); }

void TurnDevice::follow() {
    const bool up = upright();
    if (up == shown_ && (!panel || panel->activeSelf() == up)) return;
    shown_ = up;
    if (panel) panel->setActive(up);
    // The house stops as when the window loses the focus: nobody is caught while turning.
    if (up && pauseGame) input().loseFocus();
}

}  // namespace ashgrove
