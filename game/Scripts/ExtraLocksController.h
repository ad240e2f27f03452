#pragma once
// The optional extra locks on the exit: two planks that only the crowbar knocks loose, and the
// other objects of the locked look. Shown only with the "ExtraLocks" setting; once both planks
// are loose, canEscape lets a player with the master key out.
#include <ash/core/Core.h>

#include <vector>

namespace ash {
class PhysicsBody;
}

namespace ashgrove {

class ExtraLocksController : public ash::Behaviour {
    ASH_COMPONENT(ExtraLocksController, ash::Behaviour)
public:
    // The live controller of the scene; empty once its object is destroyed.
    static ash::Ref<ExtraLocksController> Instance;

    ash::Ref<ash::SceneObject> NeedCrowbar;
    ash::Ref<ash::PhysicsBody> Planka1;
    ash::Ref<ash::PhysicsBody> Planka;
    bool canEscape = false;
    std::vector<ash::Ref<ash::SceneObject>> ExtraLocksObjects;

protected:
    void onCreate() override;
    void onEnabled() override;
    void onDisabled() override;

private:
    void Interact();
    bool loose(const ash::Ref<ash::PhysicsBody>& plank, const char* field) const;
};

}  // namespace ashgrove
