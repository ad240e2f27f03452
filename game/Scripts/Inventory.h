#pragma once
// Which of the three carried tools the player holds, the matching model in the hand and the
// drop hint.
#include <ash/core/Core.h>

namespace ashgrove {

class Inventory : public ash::Behaviour {
    ASH_COMPONENT(Inventory, ash::Behaviour)
public:
    // The live inventory of the scene; empty once its object is destroyed.
    static ash::Ref<Inventory> Instance;

    ash::Ref<ash::SceneObject> CrowbarHand;
    ash::Ref<ash::SceneObject> MasterKeyHand;
    ash::Ref<ash::SceneObject> ElectricGunHand;
    ash::Ref<ash::SceneObject> DropText;

    bool HaveMasterKey = false;
    bool HaveCrowbar = false;
    bool HaveElectricGun = false;
    // Derived at this component's own frame step, so it lags a change of the flags until then.
    bool isHaveSomething = false;

    void ResetItems();
    // The flags themselves, not the lagging isHaveSomething: true from the moment a tool is taken.
    bool holdsTool() const { return HaveElectricGun || HaveCrowbar || HaveMasterKey; }

protected:
    void onCreate() override;
    void onFrame() override;

private:
};

}  // namespace ashgrove
