#pragma once
// Turns a head transform towards a target after animation has posed it, within yaw and pitch
// limits measured from the head's animated pose. Switching it off returns the head to that pose.
#include <ash/core/Behaviour.h>
#include <ash/core/Math.h>
#include <ash/core/Transform.h>

namespace ash::render {

class HeadLookAt : public Behaviour {
    ASH_COMPONENT(HeadLookAt, Behaviour)
public:
    Ref<Transform> head;     // the transform turned; its +Z is the face
    Ref<Transform> target;   // what it looks at
    Vec3 targetOffset{0};    // added to the target's position (world), e.g. eye height
    float maxYaw = 70;       // degrees either side
    float maxPitch = 40;     // degrees up or down
    float turnRate = 8;      // how fast it follows: 1 - e^(-rate * dt) of the way each frame

    // Yaw (right positive) and pitch (down positive), degrees, turned this frame.
    Vec2 appliedAngles() const { return applied_; }

protected:
    void onEnabled() override;
    void onDisabled() override;
    void onAfterFrame() override;

private:
    Quat rest_{1, 0, 0, 0};     // the head's local rotation before this component turned it
    Quat written_{1, 0, 0, 0};  // what it wrote last frame
    bool haveRest_ = false;
    Vec2 applied_{0};
};

}  // namespace ash::render
