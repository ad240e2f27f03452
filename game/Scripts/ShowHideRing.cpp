#include "Scripts/ShowHideRing.h"

#include "Scripts/GameController.h"

#include <algorithm>

namespace ashgrove {

void ShowHideRing::describe(ash::TypeBuilder<ShowHideRing>& t) {
    t.field("MobileRing", &ShowHideRing::MobileRing)
        .field("Ring", &ShowHideRing::Ring)
        .field("tagsToCheck", &ShowHideRing::tagsToCheck)
        .state("Item", &ShowHideRing::Item);
}

void ShowHideRing::onStart() {
    GameController* gc = GameController::Instance.get();
    const bool mobile = gc && gc->Mobile();
    Item = mobile ? MobileRing : Ring;
    if (!Item) reportMissing(mobile ? "MobileRing" : "Ring", "is not set; no aiming ring shows");
}

void ShowHideRing::onFrame() {
    GameController* gc = GameController::Instance.get();
    if (!Item || !gc) return;
    ash::SceneObject* hit = gc->isHit() ? gc->Obj() : nullptr;
    const bool show = hit && std::find(tagsToCheck.begin(), tagsToCheck.end(), hit->tag()) != tagsToCheck.end();
    if (Item->activeSelf() != show) Item->setActive(show);
}

}  // namespace ashgrove
