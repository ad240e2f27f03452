#pragma once
// Rides along with a target: exactly in position, with a lag in rotation, while the player lives.
#include <ash/core/Core.h>

namespace ashgrove {

class FollowTransform : public ash::Behaviour {
    ASH_COMPONENT(FollowTransform, ash::Behaviour)
public:
    ash::Ref<ash::SceneObject> goFollow;
    ash::Ref<ash::SceneObject> Player;
    float speed = 3;  // rotation catch-up rate per second

protected:
    void onAfterFrame() override;

private:
};

}  // namespace ashgrove
