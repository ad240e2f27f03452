#include "Scripts/RandomizedObjectSpawner.h"

#include <ash/log/Log.h>
#include <ash/physics/CharacterMover.h>
#include <ash/physics/Collider.h>
#include <ash/physics/PhysicsWorld.h>

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <numeric>

namespace ashgrove {

namespace placement {

int selectWeighted(std::span<const Point> points, std::span<const int> candidates, float lockedWeight, ash::Random& rng) {
    if (candidates.empty()) return -1;
    auto weight = [&](int i) { return points[std::size_t(i)].locked ? lockedWeight : 1.0f; };
    float total = 0;
    for (int i : candidates) total += weight(i);
    float r = rng.range(0.0f, total);
    for (int i : candidates) {
        if (r < weight(i)) return i;
        r -= weight(i);
    }
    return candidates.back();  // r drawn equal to the total
}

namespace {

float dist(ash::Vec3 a, ash::Vec3 b) { return glm::distance(a, b); }

int chooseForKey(std::span<const Point> points, const std::vector<int>& available, const std::vector<Result>& out,
                 const std::vector<int>& shownKeys, const Settings& s, ash::Random& rng) {
    std::vector<std::pair<float, int>> order;
    order.reserve(available.size());
    for (int p : available) order.emplace_back(rng.value(), p);
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [unused, p] : order) {
        (void)unused;
        const ash::Vec3 at = points[std::size_t(p)].position;
        bool tooNear = std::any_of(shownKeys.begin(), shownKeys.end(),
                                   [&](int k) { return dist(out[std::size_t(k)].position, at) < s.minKeyDistance; });
        if (tooNear) continue;
        if (at.y >= kLowHeight) return p;
        // A chance of 1 must take every low point, even on a draw of exactly 1.
        const float r = rng.value();
        if (s.keyLockedChance >= 1 || r < s.keyLockedChance) return p;
    }
    return -1;
}

// Removes from `available` the chosen point, every point within the radius and the six
// next-nearest of the rest, all measured before anything goes.
void block(std::span<const Point> points, std::vector<int>& available, int chosen, float radius) {
    const ash::Vec3 at = points[std::size_t(chosen)].position;
    std::vector<char> gone(points.size(), 0);
    gone[std::size_t(chosen)] = 1;
    std::vector<std::pair<float, int>> rest;
    for (int p : available) {
        if (p == chosen) continue;
        float d = dist(points[std::size_t(p)].position, at);
        if (d <= radius)
            gone[std::size_t(p)] = 1;
        else
            rest.emplace_back(d, p);
    }
    std::stable_sort(rest.begin(), rest.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < rest.size() && i < std::size_t(kNextNearest); ++i) gone[std::size_t(rest[i].second)] = 1;
    std::erase_if(available, [&](int p) { return gone[std::size_t(p)] != 0; });
}

}  // namespace

std::vector<Result> place(std::span<const Point> points, int books, int keys, const Settings& s, ash::Random& rng) {
    const int total = std::max(books, 0) + std::max(keys, 0);
    std::vector<Result> out(static_cast<std::size_t>(total));
    for (int i = 0; i < total; ++i) out[std::size_t(i)].key = i >= books;

    std::vector<int> waiting(static_cast<std::size_t>(total));
    std::iota(waiting.begin(), waiting.end(), 0);
    std::vector<int> available(points.size());
    std::iota(available.begin(), available.end(), 0);
    std::vector<int> shownKeys;

    int order = 0;
    for (int n = 0; n < total; ++n) {
        if (available.empty() || waiting.empty()) break;  // every later placement would do nothing
        const int w = rng.range(0, int(waiting.size()));
        const int obj = waiting[std::size_t(w)];
        Result& r = out[std::size_t(obj)];
        const int chosen = r.key ? chooseForKey(points, available, out, shownKeys, s, rng)
                                 : selectWeighted(points, available, s.bookLockedWeightBonus, rng);
        waiting.erase(waiting.begin() + w);
        if (chosen < 0) continue;  // a key with no acceptable point stays hidden

        const float dx = rng.range(-s.positionOffsetRange, s.positionOffsetRange);
        const float dz = rng.range(-s.positionOffsetRange, s.positionOffsetRange);
        if (r.key) {
            const float ax = rng.range(-45.0f, 45.0f);
            const float ay = rng.range(-45.0f, 45.0f);
            const float az = rng.range(-45.0f, 45.0f);
            r.eulerDegrees = {ax, ay, az};
        } else {
            r.eulerDegrees = {0, rng.range(0.0f, 360.0f), 0};
        }
        r.spawn = chosen;
        r.order = order++;
        r.position = points[std::size_t(chosen)].position + ash::Vec3(dx, 0, dz);
        if (r.key) shownKeys.push_back(obj);
        // Once the points run out the last object stays where it was put: moving it to a
        // "farthest" point could land it on another item.
        block(points, available, chosen, s.neighborRadius);
    }

    // Books the rules left over (points used up) would make the run unwinnable: each goes to
    // the free point farthest from everything placed.
    for (int obj : waiting) {
        Result& r = out[std::size_t(obj)];
        if (r.key) continue;
        std::vector<char> taken(points.size(), 0);
        for (auto& o : out)
            if (o.spawn >= 0) taken[std::size_t(o.spawn)] = 1;
        int best = -1;
        float bestScore = -1;
        for (std::size_t p = 0; p < points.size(); ++p) {
            if (taken[p]) continue;
            float nearest = std::numeric_limits<float>::max();
            for (auto& o : out)
                if (o.spawn >= 0) nearest = std::min(nearest, dist(o.position, points[p].position));
            if (nearest > bestScore) {
                bestScore = nearest;
                best = int(p);
            }
        }
        if (best < 0) break;  // every point holds an item already
        r.spawn = best;
        r.position = points[std::size_t(best)].position;
        r.eulerDegrees = {0, rng.range(0.0f, 360.0f), 0};
        r.fallback = true;
    }
    return out;
}

}  // namespace placement

void SmartObjectSpawner::describe(ash::TypeBuilder<SmartObjectSpawner>& t) {
    t.field("spawnPoints", &SmartObjectSpawner::spawnPoints)
        .field("bookObjects", &SmartObjectSpawner::bookObjects)
        .field("keyObjects", &SmartObjectSpawner::keyObjects)
        .field("neighborRadius", &SmartObjectSpawner::neighborRadius)
        .field("positionOffsetRange", &SmartObjectSpawner::positionOffsetRange)
        .field("keyLockedChance", &SmartObjectSpawner::keyLockedChance)
        .field("bookLockedWeightBonus", &SmartObjectSpawner::bookLockedWeightBonus)
        .field("minKeyDistance", &SmartObjectSpawner::minKeyDistance)
        .method("SpawnAllObjects", &SmartObjectSpawner::SpawnAllObjects);
}

placement::Settings SmartObjectSpawner::settings() const {
    return {neighborRadius, positionOffsetRange, keyLockedChance, bookLockedWeightBonus, minKeyDistance};
}

std::vector<placement::Point> SmartObjectSpawner::points() const {
    std::vector<placement::Point> out;
    out.reserve(spawnPoints.size());
    for (auto& p : spawnPoints)
        if (auto* t = p.get()) out.push_back({t->position(), t->object().hasTag("locked")});
    return out;
}

int SmartObjectSpawner::placedCount() const {
    return int(std::count_if(results_.begin(), results_.end(), [](auto& r) { return r.spawn >= 0; }));
}

void SmartObjectSpawner::onStart() { SpawnAllObjects(); }

void SmartObjectSpawner::SpawnAllObjects() {
    if (!results_.empty()) return;  // once per run
    std::vector<ash::SceneObject*> objects;
    for (auto& b : bookObjects) objects.push_back(b.get());
    for (auto& k : keyObjects) objects.push_back(k.get());
    for (auto* o : objects)
        if (o) o->setActive(false);
    if (std::find(objects.begin(), objects.end(), nullptr) != objects.end())
        reportMissing("bookObjects", "or keyObjects has an empty entry; its placement goes unused");

    const auto pts = points();
    if (pts.empty()) reportMissing("spawnPoints", "is empty; every book and key stays hidden");
    // The placement draws from a source of its own, seeded by one draw of the run's source: a
    // seed still replays the same house, the rest of the run's draws do not depend on how many
    // points and objects the house has, and the placement check replays this house by this seed.
    const std::uint64_t seed = std::uint64_t(random().range(0, 1 << 30)) << 30 | std::uint64_t(random().range(0, 1 << 30));
    ash::Random rng(seed);
    results_ = placement::place(pts, int(bookObjects.size()), int(keyObjects.size()), settings(), rng);
    placementSeed_ = seed;
    ash::log::info(fmt::format("{}: placement seed {}", label(), seed));

    // Books and keys lie on the floor in the player's way: the player walks over them instead of
    // being pushed aside (the interaction ray still finds them).
    ash::CharacterMover* mover = nullptr;
    if (ash::SceneObject* player = scene().find("Player")) mover = player->getComponent<ash::CharacterMover>();

    int hidden = 0;
    for (std::size_t i = 0; i < results_.size(); ++i) {
        const auto& r = results_[i];
        ash::SceneObject* o = objects[i];
        if (r.spawn < 0) {
            ++hidden;
            continue;
        }
        if (!o) continue;
        o->transform().setPositionAndRotation(r.position, ash::eulerDegrees(r.eulerDegrees));
        o->setActive(true);
        if (mover)
            for (auto* c : o->getComponents<ash::Collider>()) scene().service<ash::PhysicsWorld>().ignoreCollision(*mover, *c);
        if (r.fallback)
            ash::log::warning(fmt::format("{}: no spawn point was left for '{}'; it lies at the free point farthest from the others",
                                       label(), o->name()));
    }
    if (hidden > 0 && !pts.empty())
        ash::log::error(fmt::format("{}: {} of {} objects found no spawn point and stay hidden", label(), hidden,
                                    results_.size()));
}

}  // namespace ashgrove
