#pragma once
// Hides the house's books and keys and places them again, one by one, at spawn points drawn
// from the scene's list, spreading them out: each placement uses up its point, the points near
// it and the six next-nearest. The placement itself is a plain function over positions so the
// placement check tool can replay thousands of seeds without a scene.
#include <ash/core/Core.h>

#include <span>
#include <vector>

namespace ashgrove {

namespace placement {

// Keys take points below this height only by chance.
inline constexpr float kLowHeight = -0.2f;
// Points used up beside the chosen one and its neighbours.
inline constexpr int kNextNearest = 6;

struct Point {
    ash::Vec3 position{0};
    bool locked = false;  // tagged "locked": books favour it
};

struct Settings {
    float neighborRadius = 6;
    float positionOffsetRange = 0.2f;
    float keyLockedChance = 0.5f;
    float bookLockedWeightBonus = 1.3f;
    float minKeyDistance = 4;
};

// What became of one object. Objects are numbered books first, then keys, in authored order.
struct Result {
    int spawn = -1;             // index into the points; -1: hidden for the run
    ash::Vec3 position{0};
    ash::Vec3 eulerDegrees{0};  // (x, y, z)
    int order = -1;             // which placement put it there (0 first); -1 hidden or fall-back
    bool key = false;
    bool fallback = false;      // a book the rules left over, put on the farthest free point
};

// Runs every placement with the given random source. `books` then `keys` objects.
std::vector<Result> place(std::span<const Point> points, int books, int keys, const Settings& s, ash::Random& rng);

// The book weighting: index into `candidates` (indices into `points`), -1 when empty.
int selectWeighted(std::span<const Point> points, std::span<const int> candidates, float lockedWeight, ash::Random& rng);

}  // namespace placement

class SmartObjectSpawner : public ash::Behaviour {
    ASH_COMPONENT(SmartObjectSpawner, ash::Behaviour)
public:
    // Spawn Noktaları
    std::vector<ash::Ref<ash::Transform>> spawnPoints;
    // Objeler
    std::vector<ash::Ref<ash::SceneObject>> bookObjects;
    std::vector<ash::Ref<ash::SceneObject>> keyObjects;
    // Ayarlar
    float neighborRadius = 6;
    float positionOffsetRange = 0.2f;
    float keyLockedChance = 0.5f;
    float bookLockedWeightBonus = 1.3f;
    float minKeyDistance = 4;

    placement::Settings settings() const;
    // The spawn points as the placement sees them (missing entries left out).
    std::vector<placement::Point> points() const;
    const std::vector<placement::Result>& results() const { return results_; }
    int placedCount() const;
    // The seed the placement used (placement-check --first SEED --seeds 1 replays it).
    std::uint64_t placementSeed() const { return placementSeed_; }

protected:
    void onStart() override;

private:
    void SpawnAllObjects();

    std::vector<placement::Result> results_;
    std::uint64_t placementSeed_ = 0;
};

}  // namespace ashgrove
