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
    reg.add<SimpleJoystick, ash::Behaviour>("SimpleJoystick");
    reg.add<FirstPersonController, ash::Behaviour>("FirstPersonController");
    reg.add<SimpleTouchPad, ash::Behaviour>("SimpleTouchPad");
    reg.add<ButtonHoldDetector, ash::Behaviour>("ButtonHoldDetector");
    reg.add<CrouchButtons, ash::Behaviour>("CrouchButtons");
    reg.add<ObjectTransformByMobile, ash::Behaviour>("ObjectTransformByMobile");
    reg.add<PCTexts, ash::Behaviour>("PCTexts");
    reg.add<FollowTransform, ash::Behaviour>("FollowTransform");
    reg.add<PlayerFallerSound, ash::Behaviour>("PlayerFallerSound");
    reg.add<Footsteps, ash::Behaviour>("Footsteps");
}

}  // namespace ashgrove
