#include "Scripts/Inventory.h"

namespace ashgrove {

ash::Ref<Inventory> Inventory::Instance;

void Inventory::describe(ash::TypeBuilder<Inventory>& t) {
    t.field("CrowbarHand", &Inventory::CrowbarHand)
        .field("MasterKeyHand", &Inventory::MasterKeyHand)
        .field("ElectricGunHand", &Inventory::ElectricGunHand)
        .field("DropText", &Inventory::DropText)
        .state("HaveMasterKey", &Inventory::HaveMasterKey)
        .state("HaveCrowbar", &Inventory::HaveCrowbar)
        .state("HaveElectricGun", &Inventory::HaveElectricGun)
        .state("isHaveSomething", &Inventory::isHaveSomething)
        .method("ResetItems", &Inventory::ResetItems);
}

void Inventory::onCreate() {
    // A reference to a destroyed inventory (an earlier scene) counts as none.
    if (Instance && Instance.get() != this) {
        scene().destroy(object());
        return;
    }
    Instance = this;
    HaveElectricGun = false;
    HaveMasterKey = false;
    HaveCrowbar = false;
}

void Inventory::ResetItems() {
    HaveElectricGun = false;
    HaveMasterKey = false;
    HaveCrowbar = false;
}

void Inventory::onFrame() {
    isHaveSomething = HaveElectricGun || HaveCrowbar || HaveMasterKey;

    if (auto* hint = DropText.get())
        hint->setActive(isHaveSomething);
    else
        reportMissing("DropText");

    // The hand models are switched only on a change, so activation work is not repeated.
    struct Hand {
        ash::SceneObject* model;
        bool held;
        const char* field;
    };
    for (const Hand& h : {Hand{ElectricGunHand.get(), HaveElectricGun, "ElectricGunHand"},
                          Hand{CrowbarHand.get(), HaveCrowbar, "CrowbarHand"},
                          Hand{MasterKeyHand.get(), HaveMasterKey, "MasterKeyHand"}}) {
        if (!h.model) {
            reportMissing(h.field);
            continue;
        }
        if (h.model->activeSelf() != h.held) h.model->setActive(h.held);
    }
}

}  // namespace ashgrove
