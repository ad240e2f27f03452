// The bot and the house's doors: finding them, the one ahead, keeping off swinging leaves, opening.
#include "Bot/BotShared.h"

namespace ashgrove {

using namespace bot;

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
    const float fromHinge = flatDistance(feet, door.hinge), nearest = door.reach + 0.35f;
    const bool tooClose = fromHinge < nearest;
    hold(in, int(ash::Key::S), tooClose);
    steer(in, eye, forward, door.mid + ash::Vec3(0, 1.0f, 0), true);
    auto* gc = GameController::Instance.get();
    bool onDoor = false;
    for (ash::SceneObject* o = gc ? gc->Obj() : nullptr; o && !onDoor; o = o->parent()) onDoor = o == door.leaf.get();
    // Out of the ray's reach: a step in, when the next frame's walk still ends clear of the leaf
    // (at a slow frame rate one step is over a metre).
    hold(in, int(ash::Key::W), !tooClose && !onDoor && fromHinge > std::max(2.0f, nearest + step_));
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
    if (trace_ && int(std::lround(houseClock_ * 60)) % 30 == 0)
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

}  // namespace ashgrove
