#pragma once
// Picks up the three carried tools (electric gun, master key, crowbar) on interaction, dropping
// the one already carried first, and shows a hint label while the crosshair rests on a
// collectable item.
#include <ash/core/Core.h>

#include <cstdint>
#include <set>

namespace ashgrove {

class DropItems;

class TakeItems : public ash::Behaviour {
    ASH_COMPONENT(TakeItems, ash::Behaviour)
public:
    ash::Ref<DropItems> Drop;
    ash::Ref<ash::SceneObject> BookText;
    ash::Ref<ash::SceneObject> KeyText;
    ash::Ref<ash::SceneObject> ElectricGunText;
    ash::Ref<ash::SceneObject> MasterKeyText;
    ash::Ref<ash::SceneObject> CrowbarText;

    // A tool that could never be released again (no rigid body or collider) is refused.
    static bool canCarry(const ash::SceneObject& tool);

protected:
    void onEnabled() override;
    void onDisabled() override;
    void onStart() override;
    void onFrame() override;

private:
    void Interact();
    bool refuse(const ash::SceneObject& tool);
    std::set<std::uint64_t> refused_;  // tools already logged as refused
};

}  // namespace ashgrove
