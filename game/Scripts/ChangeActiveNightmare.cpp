#include "Scripts/ChangeActiveNightmare.h"

#include "Scripts/PrefKeys.h"

namespace ashgrove {

void ChangeActiveNightmare::describe(ash::TypeBuilder<ChangeActiveNightmare>& t) {
    t.field("Obje", &ChangeActiveNightmare::Obje).field("Menu", &ChangeActiveNightmare::Menu);
}

void ChangeActiveNightmare::onStart() {
    if (!Menu) apply();
}

void ChangeActiveNightmare::onFrame() {
    if (Menu) apply();
}

void ChangeActiveNightmare::apply() {
    if (!prefs().hasKey(PrefKeys::Nightmare.key)) return;
    if (!Obje) {
        reportMissing("Obje", "is not set; nothing follows nightmare mode");
        return;
    }
    Obje->setActive(PrefKeys::Nightmare.on(prefs()));
}

}  // namespace ashgrove
