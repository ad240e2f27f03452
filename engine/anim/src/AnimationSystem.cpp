#include <ash/anim/AnimationPlayer.h>
#include <ash/anim/AnimationSystem.h>
#include <ash/core/Runtime.h>

#include <algorithm>

namespace ash::anim {

AnimationSystem::~AnimationSystem() {
    for (auto* p : players_)
        if (p) p->system_.release();
}

void AnimationSystem::run(Phase phase, float) {
    // Scaled time: a time scale of 0 freezes every player.
    if (phase == Phase::Animate) advance(scene().runtime().time().delta());
}

void AnimationSystem::advance(float dt) {
    stepping_ = true;
    ++step_;
    // Index loop: event handlers may enable further players, which join this step. A player
    // switched off and on again by a handler comes back at the end: it is not stepped twice.
    for (std::size_t i = 0; i < players_.size(); ++i)
        if (auto* p = players_[i]; p && p->steppedIn_ != step_) {
            p->steppedIn_ = step_;
            p->advance(dt);
        }
    stepping_ = false;
    players_.erase(std::remove(players_.begin(), players_.end(), nullptr), players_.end());
}

std::size_t AnimationSystem::playerCount() const {
    return static_cast<std::size_t>(std::count_if(players_.begin(), players_.end(), [](auto* p) { return p != nullptr; }));
}

void AnimationSystem::add(AnimationPlayer& p) {
    if (std::find(players_.begin(), players_.end(), &p) == players_.end()) players_.push_back(&p);
}

void AnimationSystem::remove(AnimationPlayer& p) {
    auto it = std::find(players_.begin(), players_.end(), &p);
    if (it == players_.end()) return;
    if (stepping_) *it = nullptr;
    else players_.erase(it);
}

}  // namespace ash::anim
