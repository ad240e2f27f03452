// Registers the kinds of the house's set-up and presentation: the random placement, nightmare
// mode, the chase music, culling and the small scene behaviours.
#include "OutlineFade.h"
#include "Scripts/AddForce.h"
#include "Scripts/AddForceToObject.h"
#include "Scripts/AmbientSounds.h"
#include "Scripts/ChangeActiveNightmare.h"
#include "Scripts/ChangeMusicNightmare.h"
#include "Scripts/DestroySelf.h"
#include "Scripts/FadeMusics.h"
#include "Scripts/GraphicEnchancements.h"
#include "Scripts/HiddenMeshOptimizer.h"
#include "Scripts/MaterialTextureChanger.h"
#include "Scripts/NightmareModeEffect.h"
#include "Scripts/RandomizedOP.h"
#include "Scripts/RandomizedObjectSpawner.h"
#include "Scripts/ShowHideRing.h"
#include "Scripts/deactivateTexts.h"

#include <ash/core/Runtime.h>

namespace ashgrove {

void installLevel(ash::Runtime& rt) {
    (void)rt;
    auto& reg = ash::Registry::global();
    reg.add<SmartObjectSpawner>();
    reg.add<RandomizedOP>();
    reg.add<ChangeActiveNightmare>();
    reg.add<ChangeMusicNightmare>();
    reg.add<MaterialTextureChanger>();
    reg.add<NightmareModeEffect>();
    reg.add<GraphicEnchancements>();
    reg.add<FadeMusics>();
    reg.add<HiddenMeshOptimizer>();
    reg.add<OutlineFade>();
    reg.add<AddForce>();
    reg.add<AddForceToObject>();
    reg.add<DestroySelf>();
    reg.add<deactivateTexts>();
    reg.add<ShowHideRing>();
    reg.add<AmbientSounds>();
}

}  // namespace ashgrove
