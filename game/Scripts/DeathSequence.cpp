#include "Scripts/DeathSequence.h"

#include <ash/physics/PhysicsWorld.h>
#include <ash/time/Time.h>
#include <ash/ui/Image.h>
#include <ash/ui/Text.h>

#include <algorithm>
#include <cmath>

namespace ashgrove {

namespace {

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

void DeathScreen::describe(ash::TypeBuilder<DeathScreen>& t) {
    t.field("Backdrop", &DeathScreen::Backdrop)
        .field("Caption", &DeathScreen::Caption)
        .field("delay", &DeathScreen::delay)
        .field("fadeTime", &DeathScreen::fadeTime)
        .field("backdropAlpha", &DeathScreen::backdropAlpha)
        .state("elapsed", &DeathScreen::elapsed_);
}


float DeathScreen::shown() const {
    if (fadeTime <= 0) return elapsed_ >= delay ? 1.0f : 0.0f;
    return std::clamp((elapsed_ - delay) / fadeTime, 0.0f, 1.0f);
}

void DeathScreen::onEnabled() {
    // The words' own opacity is what they rise to; taken once, before the first fade touches it.
    if (!captured_) {
        if (auto* c = Caption.get()) captionAlpha_ = c->color.a;
        captured_ = Caption.get() != nullptr;
    }
    elapsed_ = 0;
    apply();
}

void DeathScreen::onFrame() {
    // Game time: a pause during the wait holds the screen where it is, as it holds the menu's load.
    elapsed_ += time().delta();
    apply();
}

void DeathScreen::apply() {
    const float s = shown();
    if (auto* b = Backdrop.get()) b->color.a = backdropAlpha * s;
    else reportMissing("Backdrop", "is not set; the death screen has no dark behind its words");
    if (auto* c = Caption.get()) c->color.a = captionAlpha_ * s;
    else reportMissing("Caption", "is not set; the death screen has no words");
}

void DeathCamera::describe(ash::TypeBuilder<DeathCamera>& t) {
    t.field("Body", &DeathCamera::Body)
        .field("delay", &DeathCamera::delay)
        .field("pullTime", &DeathCamera::pullTime)
        .field("height", &DeathCamera::height)
        .field("back", &DeathCamera::back)
        .field("clearance", &DeathCamera::clearance)
        .field("wallLayers", &DeathCamera::wallLayers);
}

// The body is moved to the player's pose after it is shown: the start is taken at the first
// step, not here.
void DeathCamera::onEnabled() {
    started_ = false;
    elapsed_ = 0;
}

ash::Vec3 DeathCamera::restingPlace(ash::Vec3 body, ash::Vec3 facing) const {
    ash::Vec3 flat{facing.x, 0, facing.z};
    flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : ash::Vec3(0, 0, 1);
    const ash::Vec3 want = body + ash::Vec3(0, height, 0) - flat * back;
    const ash::Vec3 way = want - body;
    const float reach = glm::length(way);
    if (reach < 1e-4f) return want;
    auto* world = scene().findService<ash::PhysicsWorld>();
    if (!world) return want;
    // Straight up first, then back: a low ceiling or a wall behind each shorten their own part.
    if (auto hit = world->raycast(body, way, reach + clearance, wallLayers, ash::TriggerHits::Ignore))
        return body + way / reach * std::max(0.0f, hit->distance - clearance);
    return want;
}

void DeathCamera::onAfterFrame() {
    ash::Transform& me = transform();
    if (!started_) {
        started_ = true;
        startPos_ = me.position();
        startRot_ = me.rotation();
        facing_ = me.forward();
    }
    elapsed_ += time().delta();
    const ash::Transform* body = Body.get();
    if (!body) {
        reportMissing("Body", "is not set; the view stays where the player fell");
        return;
    }
    const float s = smooth(pullTime > 0 ? (elapsed_ - delay) / pullTime : (elapsed_ >= delay ? 1.0f : 0.0f));
    const ash::Vec3 target = body->position();
    const ash::Vec3 pos = glm::mix(startPos_, restingPlace(target, facing_), s);
    me.setPosition(pos);
    const ash::Vec3 look = target - pos;
    if (glm::length(look) < 1e-3f) return;
    // Straight down (no way back set) has no "up" of its own: the way the player faced is it.
    const ash::Vec3 dir = glm::normalize(look);
    const ash::Vec3 up = std::abs(dir.y) > 0.999f ? facing_ : ash::Vec3(0, 1, 0);
    me.setRotation(glm::slerp(startRot_, ash::lookRotation(dir, up), s));
}

}  // namespace ashgrove
