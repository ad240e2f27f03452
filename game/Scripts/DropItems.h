#pragma once
// Puts the carried tool back into the world from a drop point in front of the player: Space
// drops it gently, Left Shift + Space throws it.
#include <ash/core/Core.h>

namespace ash {
class CharacterMover;
}

namespace ashgrove {

class DropItems : public ash::Behaviour {
    ASH_COMPONENT(DropItems, ash::Behaviour)
public:
    // Whole-number impulse strengths along the drop point's forward, both ends included.
    static constexpr int kDropMin = 3, kDropMax = 4;
    static constexpr int kThrowMin = 9, kThrowMax = 11;

    ash::Ref<ash::CharacterMover> Player;  // walks through released tools from then on
    ash::Ref<ash::Transform> DropSP;
    ash::Ref<ash::SceneObject> heldObject;      // the carried tool's (inactive) world object

    void Drop();
    void Throw();

protected:
    void onAfterFrame() override;

private:
    void release(int minPush, int maxPush);
};

}  // namespace ashgrove
