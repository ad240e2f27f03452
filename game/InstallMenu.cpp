// Registers the menu and the scenes that frame a game, and applies the player's program-wide
// options (volumes, brightness, key bindings) from the store once at start-up.
#include "Scripts/Captions.h"
#include "Scripts/DisplayOptions.h"
#include "Scripts/EndScene.h"
#include "Scripts/IntroScene.h"
#include "Scripts/KeyBindButton.h"
#include "Scripts/MenuController.h"
#include "Scripts/PlayerOptions.h"
#include "Scripts/OptionsPanel.h"
#include "Scripts/PauseMenu.h"
#include "Scripts/SliderValue.h"
#include "Scripts/TouchPages.h"
#include "Scripts/TouchScale.h"
#include "Scripts/TurnDevice.h"
#include "Scripts/UiScale.h"

#include <ash/core/Runtime.h>

namespace ashgrove {

void installMenu(ash::Runtime& rt) {
    auto& reg = ash::Registry::global();
    reg.add<MenuController>();
    reg.add<KeyBindButton>();
    reg.add<SliderValue>();
    reg.add<Captions>();
    reg.add<IntroScene>();
    reg.add<EndScene>();
    reg.add<TouchScale>();
    reg.add<TouchPages>();
    reg.add<OptionsPanel>();
    reg.add<DisplayOptions>();
    reg.add<PauseMenu>();
    reg.add<TurnDevice>();
    reg.add<UiScale>();
    PlayerOptions::apply(rt);
}

}  // namespace ashgrove
