#include "Bot/PlayerBot.h"

#include "Scripts/EnemyAI.h"
#include "Scripts/EnterDoor.h"
#include "Scripts/OpenCloseDoors.h"
#include "Scripts/FirstPersonController.h"
#include "Scripts/ElectricGunShoot.h"
#include "Scripts/GameController.h"
#include "Scripts/Inventory.h"
#include "Scripts/LookThaelis.h"
#include "Scripts/PrefKeys.h"
#include "Scripts/TakeController.h"
#include "Vorna/EnemyAIVorna.h"

#include <ash/core/Runtime.h>
#include <ash/core/Scene.h>
#include <ash/core/SceneObject.h>
#include <ash/core/Transform.h>
#include <ash/input/Input.h>
#include <ash/nav/NavMesh.h>
#include <ash/physics/BoxShape.h>
#include <ash/prefs/Prefs.h>
#include <ash/render/Camera.h>
#include <ash/ui/Button.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/Text.h>
#include <ash/ui/Toggle.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ashgrove {

namespace {

constexpr double kReplanEvery = 0.5;      // seconds between goal choices
constexpr float kUseRange = 2.2f;         // horizontal metres from which a target is used
constexpr float kVornaTooClose = 6.0f;    // metres: near Vorna the bot runs even before she sees it
constexpr float kRechargeBelow = 0.35f;   // the gun's gauge below this: go and recharge it
constexpr float kUseUpTo = 1.0f;         // metres of path left when the bot stops to use a target
constexpr float kCornerReached = 0.45f;   // a path corner counts as passed within this ...
constexpr float kCornerOnTop = 0.2f;      // ... once the bot is past it, or at all within this
constexpr double kStuckAfter = 1.5;       // seconds without 0.3 m of progress while walking
constexpr double kGiveUpUse = 4.0;        // seconds of trying to use one target before skipping it
constexpr double kSkipFor = 20.0;         // seconds a skipped target is left alone

float yawOf(ash::Vec3 f) { return glm::degrees(std::atan2(f.x, f.z)); }
float pitchOf(ash::Vec3 f) { return glm::degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f))); }
float wrap(float deg) {
    while (deg > 180) deg -= 360;
    while (deg < -180) deg += 360;
    return deg;
}
// Where to look to use a thing: the middle of what is drawn of it (a door's pivot is its hinge
// at the floor), else its pivot.
ash::Vec3 aimPoint(const ash::SceneObject& o) {
    if (o.hasTag("doorLocked") || o.hasTag("doorRclosed") || o.hasTag("ExitDoor"))
        return o.transform().position() + ash::Vec3(0, 1.0f, 0);
    return o.transform().position();
}

float flatDistance(ash::Vec3 a, ash::Vec3 b) { return glm::length(ash::Vec2(a.x - b.x, a.z - b.z)); }

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The label of a button: the text of its first text child, else its object's name.
std::string buttonLabel(const ash::Button& b) {
    if (auto* t = b.object().getComponentInChildren<ash::Text>()) return t->text;
    return b.object().name();
}


}  // namespace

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

void PlayerBot::menu(ash::Runtime& rt) {
    ash::Input& in = rt.input();
    ++menuFrames_;
    if (sceneTime_ < 0.3) return;  // let the menu settle
    // A click on the button that starts a game: press on one frame, release on a later one.
    ash::Button* start = nullptr;
    for (ash::Component* c : rt.scene().allComponents(ash::typeOf<ash::Button>())) {
        auto* b = static_cast<ash::Button*>(c);
        if (!b->isLive() || !b->interactable) continue;
        const std::string label = lower(buttonLabel(*b));
        for (const char* word : {"start", "play", "new game", "continue", "contunie", "başla"})
            if (label.find(word) != std::string::npos) {
                start = b;
                break;
            }
        if (start) break;
    }
    if (trace_ && menuFrames_ % 60 == 0) {
        std::string labels;
        for (ash::Component* c : rt.scene().allComponents(ash::typeOf<ash::Button>())) {
            auto* b = static_cast<ash::Button*>(c);
            if (b->isLive()) labels += " '" + buttonLabel(*b) + "'" + (b->interactable ? "" : "(off)");
        }
        std::fprintf(stderr, "bot in %s: start %s, fiddled %d, buttons%s\n", sceneName_.c_str(),
                     start ? buttonLabel(*start).c_str() : "none", fiddled_, labels.c_str());
    }
    if (!start) {
        // No button found: the keyboard's way (focus and Return).
        if (menuFrames_ % 60 == 0) tap(in, int(ash::Key::Return));
        return;
    }
    // A soak changes a few settings first, through the menu's own toggles.
    if (fiddleSettings && fiddled_ < 3) {
        std::vector<ash::Toggle*> toggles;
        for (ash::Component* c : rt.scene().allComponents(ash::typeOf<ash::Toggle>())) {
            auto* t = static_cast<ash::Toggle*>(c);
            if (t->isLive() && t->interactable) toggles.push_back(t);
        }
        if (!toggles.empty()) {
            if (!mouseDownSent_) {
                ash::Toggle* t = toggles[std::size_t(random01() * float(toggles.size())) % toggles.size()];
                if (auto* rect = t->object().getComponent<ash::RectLayout>()) fiddleAt_ = rect->screenRect().center();
            }
            click(in, fiddleAt_);
            if (!mouseDownSent_) ++fiddled_;
            return;
        }
        fiddled_ = 3;
    }
    auto* rect = start->object().getComponent<ash::RectLayout>();
    if (!rect) return;
    click(in, rect->screenRect().center());
}

void PlayerBot::click(ash::Input& in, ash::Vec2 at) {
    // Press on one frame, release on the next: the widget sees a whole click.
    in.mouseMove(at);
    in.mouseButton(0, !mouseDownSent_);
    mouseDownSent_ = !mouseDownSent_;
}

bool PlayerBot::clickMenuButton(ash::Runtime& rt) {
    for (ash::Component* c : rt.scene().allComponents(ash::typeOf<ash::Button>())) {
        auto* b = static_cast<ash::Button*>(c);
        if (!b->isLive() || !b->interactable) continue;
        if (lower(buttonLabel(*b)).find("menu") == std::string::npos) continue;
        auto* rect = b->object().getComponent<ash::RectLayout>();
        if (!rect) continue;
        click(rt.input(), rect->screenRect().center());
        return true;
    }
    return false;
}

void PlayerBot::monkey(ash::Runtime& rt) {
    ash::Input& in = rt.input();
    houseClock_ += rt.time().unscaledDelta();
    if (auto* gc = GameController::Instance.get(); gc && gc->Health < 0 && !dead_) {
        dead_ = true;
        noteDeath(rt.scene());
    }
    // Keys held for a while, let go, pressed: anything a restless player does.
    static const ash::Key holds[] = {ash::Key::W, ash::Key::A, ash::Key::S, ash::Key::D, ash::Key::C,
                                     ash::Key::F, ash::Key::E, ash::Key::LeftShift, ash::Key::X};
    static const ash::Key taps[] = {ash::Key::E, ash::Key::R, ash::Key::Space, ash::Key::X, ash::Key::C,
                                    ash::Key::F, ash::Key::Escape};
    for (ash::Key k : holds)
        if (random01() < 0.02f) hold(in, int(k), random01() < 0.5f);
    if (random01() < 0.05f) {
        ash::Key k = taps[std::size_t(random01() * 7) % 7];
        // Pausing is rare, and never leaves the bot paused for long.
        if (k != ash::Key::Escape || random01() < 0.05f || rt.time().scale() == 0) tap(in, int(k));
    }
    in.mouseMotion(ash::Vec2((random01() - 0.5f) * 60, (random01() - 0.5f) * 30));
    if (random01() < 0.01f) in.mouseButton(0, true);
    if (random01() < 0.03f) in.mouseButton(0, false);
    // In the pause screen the main menu button leaves the house now and then.
    if (rt.time().scale() == 0 && houseClock_ > monkeyHouseSeconds) {
        clickMenuButton(rt);
    } else if (houseClock_ > monkeyHouseSeconds && rt.time().scale() != 0 && random01() < 0.02f) {
        tap(in, int(ash::Key::Escape));
    }
}

// ---- the house -----------------------------------------------------------------------------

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

bool PlayerBot::wanted(const ash::SceneObject& o, const std::string& tag) const {
    if (!o.activeInHierarchy()) return false;
    auto it = skipUntil_.find(o.id());
    if (it != skipUntil_.end() && it->second > houseClock_) return false;
    (void)tag;
    return true;
}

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

void PlayerBot::chooseGoal(ash::Runtime& rt, ash::Vec3 feet) {
    ash::Scene& scene = rt.scene();
    // The navigation mesh is the bot's sense of the house (the enemies' mesh, baked or loaded).
    auto* nav = &scene.service<ash::NavMesh>();
    haveGoal_ = false;
    if (!nav->ensureBaked()) return;

    struct Candidate {
        ash::SceneObject* o;
        std::string tag;
    };
    std::vector<Candidate> candidates;
    auto add = [&](const char* tag) {
        for (ash::SceneObject* o : scene.findAllWithTag(tag))
            if (wanted(*o, tag)) candidates.push_back({o, tag});
    };
    // The gun's gauge on screen low: a power point first (E held there recharges it).
    const Inventory* inHand = Inventory::Instance.get();
    if (inHand && inHand->HaveElectricGun && gunEnergy() < kRechargeBelow) add("electric");
    // The book counter on screen says when the exit opens.
    const bool booksLeft = TakeController::BookCount < TakeController::kBooksToEscape;
    add("doorKey");  // a key is always worth having: the master key may lie behind a locked door
    if (booksLeft) {
        for (const char* tag : {"book", "mapTable"}) add(tag);
        if (wantGun(rt)) add("electricgun");
    } else {
        // The exit. With the extra locks: the crowbar, both planks, then (the crowbar dropped)
        // the master key. One tool at a time, so the order matters.
        const Inventory* inv = Inventory::Instance.get();
        bool planks = false;
        for (ash::SceneObject* o : scene.findAllWithTag("planka")) planks = planks || o->activeInHierarchy();
        if (PrefKeys::ExtraLocks.on(rt.prefs()) && inv && (planks || !inv->HaveMasterKey)) {
            if (planks && inv->HaveCrowbar)
                add("planka");
            else if (planks)
                add("crowbar");
            else {
                dropWanted_ = inv->HaveCrowbar || inv->HaveElectricGun;
                if (dropWanted_) return;
                add("masterkey");
            }
        } else {
            for (ash::SceneObject* o : scene.findAllWithTag("ExitDoor")) candidates.push_back({o, "ExitDoor"});
        }
    }

    noteEnemies();
    const Inventory* held = Inventory::Instance.get();
    const bool armed = held && held->HaveElectricGun;
    float best = 1e30f;
    for (const Candidate& c : candidates) {
        ash::NavPath path;
        if (!nav->computePath(feet, c.o->transform().position(), path) || path.corners.empty()) continue;
        // Reachable means the path ends within reach of the thing (it may lie on a table), on its
        // floor: a path cut short by a locked door can end right above or below it.
        const ash::Vec3 end = path.corners.back(), at = c.o->transform().position();
        if (flatDistance(end, at) > kUseRange * 0.9f || std::abs(end.y - at.y) > 2.0f) continue;
        // A chaser on the way (or standing at the thing) would see the bot: the long way round
        // is worth a good deal, unless the bot carries the gun.
        float len = path.length();
        if (c.tag == "electric") len -= 30;  // before anything else within reach
        if (!armed)
            for (const ash::Vec3& e : enemyAt_)
                if (pathPasses(path, e, 3.5f)) len += 25;
        if (len < best) {
            best = len;
            goal_.target = c.o;
            goal_.tag = c.tag;
            goal_.corners = path.corners;
            goal_.next = 0;
            haveGoal_ = true;
        }
    }
    if (haveGoal_) return;

    // Nothing reachable: a locked door might open with a key (one on the counter; a door once
    // unlocked keeps its tag, so only a shut one).
    std::vector<ash::SceneObject*> pool;
    for (auto* d : scene.findAllWithTag("doorLocked")) {
        auto* door = d->getComponent<OpenCloseDoors>();
        if (TakeController::KeyCount > 0 && wanted(*d, "doorLocked") && door && door->isClosed) pool.push_back(d);
    }
    for (int tries = 0; tries < 4 && !pool.empty(); ++tries) {
        ash::SceneObject* o = pool[std::size_t(random01() * float(pool.size())) % pool.size()];
        ash::NavPath path;
        if (!nav->computePath(feet, o->transform().position(), path) || path.corners.size() < 2) continue;
        if (flatDistance(path.corners.back(), o->transform().position()) > kUseRange * 0.9f) continue;
        goal_.target = o;
        goal_.tag = "doorLocked";
        goal_.corners = path.corners;
        goal_.next = 0;
        haveGoal_ = true;
        replanAt_ = houseClock_ + 6;  // one door at a time, not a new one every half second
        return;
    }
    // Else wander: somewhere the bot has not been, near a thing of the house.
    std::vector<ash::Component*> things = scene.allComponents(ash::typeOf<ash::Transform>());
    for (int tries = 0; tries < 12 && !things.empty(); ++tries) {
        ash::SceneObject& o = things[std::size_t(random01() * float(things.size())) % things.size()]->object();
        if (!o.activeInHierarchy()) continue;
        auto it = skipUntil_.find(o.id());
        if (it != skipUntil_.end() && it->second > houseClock_) continue;
        ash::NavPath path;
        if (!nav->computePath(feet, o.transform().position(), path) || path.status != ash::NavPath::Status::Complete)
            continue;
        if (path.length() < 4) continue;
        goal_.target = &o;
        goal_.tag = "wander";
        goal_.corners = path.corners;
        goal_.next = 0;
        haveGoal_ = true;
        replanAt_ = houseClock_ + 8;  // keep a wander goal a while
        return;
    }
}

void PlayerBot::steer(ash::Input& in, ash::Vec3 eye, ash::Vec3 forward, ash::Vec3 point, bool pitchToo) {
    const ash::Vec3 to = point - eye;
    const float yawErr = wrap(yawOf(to) - yawOf(forward));
    // Pixels for the error, by what one pixel turned the view so far; a few frames to settle.
    float px = std::clamp(yawErr / degPerPixel_ * 0.5f, -400.0f, 400.0f);
    float py = 0;
    if (pitchToo) {
        const float flat = glm::length(ash::Vec2(to.x, to.z));
        const float wantPitch = glm::degrees(std::atan2(to.y, std::max(flat, 0.01f)));
        py = std::clamp((wantPitch - pitchOf(forward)) / degPerPixel_ * 0.5f, -200.0f, 200.0f);
    } else {
        // Walking: look level, a little down, so the ray meets what lies ahead; eyes on the
        // floor while Thaelis may be in view.
        const float want = lookDownUntil_ > houseClock_ ? -85.0f : -8.0f;
        py = std::clamp((want - pitchOf(forward)) / degPerPixel_ * 0.5f, -200.0f, 200.0f);
    }
    if (std::abs(px) > 0.01f || std::abs(py) > 0.01f) in.mouseMotion(ash::Vec2(px, py * pitchSign_));
    sentX_ = px;
    sentY_ = py;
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
    if (trace_ && int(houseClock_ * 60) % 30 == 0)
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

bool PlayerBot::pathPasses(const ash::NavPath& path, ash::Vec3 p, float within) {
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        const ash::Vec3 a = path.corners[i - 1], d = path.corners[i] - a;
        const float t = std::clamp(glm::dot(p - a, d) / std::max(glm::dot(d, d), 1e-4f), 0.0f, 1.0f);
        const ash::Vec3 q = a + d * t;
        if (flatDistance(q, p) < within && std::abs(q.y - p.y) < 1.5f) return true;
    }
    return false;
}

bool PlayerBot::cornerPassed(ash::Vec3 feet) const {
    const ash::Vec3 c = goal_.corners[goal_.next];
    const float d = flatDistance(feet, c);
    if (d < kCornerOnTop) return true;
    if (d >= kCornerReached) return false;
    // Near it but not yet past it along the way in: a corner just round a doorway's edge is
    // near from the wrong side of the wall too.
    if (goal_.next == 0) return true;
    const ash::Vec3 in = c - goal_.corners[goal_.next - 1];
    return in.x * (feet.x - c.x) + in.z * (feet.z - c.z) >= 0;
}

bool PlayerBot::Door::closed() const {
    if (!swing) return false;
    if (once) return static_cast<const EnterDoor*>(swing.get())->canInteract;
    auto* d = static_cast<const OpenCloseDoors*>(swing.get());
    return d->isClosed || !d->canInteract;  // shut, or not yet done swinging
}

void PlayerBot::gather(ash::Scene& scene) {
    gathered_ = true;
    doors_.clear();
    auto addDoor = [&](ash::Component* c, bool once) {
        ash::SceneObject& leaf = c->object();
        Door d;
        d.leaf = &leaf;
        d.swing = c;
        d.once = once;
        // The leaf turns on its hinge; its collider's middle, seen from the still frame above it,
        // is the doorway's middle whatever the leaf's angle now.
        const ash::Transform& frame = leaf.parent() ? leaf.parent()->transform() : leaf.transform();
        ash::Vec3 local(0.5f, 0, 0);
        if (auto* box = leaf.getComponent<ash::BoxShape>()) {
            const ash::Vec3 center = box->center, size = box->size;
            local = ash::Vec3(center.x, 0, center.z);
            d.reach = center.x + size.x / 2;
        }
        d.mid = frame.pointToWorld(local);
        d.hinge = frame.position();
        d.normal = frame.directionToWorld(ash::Vec3(0, 0, 1));
        d.normal.y = 0;
        if (glm::length(d.normal) < 1e-3f) return;
        d.normal = glm::normalize(d.normal);
        doors_.push_back(d);
    };
    for (ash::Component* c : scene.allComponents(ash::typeOf<OpenCloseDoors>())) addDoor(c, false);
    for (ash::Component* c : scene.allComponents(ash::typeOf<EnterDoor>())) addDoor(c, true);
    auto refs = [&](const ash::TypeInfo& kind, std::vector<ash::Ref<ash::Component>>& out) {
        out.clear();
        for (ash::Component* c : scene.allComponents(kind)) out.emplace_back(c);
    };
    refs(ash::typeOf<EnemyAI>(), chasers_);
    refs(ash::typeOf<EnemyAIVorna>(), vornas_);
    refs(ash::typeOf<LookThaelis>(), thaelis_);
    refs(ash::typeOf<ElectricGunShoot>(), guns_);
    // Places to run to: the house's named points (spawn sites, patrol and trap spots, ...), else
    // anything with a position.
    places_.clear();
    std::vector<ash::SceneObject*> todo;
    if (ash::SceneObject* root = scene.find("Points")) todo.push_back(root);
    while (!todo.empty()) {
        ash::SceneObject* o = todo.back();
        todo.pop_back();
        if (o->children().empty())
            places_.emplace_back(o);
        else
            for (ash::SceneObject* k : o->children()) todo.push_back(k);
    }
    if (places_.empty())
        for (ash::Component* c : scene.allComponents(ash::typeOf<ash::Transform>())) places_.emplace_back(&c->object());
    hides_.clear();
    if (ash::SceneObject* root = scene.find("Points"); ash::SceneObject* group = root ? root->findChild("HidingPlaces") : nullptr)
        for (ash::SceneObject* o : group->children()) hides_.emplace_back(o);
    enemyAt_.reserve(chasers_.size() + vornas_.size());
    wasKnockedOut_.assign(chasers_.size() + vornas_.size(), 0);
}

const PlayerBot::Door* PlayerBot::doorAhead(ash::Vec3 feet, float within) const {
    if (!haveGoal_) return nullptr;
    const Door* found = nullptr;
    float foundAt = within;
    ash::Vec3 from = feet;
    float walked = 0;
    for (std::size_t i = goal_.next; i < goal_.corners.size() && walked < within; ++i) {
        const ash::Vec3 to = goal_.corners[i];
        const float len = flatDistance(from, to);
        for (const Door& d : doors_) {
            if (!d.leaf || d.leaf.get() == goal_.target.get() || !d.closed()) continue;
            if (std::abs(d.mid.y - from.y) > 1.2f && std::abs(d.mid.y - to.y) > 1.2f) continue;
            // The path goes through it: the step crosses the door's plane near the doorway's middle.
            const float a = glm::dot(from - d.mid, d.normal), b = glm::dot(to - d.mid, d.normal);
            if (a * b > 0 || a == b) continue;
            const float t = a / (a - b);
            if (flatDistance(from + (to - from) * t, d.mid) > 0.7f) continue;
            const float at = walked + t * len;
            if (at >= foundAt) continue;
            auto skip = doorSkipUntil_.find(d.leaf->id());
            if (skip != doorSkipUntil_.end() && skip->second > houseClock_) continue;
            found = &d;
            foundAt = at;
        }
        walked += len;
        from = to;
    }
    return found;
}

void PlayerBot::avoidLeaves(ash::Vec3 feet) {
    if (!haveGoal_) return;
    auto cross = [](ash::Vec2 u, ash::Vec2 v) { return u.x * v.y - u.y * v.x; };
    for (const Door& d : doors_) {
        if (!d.leaf || !d.swing) continue;
        const bool open = d.once ? !static_cast<const EnterDoor*>(d.swing.get())->canInteract
                                 : !static_cast<const OpenCloseDoors*>(d.swing.get())->isClosed;
        if (!open) continue;
        const ash::Vec3 end3 = d.leaf->transform().pointToWorld(ash::Vec3(d.reach, 0, 0));
        ash::Vec2 dir(end3.x - d.hinge.x, end3.z - d.hinge.z);
        if (glm::length(dir) < 0.3f) continue;
        dir = glm::normalize(dir);
        // From a wall-hugging path's distance off the wall to a little past the free end.
        const ash::Vec2 h(d.hinge.x, d.hinge.z);
        const ash::Vec2 l0 = h + dir * 0.3f, l1 = h + dir * (d.reach + 0.35f);
        for (std::size_t i = goal_.next; i < goal_.corners.size(); ++i) {
            const ash::Vec3 a3 = i == goal_.next ? feet : goal_.corners[i - 1], b3 = goal_.corners[i];
            if (std::abs(a3.y - d.hinge.y) > 1.2f) continue;
            const ash::Vec2 a(a3.x, a3.z), b(b3.x, b3.z);
            // Proper crossing of the step a-b with the leaf.
            const float s1 = cross(l1 - l0, a - l0), s2 = cross(l1 - l0, b - l0);
            const float s3 = cross(b - a, l0 - a), s4 = cross(b - a, l1 - a);
            if (s1 * s2 >= 0 || s3 * s4 >= 0) continue;
            const ash::Vec2 side(-dir.y, dir.x);
            const ash::Vec2 tip = h + dir * (d.reach + 0.45f);
            const ash::Vec2 pa = tip + side * (s1 > 0 ? 0.45f : -0.45f), pb = tip + side * (s2 > 0 ? 0.45f : -0.45f);
            const ash::Vec3 around[2] = {ash::Vec3(pa.x, a3.y, pa.y), ash::Vec3(pb.x, a3.y, pb.y)};
            goal_.corners.insert(goal_.corners.begin() + std::ptrdiff_t(i), std::begin(around), std::end(around));
            i += 2;
        }
    }
}

void PlayerBot::openDoor(ash::Runtime& rt, const Door& door, ash::Vec3 feet, ash::Vec3 eye, ash::Vec3 forward) {
    ash::Input& in = rt.input();
    hold(in, int(ash::Key::W), false);
    if (doorAt_ != &door) {
        doorAt_ = &door;
        doorSince_ = houseClock_;
    }
    // Waiting at a door is not being stuck.
    progressFrom_ = feet;
    progressSince_ = houseClock_;
    // The leaf swings a metre wide, maybe towards the bot: open it from further off than that.
    const bool tooClose = flatDistance(feet, door.hinge) < door.reach + 0.35f;
    hold(in, int(ash::Key::S), tooClose);
    steer(in, eye, forward, door.mid + ash::Vec3(0, 1.0f, 0), true);
    auto* gc = GameController::Instance.get();
    bool onDoor = false;
    for (ash::SceneObject* o = gc ? gc->Obj() : nullptr; o && !onDoor; o = o->parent()) onDoor = o == door.leaf.get();
    bool shut = false;  // closed and still: E opens it now
    if (door.once)
        shut = static_cast<const EnterDoor*>(door.swing.get())->canInteract;
    else if (auto* d = static_cast<const OpenCloseDoors*>(door.swing.get()))
        shut = d->isClosed && d->canInteract;
    if (!tooClose && onDoor && shut && houseClock_ - lastTapAt_ > 0.6) {
        tap(in, int(ash::Key::E));
        lastTapAt_ = houseClock_;
        if (door.once) doorWaitUntil_ = houseClock_ + 1.1;  // its clip's length
    }
    if (trace_ && int(houseClock_ * 60) % 30 == 0)
        std::fprintf(stderr, "bot %.1fs opening '%s' from %.2f m, ray %s, %s\n", houseClock_, door.leaf->path().c_str(),
                     flatDistance(feet, door.mid), onDoor ? "on it" : "off it", shut ? "shut" : "moving or open");
    if (houseClock_ - doorSince_ > 5) {
        // It will not open (or the bot cannot reach it): leave it a while, go round if there is a way.
        doorSkipUntil_[door.leaf->id()] = houseClock_ + 10;
        doorAt_ = nullptr;
        hold(in, int(ash::Key::S), false);
        ++summary_.stuckSpots;
        if (summary_.stuckAt.size() < 32) summary_.stuckAt.push_back(feet);
        replanAt_ = houseClock_;
    }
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

bool PlayerBot::setPath(ash::Scene& scene, ash::Vec3 feet, ash::SceneObject& o, const char* tag) {
    ash::NavPath path;
    auto& nav = scene.service<ash::NavMesh>();
    if (!nav.ensureBaked() || !nav.computePath(feet, o.transform().position(), path) || path.corners.size() < 2)
        return false;
    goal_.target = &o;
    goal_.tag = tag;
    goal_.corners = path.corners;
    goal_.next = 0;
    haveGoal_ = true;
    return true;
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
    if (trace_ && hiding_ != Hide::No && int(houseClock_ * 60) % 30 == 0)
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
    if (trace_ && nearest < 1e29f && int(houseClock_ * 60) % 30 == 0)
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

void PlayerBot::house(ash::Runtime& rt) {
    ash::Input& in = rt.input();
    ash::Scene& scene = rt.scene();
    const double dt = rt.time().delta();
    houseClock_ += dt;
    if (rt.time().scale() == 0) {
        // Paused (not by the bot): resume.
        releaseAll(in);
        if (sceneTime_ > 0.2 && int(sceneTime_ * 60) % 30 == 0) tap(in, int(ash::Key::Escape));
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
    if (const Door* door = doorAhead(feet, 2.0f)) {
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
    if (trace_ && int(houseClock_ * 60) % 60 == 0)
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
