// The bot's routing: which goal next, the path to it, and steering along its corners.
#include "Bot/BotShared.h"

namespace ashgrove {

using namespace bot;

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
    // A frame's walk may be longer than the radii (a slow frame rate): a corner on the way within
    // most of a step counts, or the bot walks to and fro over it. The last is walked up to, for
    // what is used there is within reach only from close by.
    const float step = goal_.next + 1 < goal_.corners.size() ? step_ : 0;
    if (d < std::max(kCornerOnTop, 0.6f * step)) return true;
    if (d >= std::max(kCornerReached, step + 0.2f)) return false;
    // Near it but not yet past it along the way in: a corner just round a doorway's edge is
    // near from the wrong side of the wall too.
    if (goal_.next == 0) return true;
    const ash::Vec3 in = c - goal_.corners[goal_.next - 1];
    return in.x * (feet.x - c.x) + in.z * (feet.z - c.z) >= 0;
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

}  // namespace ashgrove
