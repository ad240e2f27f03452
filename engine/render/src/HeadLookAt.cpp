#include <ash/render/HeadLookAt.h>

#include <ash/time/Time.h>

#include <algorithm>
#include <cmath>

namespace ash::render {

void HeadLookAt::describe(TypeBuilder<HeadLookAt>& t) {
    t.field("head", &HeadLookAt::head)
        .field("target", &HeadLookAt::target)
        .field("targetOffset", &HeadLookAt::targetOffset)
        .field("maxYaw", &HeadLookAt::maxYaw)
        .field("maxPitch", &HeadLookAt::maxPitch)
        .field("turnRate", &HeadLookAt::turnRate);
}

namespace {
Quat turn(Vec2 yawPitch) {
    return glm::angleAxis(glm::radians(yawPitch.x), vec::up) * glm::angleAxis(glm::radians(yawPitch.y), vec::right);
}
bool same(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-6f; }
}  // namespace

void HeadLookAt::onEnabled() {
    haveRest_ = false;
    applied_ = Vec2(0);
}

void HeadLookAt::onDisabled() {
    // Back to the animated pose, unless something else has posed the head since.
    if (Transform* h = head.get(); h && haveRest_ && same(h->localRotation(), written_)) h->setLocalRotation(rest_);
    haveRest_ = false;
    applied_ = Vec2(0);
}

void HeadLookAt::onAfterFrame() {
    Transform* h = head.get();
    if (!h) return;
    // A pose written by animation this frame is the new rest pose; otherwise ours still stands.
    Quat local = h->localRotation();
    if (!haveRest_ || !same(local, written_)) {
        rest_ = local;
        haveRest_ = true;
    }
    Vec2 wanted(0);
    if (Transform* tg = target.get()) {
        Quat parentRot = h->parent() ? h->parent()->rotation() : Quat(1, 0, 0, 0);
        Vec3 d = glm::inverse(parentRot * rest_) * (tg->position() + targetOffset - h->position());
        float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
        if (horizontal > 1e-6f || std::abs(d.y) > 1e-6f) {
            wanted.x = std::clamp(glm::degrees(std::atan2(d.x, d.z)), -maxYaw, maxYaw);
            wanted.y = std::clamp(glm::degrees(std::atan2(-d.y, horizontal)), -maxPitch, maxPitch);
        }
    }
    float dt = time().delta();
    float k = turnRate <= 0 ? 1.0f : 1.0f - std::exp(-turnRate * dt);
    applied_ += (wanted - applied_) * k;
    written_ = glm::normalize(rest_ * turn(applied_));
    h->setLocalRotation(written_);
    written_ = h->localRotation();
}

}  // namespace ash::render
