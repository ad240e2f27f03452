#include "Scripts/FollowTransform.h"

namespace ashgrove {

void FollowTransform::describe(ash::TypeBuilder<FollowTransform>& t) {
    t.field("goFollow", &FollowTransform::goFollow).field("Player", &FollowTransform::Player).field("speed", &FollowTransform::speed);
}

void FollowTransform::onAfterFrame() {
    auto* player = Player.get();
    if (!player) reportMissing("Player", "is not set; following without the player check");
    if (player && !player->activeInHierarchy()) return;  // the player died: stay put

    auto* target = goFollow.get();
    if (!target) {
        reportMissing("goFollow");
        return;
    }

    ash::Transform& me = transform();
    ash::Transform& to = target->transform();
    me.setPosition(to.position());
    // A fixed fraction of the remaining angle each frame; a factor of 1 or more arrives.
    const float f = speed * time().delta();
    if (f >= 1)
        me.setRotation(to.rotation());
    else if (f > 0)
        me.setRotation(glm::slerp(me.rotation(), to.rotation(), f));
}

}  // namespace ashgrove
