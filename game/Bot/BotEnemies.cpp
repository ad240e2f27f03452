// The bot and the enemies: noting them, the nearest chaser, hiding and evading.
#include "Bot/BotShared.h"

namespace ashgrove {

using namespace bot;

void PlayerBot::noteEnemies() {
    // Where the enemies stand now (the ones on their feet).
    enemyAt_.clear();
    for (auto& c : chasers_)
        if (auto* e = static_cast<EnemyAI*>(c.get()); e && e->isLive() && !e->isKilled())
            enemyAt_.push_back(e->transform().position());
    for (auto& c : vornas_)
        if (auto* e = static_cast<EnemyAIVorna*>(c.get()); e && e->isLive() && !e->isKilled)
            enemyAt_.push_back(e->transform().position());
}

float PlayerBot::chaserNear(ash::Vec3 feet, ash::Vec3* at) const {
    float nearest = 1e30f;
    auto consider = [&](const ash::Component& brain, bool chasing) {
        if (!chasing || !brain.isLive()) return;
        const float d = glm::length(brain.transform().position() - feet);
        if (d < nearest) {
            nearest = d;
            if (at) *at = brain.transform().position();
        }
    };
    for (auto& c : chasers_)
        if (auto* e = static_cast<const EnemyAI*>(c.get())) consider(*e, e->SeePlayer && !e->isKilled());
    for (auto& c : vornas_)
        if (auto* e = static_cast<const EnemyAIVorna*>(c.get())) consider(*e, e->SeePlayer && !e->isKilled);
    return nearest;
}

bool PlayerBot::hide(ash::Runtime& rt, ash::Vec3 feet, ash::Vec3 eye, ash::Vec3 forward) {
    ash::Input& in = rt.input();
    if (trace_ && hiding_ != Hide::No && int(std::lround(houseClock_ * 60)) % 30 == 0)
        std::fprintf(stderr, "bot %.1fs hiding (%d) at '%s', feet (%.2f %.2f), way in (%.2f %.2f), crouched %d, covered %d\n",
                     houseClock_, int(hiding_), hideAt_ ? hideAt_->name().c_str() : "-", feet.x, feet.z, hideFrom_.x,
                     hideFrom_.z, GameController::Instance && GameController::Instance->FPS() ? int(GameController::Instance->FPS()->isCrouching) : -1,
                     GameController::Instance && GameController::Instance->FPS() ? int(GameController::Instance->FPS()->PlayerInHole) : -1);
    auto* gc = GameController::Instance.get();
    auto* fps = gc ? gc->FPS() : nullptr;
    if (!fps || hides_.empty()) return false;
    ash::Vec3 threat(0);
    const float near = chaserNear(feet, &threat);
    const bool hunted = near < 14;
    const auto giveUp = [&] {
        if (hideAt_) hideSkipUntil_[hideAt_->id()] = houseClock_ + 30;
        hiding_ = Hide::Leaving;
        hideSince_ = houseClock_;
    };
    switch (hiding_) {
    case Hide::No: {
        // Under cover no chaser strikes and the health mends fastest; but a chaser that still sees
        // the bot waits beside it, so cover is for mending, and running is for while it is whole.
        const Inventory* inv = Inventory::Instance.get();
        if (!hunted || gc->Health >= 70 || (inv && inv->HaveElectricGun)) return false;
        // A hiding place the bot reaches well before the chaser does.
        auto& nav = rt.scene().service<ash::NavMesh>();
        ash::NavPath mine, theirs;
        ash::SceneObject* best = nullptr;
        float bestLead = 3;
        for (auto& h : hides_) {
            if (!h) continue;
            auto skip = hideSkipUntil_.find(h->id());
            if (skip != hideSkipUntil_.end() && skip->second > houseClock_) continue;
            const ash::Vec3 at = h->transform().position();
            if (!nav.computePath(feet, at, mine) || mine.corners.size() < 2) continue;
            const ash::Vec3 end = mine.corners.back();
            if (flatDistance(end, at) > 1.6f || std::abs(end.y - at.y) > 0.5f || mine.length() > 30) continue;
            if (pathPasses(mine, threat, std::min(1.8f, 0.8f * flatDistance(feet, threat)))) continue;
            const float theirLength = nav.computePath(threat, end, theirs) ? theirs.length() : glm::length(end - threat);
            const float lead = theirLength * 1.6f - mine.length();
            if (lead > bestLead) {
                bestLead = lead;
                best = h.get();
            }
        }
        if (!best || !setPath(rt.scene(), feet, *best, "hide")) return false;
        avoidLeaves(feet);
        hiding_ = Hide::Going;
        hideAt_ = best;
        hideFrom_ = goal_.corners.back();
        hideSince_ = houseClock_;
        return false;  // walk the path this frame
    }
    case Hide::Going: {
        if (!hideAt_ || houseClock_ - hideSince_ > 15) {
            giveUp();
            return true;
        }
        const ash::Vec3 at = hideAt_->transform().position();
        const bool inReach = flatDistance(feet, hideFrom_) < 0.5f || flatDistance(feet, at) < 1.0f;
        if (!inReach && near < 2.0f && flatDistance(feet, hideFrom_) > 2.0f) {
            giveUp();  // caught up with on the way: run instead
            return true;
        }
        if (!inReach) {
            // Still on the way: the walk does it (the goal is kept while it hides).
            if (!haveGoal_ || goal_.tag != "hide") setPath(rt.scene(), feet, *hideAt_, "hide");
            return false;
        }
        hold(in, int(ash::Key::W), false);
        if (!fps->isCrouching) {
            if (houseClock_ - lastTapAt_ > 0.4) {
                tap(in, int(ash::Key::C));
                lastTapAt_ = houseClock_;
            }
            return true;
        }
        steer(in, eye, forward, ash::Vec3(at.x, eye.y, at.z), false);
        hold(in, int(ash::Key::W), true);
        if (fps->PlayerInHole && flatDistance(feet, at) < 0.5f) {
            hold(in, int(ash::Key::W), false);
            hiding_ = Hide::Under;
            hideSince_ = houseClock_;
            unseenSince_ = -1;
        } else if (houseClock_ - hideSince_ > 12 && flatDistance(feet, at) > 0.5f) {
            giveUp();
        }
        progressSince_ = houseClock_;
        return true;
    }
    case Hide::Under: {
        hold(in, int(ash::Key::W), false);
        if (hunted)
            unseenSince_ = -1;
        else if (unseenSince_ < 0)
            unseenSince_ = houseClock_;
        // Out when nothing has hunted the bot for a while and it has mended, or once whole again.
        const bool calm = unseenSince_ >= 0 && houseClock_ - unseenSince_ > 3 && gc->Health > 70;
        // Whole again, but not with the chaser at arm's length: under cover no blow lands.
        const bool whole = gc->Health >= 98 && near > 3.0f;
        if (calm || whole || houseClock_ - hideSince_ > 30) {
            if (hideAt_) hideSkipUntil_[hideAt_->id()] = houseClock_ + 15;
            hiding_ = Hide::Leaving;
            hideSince_ = houseClock_;
        }
        progressSince_ = houseClock_;
        return true;
    }
    case Hide::Leaving: {
        // Crawl back out the way in, then stand.
        if (fps->PlayerInHole || (fps->isCrouching && flatDistance(feet, hideFrom_) > 0.3f && houseClock_ - hideSince_ < 4)) {
            steer(in, eye, forward, ash::Vec3(hideFrom_.x, eye.y, hideFrom_.z), false);
            hold(in, int(ash::Key::W), std::abs(wrap(yawOf(hideFrom_ - feet) - yawOf(forward))) < 40);
            progressSince_ = houseClock_;
            if (houseClock_ - hideSince_ < 8) return true;
        }
        hold(in, int(ash::Key::W), false);
        if (fps->isCrouching && !fps->PlayerInHole) {
            if (houseClock_ - lastTapAt_ > 0.4) {
                tap(in, int(ash::Key::C));
                lastTapAt_ = houseClock_;
            }
            if (houseClock_ - hideSince_ < 10) return true;
        }
        hiding_ = Hide::No;
        hideAt_ = nullptr;
        haveGoal_ = false;
        replanAt_ = houseClock_;
        return true;
    }
    }
    return false;
}

bool PlayerBot::evade(ash::Runtime& rt, ash::Vec3 feet, ash::Vec3 eye, ash::Vec3 forward) {
    ash::Input& in = rt.input();
    ash::Scene& scene = rt.scene();
    // Thaelis hurts while looked at: eyes down for a while (walking goes on).
    for (auto& c : thaelis_)
        if (c && c->isLive() && static_cast<LookThaelis*>(c.get())->isLooking()) lookDownUntil_ = houseClock_ + 1.5;

    // The nearest chaser that has seen the player.
    ash::Vec3 threat(0);
    float nearest = 1e30f;
    auto consider = [&](ash::Component& brain, bool chasing) {
        if (!chasing || !brain.isLive()) return;
        const float d = glm::length(brain.transform().position() - feet);
        if (d < nearest) {
            nearest = d;
            threat = brain.transform().position();
        }
    };
    for (auto& c : chasers_)
        if (auto* e = static_cast<EnemyAI*>(c.get())) consider(*e, e->SeePlayer && !e->isKilled());
    // Vorna catches at a touch: she counts once she looks at the bot, or is close, chase or not.
    for (auto& c : vornas_)
        if (auto* e = static_cast<EnemyAIVorna*>(c.get()))
            consider(*e, !e->isKilled && (e->SeePlayer || e->isLookingPlayer ||
                                          (flatDistance(e->transform().position(), feet) < kVornaTooClose &&
                                           std::abs(e->transform().position().y - feet.y) < 1.5f)));
    const Inventory* inv = Inventory::Instance.get();
    ElectricGunShoot* gun = this->gun();
    const bool armed = inv && inv->HaveElectricGun && gun && gun->EnergyAmount > 0.02f;
    if (nearest > 14 || !armed) {
        if (firing_) in.mouseButton(0, false);
        firing_ = false;
        hold(in, int(ash::Key::X), false);
    }
    if (trace_ && nearest < 1e29f && int(std::lround(houseClock_ * 60)) % 30 == 0)
        std::fprintf(stderr, "bot %.1fs chased from %.1f m (%.1f %.1f %.1f), health %.0f, %s\n", houseClock_, nearest,
                     threat.x, threat.y, threat.z, GameController::Instance ? GameController::Instance->Health : -1.0f,
                     armed ? "armed" : "unarmed");
    if (nearest > 14) return false;

    if (armed && nearest < 8) {
        // Close and armed: face it, spin the barrel (X) and fire (left button) once on target.
        hold(in, int(ash::Key::W), false);
        const ash::Vec3 aim = threat + ash::Vec3(0, 1.0f, 0);
        steer(in, eye, forward, aim, true);
        hold(in, int(ash::Key::X), true);
        const float err = std::abs(wrap(yawOf(aim - eye) - yawOf(forward)));
        if (err < 12 && !firing_) {
            in.mouseButton(0, true);
            firing_ = true;
        }
        return true;
    }
    // Else run: to a place the bot reaches well before any enemy does, not past one on the way.
    if (goal_.tag == "flee" && haveGoal_ && houseClock_ < replanAt_) return false;
    auto& nav = scene.service<ash::NavMesh>();
    if (!nav.ensureBaked() || places_.empty()) return false;
    noteEnemies();
    ash::SceneObject* best = nullptr;
    float bestScore = -1e30f;
    ash::NavPath path, theirs;
    for (int tries = 0; tries < 14; ++tries) {
        ash::SceneObject* o = places_[std::size_t(random01() * float(places_.size())) % places_.size()].get();
        if (!o || !o->activeInHierarchy()) continue;
        const ash::Vec3 at = o->transform().position();
        if (!nav.computePath(feet, at, path) || path.status != ash::NavPath::Status::Complete ||
            path.corners.size() < 2)
            continue;
        const float mine = path.length();
        if (mine < 3) continue;
        // The player is some 1.6 times as fast as a chaser: the lead it keeps there, in metres.
        float lead = 1e30f;
        for (const ash::Vec3& e : enemyAt_) {
            const float theirLength = nav.computePath(e, at, theirs) && theirs.status == ash::NavPath::Status::Complete
                                          ? theirs.length()
                                          : glm::length(at - e) * 1.5f;
            lead = std::min(lead, theirLength * 1.6f - mine);
        }
        // Never past the one that chases (closer to it than the bot is now); if every way is,
        // the least bad one.
        const bool past = pathPasses(path, threat, std::min(1.8f, 0.8f * flatDistance(feet, threat)));
        int doors = 0;  // each closed door costs the time to open it
        for (std::size_t i = 1; i < path.corners.size(); ++i)
            for (const Door& d : doors_) {
                if (!d.closed()) continue;
                const float a = glm::dot(path.corners[i - 1] - d.mid, d.normal), b = glm::dot(path.corners[i] - d.mid, d.normal);
                if (a * b < 0 && std::abs(path.corners[i].y - d.mid.y) < 1.2f) ++doors;
            }
        const float score = std::min(lead, 12.0f) + 0.2f * std::min(mine, 20.0f) - 4.0f * float(doors) - (past ? 40.0f : 0.0f);
        if (score > bestScore) {
            bestScore = score;
            best = o;
        }
    }
    if (best && setPath(scene, feet, *best, "flee")) {
        avoidLeaves(feet);
        useSince_ = -1;
        replanAt_ = houseClock_ + 1.5;
    }
    return false;
}

}  // namespace ashgrove
