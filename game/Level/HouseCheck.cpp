#include "Level/HouseCheck.h"

#include <ash/nav/NavDoor.h>
#include <ash/nav/NavMesh.h>
#include <ash/nav/NavPath.h>

#include <fmt/format.h>

#include <algorithm>
#include <bit>

namespace ashgrove::check {

namespace {

// More locked doors than this would make the table of door sets too large to be worth it; the
// house has a handful.
constexpr int kMaxDoors = 12;
// A spawn point counts as reached when the walkable floor comes this close: the interaction ray
// reaches 3 m from the eyes, and the floor's edge keeps the player's radius from furniture.
constexpr float kReachAcross = 2.0f;
constexpr float kReachUpDown = 1.8f;
// How far in front of and behind a doorway the player stands to use a key on it.
constexpr float kDoorStep = 0.45f;

bool reachable(ash::NavMesh& nav, ash::Vec3 from, ash::Vec3 target) {
    // The walkable floor near the target: the mesh's own search reaches 1.5 m across, so the
    // points around the target are tried too (a book in the middle of a wide table).
    static constexpr float kAround[][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
    for (const auto& o : kAround) {
        auto near = nav.nearestPoint(target + ash::Vec3(o[0], 0, o[1]));
        if (!near) continue;
        const ash::Vec3 d = *near - target;
        if (glm::length(ash::Vec2(d.x, d.z)) > kReachAcross || std::abs(d.y) > kReachUpDown) continue;
        ash::NavPath path;
        if (!nav.computePath(from, *near, path) || path.status != ash::NavPath::Status::Complete) continue;
        if (glm::distance(path.corners.back(), *near) < 0.3f) return true;
    }
    return false;
}

bool isLockedAtStart(const ash::NavDoor& d) {
    if (d.object().hasTag("doorLocked")) return true;
    if (const ash::Component* src = d.source.get()) {
        if (const auto* f = src->type().field(d.lockedField); f && f->type->kind == ash::FieldKind::Bool)
            return *static_cast<const bool*>(f->ptr(*src));
    }
    return d.isLocked;
}

}  // namespace

bool HouseCheck::prepare(ash::Scene& scene, std::string& error) {
    auto spawners = scene.allComponents(ash::typeOf<SmartObjectSpawner>());
    if (spawners.empty()) {
        error = "the scene has no SmartObjectSpawner";
        return false;
    }
    const auto& sp = *static_cast<SmartObjectSpawner*>(spawners.front());
    settings_ = sp.settings();
    points_.clear();
    pointNames_.clear();
    for (auto& p : sp.spawnPoints)
        if (auto* t = p.get()) {
            points_.push_back({t->position(), t->object().hasTag("locked")});
            pointNames_.push_back(t->object().name());
        }
    bookNames_.clear();
    keyNames_.clear();
    for (auto& b : sp.bookObjects) bookNames_.push_back(b ? b->name() : "(missing)");
    for (auto& k : sp.keyObjects) keyNames_.push_back(k ? k->name() : "(missing)");

    ash::SceneObject* player = scene.find("Player");
    if (!player) {
        error = "the scene has no object named \"Player\"";
        return false;
    }
    const ash::Vec3 start = player->transform().position();

    auto& nav = scene.service<ash::NavMesh>();
    if (!nav.ensureBaked()) {
        error = "the navigation mesh could not be baked";
        return false;
    }
    // The locked doors, driven directly from here on (their own components are not running).
    std::vector<ash::NavDoor*> locked;
    for (ash::Component* c : scene.allComponents(ash::typeOf<ash::NavDoor>())) {
        auto* d = static_cast<ash::NavDoor*>(c);
        if (!d->object().activeInHierarchy() || !isLockedAtStart(*d)) continue;
        d->source = nullptr;
        locked.push_back(d);
    }
    if (int(locked.size()) > kMaxDoors) {
        error = fmt::format("{} locked doors; the check handles at most {}", locked.size(), kMaxDoors);
        return false;
    }
    doors_.clear();
    for (auto* d : locked) doors_.push_back(d->object().path());

    const unsigned sets = 1u << locked.size();
    reach_.assign(sets, std::vector<char>(points_.size(), 0));
    doorReach_.assign(sets, std::vector<char>(locked.size(), 0));
    for (unsigned mask = 0; mask < sets; ++mask) {
        for (std::size_t i = 0; i < locked.size(); ++i) locked[i]->isLocked = !(mask & (1u << i));
        for (std::size_t p = 0; p < points_.size(); ++p) reach_[mask][p] = reachable(nav, start, points_[p].position);
        for (std::size_t i = 0; i < locked.size(); ++i) {
            const ash::NavDoor& d = *locked[i];
            const ash::Transform& t = d.transform();
            const float step = d.size.z * 0.5f + kDoorStep;
            bool any = false;
            for (float side : {-1.0f, 1.0f}) {
                ash::Vec3 local(d.center.x, 0.1f, d.center.z + side * step);
                any = any || reachable(nav, start, t.pointToWorld(local));
            }
            doorReach_[mask][i] = any;
        }
    }
    for (auto* d : locked) d->isLocked = true;
    return true;
}

std::vector<std::string> HouseCheck::unreachablePoints() const {
    std::vector<std::string> out;
    if (reach_.empty()) return out;
    for (std::size_t p = 0; p < points_.size(); ++p)
        if (!reach_.back()[p]) out.push_back(pointNames_[p]);
    return out;
}

SeedReport HouseCheck::run(std::uint64_t seed) const {
    ash::Random rng(seed);
    return judge(placement::place(points_, int(bookNames_.size()), int(keyNames_.size()), settings_, rng), seed);
}

SeedReport HouseCheck::judge(const std::vector<placement::Result>& placed, std::uint64_t seed) const {
    SeedReport rep;
    rep.seed = seed;
    rep.booksWanted = int(bookNames_.size());
    rep.keysWanted = int(keyNames_.size());

    // Which door sets the player can get to: keys found in a set, less those spent opening it,
    // open any locked door the player can stand at.
    const unsigned sets = unsigned(reach_.size());
    const int nDoors = int(doors_.size());
    auto keysFound = [&](unsigned mask) {
        int n = 0;
        for (const auto& r : placed)
            if (r.key && r.spawn >= 0 && pointReachable(mask, r.spawn)) ++n;
        return n;
    };
    std::vector<char> seen(sets, 0);
    std::vector<unsigned> stack{0};
    seen[0] = 1;
    std::vector<unsigned> states;
    while (!stack.empty()) {
        const unsigned m = stack.back();
        stack.pop_back();
        states.push_back(m);
        if (keysFound(m) - std::popcount(m) <= 0) continue;
        for (int d = 0; d < nDoors; ++d) {
            const unsigned next = m | (1u << d);
            if (next == m || !doorReachable(m, d) || seen[next]) continue;
            seen[next] = 1;
            stack.push_back(next);
        }
    }

    for (std::size_t i = 0; i < placed.size(); ++i) {
        const auto& r = placed[i];
        ObjectReport o;
        o.key = r.key;
        o.name = r.key ? keyNames_[i - bookNames_.size()] : bookNames_[i];
        o.spawn = r.spawn;
        o.position = r.position;
        o.fallback = r.fallback;
        if (r.spawn >= 0) {
            o.point = pointNames_[std::size_t(r.spawn)];
            o.reachable = std::any_of(states.begin(), states.end(), [&](unsigned m) { return pointReachable(m, r.spawn); });
            (r.key ? rep.keysPlaced : rep.booksPlaced)++;
            if (!o.reachable) ++rep.unreachable;
        }
        rep.objects.push_back(std::move(o));
    }

    // A dead end: no key left to spend, or none of the still locked doors can be reached. Every
    // book must be in reach there, whatever order led to it.
    for (unsigned m : states) {
        bool stuck = keysFound(m) - std::popcount(m) <= 0;
        if (!stuck) {
            stuck = true;
            for (int d = 0; d < nDoors; ++d)
                if (!(m & (1u << d)) && doorReachable(m, d)) stuck = false;
        }
        if (!stuck) continue;
        int away = 0;
        for (const auto& r : placed)
            if (!r.key && r.spawn >= 0 && !pointReachable(m, r.spawn) &&
                std::any_of(states.begin(), states.end(), [&](unsigned s) { return pointReachable(s, r.spawn); }))
                ++away;
        rep.lockedAwayBooks = std::max(rep.lockedAwayBooks, away);
    }
    return rep;
}

Summary HouseCheck::runMany(std::uint64_t first, int count, int keepWorst,
                            const std::function<void(const SeedReport&)>& each) const {
    Summary s;
    for (int i = 0; i < count; ++i) {
        SeedReport r = run(first + std::uint64_t(i));
        ++s.seeds;
        s.winnable += r.winnable();
        s.notAllPlaced += !r.allPlaced();
        s.withUnreachable += r.unreachable > 0;
        s.withLockAway += r.lockedAwayBooks > 0;
        s.withFallback += std::any_of(r.objects.begin(), r.objects.end(), [](auto& o) { return o.fallback; });
        if (each) each(r);
        if (keepWorst > 0 && r.problems() > 0) {
            s.worst.push_back(std::move(r));
            std::stable_sort(s.worst.begin(), s.worst.end(), [](auto& a, auto& b) { return a.problems() > b.problems(); });
            if (int(s.worst.size()) > keepWorst) s.worst.pop_back();
        }
    }
    return s;
}

}  // namespace ashgrove::check
