#include "Scripts/DropItems.h"

#include "Scripts/Commands/Commands.h"
#include "Scripts/Inventory.h"

#include <ash/physics/CharacterMover.h>
#include <ash/physics/Collider.h>
#include <ash/physics/PhysicsWorld.h>
#include <ash/physics/PhysicsBody.h>

namespace ashgrove {

void DropItems::describe(ash::TypeBuilder<DropItems>& t) {
    t.field("Player", &DropItems::Player)
        .field("DropSP", &DropItems::DropSP)
        .state("heldObject", &DropItems::heldObject)
        .method("Drop", &DropItems::Drop)
        .method("Throw", &DropItems::Throw);
}

void DropItems::onAfterFrame() {
    auto& in = input();
    if (!in.keyDown(ash::Key::Space)) return;
    if (in.keyHeld(ash::Key::LeftShift))
        Throw();
    else
        Drop();
}

void DropItems::Drop() { release(kDropMin, kDropMax); }
void DropItems::Throw() { release(kThrowMin, kThrowMax); }

void DropItems::release(int minPush, int maxPush) {
    Inventory* inv = Inventory::Instance.get();
    // The flags, not isHaveSomething: that lags a pick-up by a frame, and a release (or a death)
    // in that frame would leave the tool hidden for good.
    if (!inv || !inv->holdsTool()) return;
    ash::SceneObject* tool = heldObject.get();
    if (!tool) return;
    // Without a drop point the tool would reappear wherever it was taken: keep it carried.
    ash::Transform* point = DropSP.get();
    if (!point) {
        reportMissing("DropSP", "is not set; the tool stays in the hand");
        return;
    }

    inv->ResetItems();

    // The player walks through a released tool from now on; never undone.
    auto* toolCollider = tool->getComponent<ash::Collider>();
    if (auto* body = Player.get()) {
        if (toolCollider) scene().service<ash::PhysicsWorld>().ignoreCollision(*body, *toolCollider);
    } else {
        reportMissing("Player", "is not set; released tools will block the player");
    }

    tool->setActive(true);
    Tools::Teleport(tool, point, true);

    const int n = random().range(minPush, maxPush + 1);
    if (auto* rb = tool->getComponent<ash::PhysicsBody>()) {
        rb->setAngularVelocity(ash::Vec3(0));
        rb->setVelocity(ash::Vec3(0));
        rb->setKinematic(false);
        rb->addImpulse(point->forward() * float(n));
    } else {
        reportMissing("heldObject", "has no rigid body; it is dropped without a push");
    }
    heldObject = nullptr;
}

}  // namespace ashgrove
