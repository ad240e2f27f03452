// The player bot: its input, the main loop of a round in the house, deaths and the summary.
// Routing, items, doors, enemies and reading the screen are in the Bot*.cpp beside it.
#include "Bot/BotShared.h"

namespace ashgrove {

using namespace bot;

PlayerBot::PlayerBot(std::uint64_t seed, Mode mode)
    : rng_(seed * 0x9E3779B97F4A7C15ull + 1), mode_(mode), trace_(std::getenv("ASHGROVE_BOT_TRACE") != nullptr) {}

float PlayerBot::random01() {
    // splitmix64: the bot's own source, so its choices never shift the game's random draws.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return float(z >> 40) / float(1ull << 24);
}

void PlayerBot::hold(ash::Input& in, int key, bool down) {
    auto it = std::find(held_.begin(), held_.end(), key);
    if (down && it == held_.end()) {
        held_.push_back(key);
        in.keyEvent(ash::Key(key), true);
    } else if (!down && it != held_.end()) {
        held_.erase(it);
        in.keyEvent(ash::Key(key), false);
    }
}

void PlayerBot::tap(ash::Input& in, int key) {
    // Down and up in one frame: the frame sees the press (and the release).
    in.keyEvent(ash::Key(key), true);
    in.keyEvent(ash::Key(key), false);
}

void PlayerBot::releaseAll(ash::Input& in) {
    for (int k : held_) in.keyEvent(ash::Key(k), false);
    held_.clear();
}

void PlayerBot::feed(ash::Runtime& rt) {
    if (finished_) {
        releaseAll(rt.input());
        return;
    }
    ash::Scene& scene = rt.scene();
    if (scene.name() != sceneName_) {
        releaseAll(rt.input());
        if (sceneName_ == "Scene" && dead_ && scene.name() != "TrappScen") {
            // Back at the menu after a death.
            if (int(summary_.deaths.size()) >= maxDeaths) finished_ = true;
        }
        // A restless round ends when it leaves the house, as does one told to leave.
        if (sceneName_ == "Scene" && scene.name() == "Menu" && (leaving_ || mode_ == Mode::Monkey)) finished_ = true;
        sceneName_ = scene.name();
        summary_.lastScene = sceneName_;
        sceneTime_ = 0;
        menuFrames_ = 0;
        mouseDownSent_ = false;
        fiddled_ = 0;
        if (sceneName_ == "Scene") enterHouse(scene);
        if (sceneName_ == "TrappScen" && !summary_.escaped) {
            summary_.escaped = true;
            summary_.escapeSeconds = houseClock_;
            finished_ = true;
            return;
        }
    }
    sceneTime_ += rt.time().unscaledDelta();

    if (sceneName_ == "Scene" && leaving_) {
        releaseAll(rt.input());
        if (rt.time().scale() != 0 || !clickMenuButton(rt)) {
            if (menuFrames_++ % 30 == 0) tap(rt.input(), int(ash::Key::Escape));
        }
    } else if (sceneName_ == "Scene")
        mode_ == Mode::Monkey ? monkey(rt) : house(rt);
    else if (sceneName_ == "IntroScene") {
        // Seen it: skip.
        if (sceneTime_ > 0.5 && menuFrames_++ % 30 == 0) tap(rt.input(), int(ash::Key::Escape));
    } else if (sceneName_ != "TrappScen")
        menu(rt);
}

// ---- menus ---------------------------------------------------------------------------------

void PlayerBot::enterHouse(ash::Scene& scene) {
    (void)scene;
    ++summary_.housesEntered;
    haveGoal_ = false;
    dead_ = false;
    hasLastFeet_ = false;
    hasLastYaw_ = false;
    replanAt_ = 0;
    useSince_ = -1;
    unstickUntil_ = -1;
    skipUntil_.clear();
    doorSkipUntil_.clear();
    gathered_ = false;
    doorAt_ = nullptr;
    doorWaitUntil_ = -1;
    doorSince_ = -1;
    // The house clock starts again at 0: every time kept from the last house is void.
    lastTapAt_ = -1;
    scanNext_ = 0;
    hiding_ = Hide::No;
    hideAt_ = nullptr;
    hideSince_ = unseenSince_ = -1;
    hideSkipUntil_.clear();
    strafeKey_ = 0;
    hasLastFeet_ = false;
    tappedTag_.clear();
    lastKeyCount_ = 0;
    dropWanted_ = false;
    lookDownUntil_ = -1;
    firing_ = false;
    houseClock_ = 0;
    progressSince_ = 0;
}

void PlayerBot::noteDeath(ash::Scene& scene) {
    Death d;
    d.time = houseClock_;
    d.cause = "unknown";
    d.doing = hiding_ != Hide::No ? "hide" : haveGoal_ ? goal_.tag : "looking round";
    ash::Vec3 at(0);
    if (auto* gc = GameController::Instance.get())
        if (auto* p = gc->Player.get()) at = p->transform().position();
    float nearest = 1e30f;
    auto consider = [&](ash::Component& brain, bool chasing) {
        if (!chasing) return;
        const float dist = glm::length(brain.transform().position() - at);
        if (dist < nearest) {
            nearest = dist;
            // The enemy by its own name (its brain's object, or the model above it), not the
            // folder all enemies share.
            ash::SceneObject* who = &brain.object();
            while (who->parent() && who->parent()->parent()) who = who->parent();
            d.cause = who->name();
        }
    };
    for (ash::Component* c : scene.allComponents(ash::typeOf<EnemyAI>())) consider(*c, static_cast<EnemyAI*>(c)->SeePlayer);
    for (ash::Component* c : scene.allComponents(ash::typeOf<EnemyAIVorna>())) {
        const float before = nearest;
        consider(*c, true);
        if (nearest < before) d.cause = "Vorna";  // her brain sits on her parent object, not on "Vorna"
    }
    for (ash::Component* c : scene.allComponents(ash::typeOf<LookThaelis>()))
        if (static_cast<LookThaelis*>(c)->isLooking()) d.cause = "Thaelis";
    summary_.deaths.push_back(d);
}

void PlayerBot::house(ash::Runtime& rt) {
    ash::Input& in = rt.input();
    ash::Scene& scene = rt.scene();
    const double dt = rt.time().delta();
    houseClock_ += dt;
    if (rt.time().scale() == 0) {
        // Paused (not by the bot): resume.
        releaseAll(in);
        if (sceneTime_ > 0.2 && std::lround(sceneTime_ * 60) % 30 == 0) tap(in, int(ash::Key::Escape));
        return;
    }
    auto* gc = GameController::Instance.get();
    auto* cam = ash::render::Camera::main(scene);
    ash::SceneObject* player = gc ? gc->Player.get() : scene.find("Player");
    if (!gc || !cam || !player) return;
    if (gc->Health < 0) {
        if (!dead_) {
            dead_ = true;
            noteDeath(scene);
            releaseAll(in);
        }
        return;
    }
    if (!player->activeInHierarchy()) return;
    if (!gathered_) gather(scene);
    noteTaken();
    for (std::size_t i = 0; i < chasers_.size() + vornas_.size(); ++i) {
        bool out = false;
        if (i < chasers_.size()) {
            if (auto* e = static_cast<EnemyAI*>(chasers_[i].get())) out = e->isKilled();
        } else if (auto* v = static_cast<EnemyAIVorna*>(vornas_[i - chasers_.size()].get())) {
            out = v->isKilled;
        }
        if (out && !wasKnockedOut_[i]) ++summary_.stuns;
        wasKnockedOut_[i] = out;
    }

    const ash::Vec3 feet = player->transform().position();
    if (auto* fpc = player->getComponent<FirstPersonController>()) step_ = fpc->moveSpeed * float(rt.time().delta());
    const ash::Vec3 eye = cam->transform().position();
    const ash::Vec3 fwd = cam->transform().forward();
    if (hasLastFeet_) summary_.distance += glm::length(feet - lastFeet_);
    lastFeet_ = feet;
    hasLastFeet_ = true;

    // Learn how far one pixel turns the view.
    const float yaw = yawOf(fwd);
    if (hasLastYaw_ && std::abs(sentX_) > 4) {
        const float turned = std::abs(wrap(yaw - lastYaw_));
        const float k = turned / std::abs(sentX_);
        if (k > 0.01f && k < 5) degPerPixel_ = degPerPixel_ * 0.8f + k * 0.2f;
    }
    // And which way up: the player may have inverted the vertical look. Against the stop (looking
    // straight up or down) the view does not move at all when asked to turn back the wrong way.
    const float pitch = pitchOf(fwd);
    if (hasLastYaw_ && std::abs(sentY_) > 4) {
        const float moved = pitch - lastPitch_;
        const bool pinned = std::abs(moved) < 0.01f && ((pitch > 80 && sentY_ < 0) || (pitch < -80 && sentY_ > 0));
        if ((std::abs(moved) > 0.05f && moved * sentY_ < 0) || pinned) pitchSign_ = -pitchSign_;
    }
    lastPitch_ = pitch;
    lastYaw_ = yaw;
    hasLastYaw_ = true;
    sentX_ = 0;
    sentY_ = 0;

    // Caught in a trap: hold F until free.
    auto* fps = gc->FPS();
    if (fps && fps->isStuck) {
        hold(in, int(ash::Key::W), false);
        hold(in, int(ash::Key::F), true);
        return;
    }
    hold(in, int(ash::Key::F), false);

    // The counters on screen: books as shown, keys as the rises of the key counter (a key used
    // on a door leaves it; a new house starts it at 0).
    summary_.books = TakeController::BookCount;
    if (TakeController::KeyCount > lastKeyCount_) summary_.keys += TakeController::KeyCount - lastKeyCount_;
    lastKeyCount_ = TakeController::KeyCount;

    if (dropWanted_) {
        // The tool in hand is in the way of the next: drop it (Space alone, not a throw).
        dropWanted_ = false;
        hold(in, int(ash::Key::LeftShift), false);
        if (auto* inv = Inventory::Instance.get(); inv && inv->holdsTool()) tap(in, int(ash::Key::Space));
        haveGoal_ = false;
        replanAt_ = houseClock_ + 0.2;
        return;
    }
    if (!haveGoal_ || goal_.tag != "electric") hold(in, int(ash::Key::E), false);  // held only to recharge
    if (hide(rt, feet, eye, fwd)) return;
    const bool hidingNow = hiding_ != Hide::No;
    if (!hidingNow && evade(rt, feet, eye, fwd)) return;
    const bool hunted = hidingNow;

    // While it hides, the hiding owns the goal.
    if (!hunted && (!haveGoal_ || !goal_.target || houseClock_ >= replanAt_)) {
        ash::Ref<ash::SceneObject> before = goal_.target;
        const bool had = haveGoal_ && goal_.target;
        if (!had || houseClock_ >= replanAt_) {
            replanAt_ = houseClock_ + kReplanEvery;
            chooseGoal(rt, feet);
            avoidLeaves(feet);
            if (!haveGoal_ || goal_.target.get() != before.get()) useSince_ = -1;
        }
    }
    if (!haveGoal_ || !goal_.target) {
        hold(in, int(ash::Key::W), false);
        // Look around slowly: something may come into view or reach.
        in.mouseMotion(ash::Vec2(20, 0));
        return;
    }
    ash::SceneObject& target = *goal_.target;

    // A closed door on the way: open it first (it may also stand between the bot and the target).
    if (doorWaitUntil_ > houseClock_) {
        hold(in, int(ash::Key::W), false);
        progressSince_ = houseClock_;
        return;
    }
    // Looked for two frames' walk further off than a leaf's swing, so a slow frame rate cannot
    // step past the distance a door is opened from.
    if (const Door* door = doorAhead(feet, std::max(2.0f, 1.4f + 2 * step_))) {
        openDoor(rt, *door, feet, eye, fwd);
        return;
    }
    if (doorAt_) {
        doorAt_ = nullptr;
        avoidLeaves(feet);  // the door it opened now stands in the room
    }
    hold(in, int(ash::Key::S), false);

    // Within reach of the target: use it.
    const ash::Vec3 tp = target.transform().position();
    const bool usable = goal_.tag != "wander" && goal_.tag != "flee" && goal_.tag != "hide";
    // Near by the path too, not only as the crow flies: a thing behind a wall is not in reach.
    float ahead = 0;
    ash::Vec3 from = feet;
    for (std::size_t i = goal_.next; i < goal_.corners.size() && ahead < kUseRange * 2; ++i) {
        ahead += flatDistance(from, goal_.corners[i]);
        from = goal_.corners[i];
    }
    // Walk up close first: from the far side of a doorway an open leaf may stand in the ray's way.
    if (usable && flatDistance(feet, tp) < kUseRange && ahead < kUseUpTo && std::abs(tp.y - feet.y) < 2.5f) {
        useTarget(rt, target, eye, fwd);
        return;
    }
    useSince_ = -1;
    hold(in, int(ash::Key::E), false);

    // Walk the path.
    while (goal_.next < goal_.corners.size() && cornerPassed(feet)) ++goal_.next;
    if (goal_.next >= goal_.corners.size()) {
        haveGoal_ = false;
        if (!usable) skipUntil_[target.id()] = houseClock_ + kSkipFor;  // wandered there: go elsewhere next
        hold(in, int(ash::Key::W), false);
        return;
    }
    const ash::Vec3 corner = goal_.corners[goal_.next];
    if (trace_ && int(std::lround(houseClock_ * 60)) % 60 == 0)
        std::fprintf(stderr, "bot %.1fs at (%.2f %.2f %.2f) goal %s '%s' corner %zu/%zu (%.2f %.2f %.2f) yaw %.0f\n", houseClock_,
                     feet.x, feet.y, feet.z, goal_.tag.c_str(), target.name().c_str(), goal_.next, goal_.corners.size(),
                     corner.x, corner.y, corner.z, yaw);
    steer(in, eye, fwd, ash::Vec3(corner.x, eye.y, corner.z), false);
    const float err = std::abs(wrap(yawOf(corner - feet) - yaw));
    hold(in, int(ash::Key::W), err < 40);

    // Progress watch: a closed door or a corner caught on furniture.
    if (glm::length(feet - progressFrom_) > 0.3f) {
        progressFrom_ = feet;
        progressSince_ = houseClock_;
    }
    if (unstickUntil_ > houseClock_) {
        hold(in, strafeKey_, true);
        return;
    }
    if (strafeKey_) {
        hold(in, strafeKey_, false);
        strafeKey_ = 0;
    }
    if (err < 40 && houseClock_ - progressSince_ > kStuckAfter) {
        ++summary_.stuckSpots;
        if (summary_.stuckAt.size() < 32) summary_.stuckAt.push_back(feet);
        progressSince_ = houseClock_;
        // Then side-step a moment and think again.
        strafeKey_ = random01() < 0.5f ? int(ash::Key::A) : int(ash::Key::D);
        unstickUntil_ = houseClock_ + 0.4;
        replanAt_ = houseClock_;
    }
}

std::string PlayerBot::summaryJson() const {
    nlohmann::json j;
    j["escaped"] = summary_.escaped;
    j["escapeSeconds"] = summary_.escapeSeconds;
    j["books"] = summary_.books;
    j["keys"] = summary_.keys;
    j["taken"] = summary_.taken;
    nlohmann::json deaths = nlohmann::json::array();
    for (const Death& d : summary_.deaths) deaths.push_back({{"time", d.time}, {"cause", d.cause}, {"doing", d.doing}});
    j["deaths"] = deaths;
    j["distance"] = summary_.distance;
    j["stuckSpots"] = summary_.stuckSpots;
    nlohmann::json at = nlohmann::json::array();
    for (const ash::Vec3& p : summary_.stuckAt) at.push_back({p.x, p.y, p.z});
    j["stuckAt"] = at;
    j["lastScene"] = summary_.lastScene;
    j["housesEntered"] = summary_.housesEntered;
    j["stuns"] = summary_.stuns;
    return j.dump();
}

}  // namespace ashgrove
