// Registers the player's component kinds: movement, look, touch widgets, attachments.
#include "Scripts/AdvancedJoystick.h"
#include "Scripts/CrouchButtons.h"
#include "Scripts/FirstPersonController.h"
#include "Scripts/FollowTransform.h"
#include "Scripts/Footsteps.h"
#include "Scripts/ObjectTransformByMobile.h"
#include "Scripts/PCTexts.h"
#include "Scripts/PlayerFallerSound.h"
#include "Scripts/Touchpad.h"
#include "Vorna/ButtonHoldDetector.h"

#include <ash/core/Runtime.h>

namespace ashgrove {

void installPlayer(ash::Runtime& rt) {
    (void)rt;
    auto& reg = ash::Registry::global();
    reg.add<SimpleJoystick>();
    reg.add<FirstPersonController>();
    reg.add<SimpleTouchPad>();
    reg.add<ButtonHoldDetector>();
    reg.add<CrouchButtons>();
    reg.add<ObjectTransformByMobile>();
    reg.add<PCTexts>();
    reg.add<FollowTransform>();
    reg.add<PlayerFallerSound>();
    reg.add<Footsteps>();
}

}  // namespace ashgrove
