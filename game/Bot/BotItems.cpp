// The bot and the things it takes and uses: what it wants, using a target, the gun.
#include "Bot/BotShared.h"

namespace ashgrove {

using namespace bot;

bool PlayerBot::wanted(const ash::SceneObject& o, const std::string& tag) const {
    if (!o.activeInHierarchy()) return false;
    auto it = skipUntil_.find(o.id());
    if (it != skipUntil_.end() && it->second > houseClock_) return false;
    (void)tag;
    return true;
}

void PlayerBot::useTarget(ash::Runtime& rt, ash::SceneObject& target, ash::Vec3 eye, ash::Vec3 forward) {
    ash::Input& in = rt.input();
    hold(in, int(ash::Key::W), false);
    if (useSince_ < 0) {
        useSince_ = houseClock_;
        scan_ = 0;
        scanNext_ = houseClock_ + 0.4;
    }
    auto* gc = GameController::Instance.get();
    ash::SceneObject* seen = gc ? gc->Obj() : nullptr;
    bool onTarget = false;
    for (ash::SceneObject* o = seen; o; o = o->parent())
        if (o == &target) onTarget = true;
    // An object above the target counts only with the target's tag: the exit door holds the
    // planks, and pressing E at the door does nothing to them.
    for (ash::SceneObject* o = target.parent(); o && !onTarget; o = o->parent())
        if (o == seen && seen->hasTag(goal_.tag)) onTarget = true;
    // The ray may miss the pivot (a door's hinge, a corner of a table): look a little around it,
    // and hold still once it meets the thing.
    static const float kScan[][2] = {{0, 0}, {15, 0}, {-15, 0}, {0, 12}, {0, -12}, {30, 5}, {-30, 5}, {10, 25}, {-10, 25}};
    if (!onTarget && houseClock_ >= scanNext_) {
        ++scan_;
        scanNext_ = houseClock_ + 0.4;
    }
    if (!onTarget) {
        const auto& off = kScan[scan_ % std::size(kScan)];
        // A door's pivot is its hinge: look at the middle of its doorway instead.
        ash::Vec3 aim = aimPoint(target);
        for (const Door& d : doors_)
            if (d.leaf.get() == &target) aim = d.mid + ash::Vec3(0, 1.0f, 0);
        const ash::Vec3 to = aim - eye;
        const float yaw = glm::radians(yawOf(to) + off[0]);
        const float pitch = glm::radians(std::clamp(pitchOf(glm::normalize(to)) + off[1], -85.0f, 85.0f));
        const ash::Vec3 dir(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
        steer(in, eye, forward, eye + dir * 2.0f, true);
    }
    if (trace_ && int(std::lround(houseClock_ * 60)) % 30 == 0)
        std::fprintf(stderr, "bot %.1fs using '%s' (%s) from (%.2f %.2f %.2f) pitch %.0f, ray meets '%s'\n", houseClock_,
                     target.path().c_str(), goal_.tag.c_str(), eye.x, eye.y, eye.z, pitchOf(forward),
                     seen ? seen->path().c_str() : "nothing");
    if (goal_.tag == "electric") {
        // Recharging: E held while the ray meets the power point, until the gauge is full.
        hold(in, int(ash::Key::E), onTarget && gunEnergy() < 0.98f);
        if (gunEnergy() >= 0.98f || houseClock_ - useSince_ > kGiveUpUse + 12) {
            hold(in, int(ash::Key::E), false);
            skipUntil_[target.id()] = houseClock_ + kSkipFor;
            haveGoal_ = false;
            useSince_ = -1;
        }
        return;
    }
    if (onTarget && houseClock_ - lastTapAt_ > 0.4) {
        tap(in, int(ash::Key::E));
        lastTapAt_ = houseClock_;
        tapped_ = &target;
        tappedTag_ = goal_.tag;
    }
    if (houseClock_ - useSince_ > kGiveUpUse) {
        skipUntil_[target.id()] = houseClock_ + kSkipFor;
        haveGoal_ = false;
        useSince_ = -1;
    }
}

ElectricGunShoot* PlayerBot::gun() const {
    for (auto& c : guns_)
        if (c && c->isLive()) return static_cast<ElectricGunShoot*>(c.get());
    return nullptr;
}

float PlayerBot::gunEnergy() const {
    const ElectricGunShoot* g = gun();
    return g ? g->EnergyAmount : 0;
}

void PlayerBot::noteTaken() {
    // What the bot pressed E at and that then left the scene (a tool: was hidden in the hand; a
    // plank: fell loose and lost its tag) was taken. The counts come from the screen's counters.
    if (tappedTag_.empty()) return;
    const bool gone = !tapped_ || !tapped_->activeInHierarchy() ||
                      (tappedTag_ == "planka" && !tapped_->hasTag("planka"));
    if (!gone) return;
    summary_.taken.push_back(tappedTag_);
    tappedTag_.clear();
    tapped_ = nullptr;
}

bool PlayerBot::wantGun(ash::Runtime& rt) const {
    // Worth carrying when something in the house can be stunned and no other tool is in hand.
    const Inventory* inv = Inventory::Instance.get();
    if (!inv || inv->holdsTool()) return false;
    for (ash::Component* c : rt.scene().allComponents(ash::typeOf<EnemyAI>()))
        if (c->isLive()) return true;
    for (ash::Component* c : rt.scene().allComponents(ash::typeOf<EnemyAIVorna>()))
        if (c->isLive()) return true;
    return false;
}

}  // namespace ashgrove
