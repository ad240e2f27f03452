#pragma once
// The per-scene service that advances every enabled animation player in the animation step
// of a frame, in scaled time (a time scale of 0 freezes them).
#include <ash/core/Scene.h>

#include <cstdint>
#include <vector>

namespace ash::anim {

class AnimationPlayer;

class AnimationSystem final : public SceneService {
public:
    explicit AnimationSystem(Scene& scene) : SceneService(scene) {}
    ~AnimationSystem() override;

    void run(Phase phase, float dt) override;
    // Advances all players by dt seconds of scaled time.
    void advance(float dt);
    std::size_t playerCount() const;

    // Players register while they are enabled.
    void add(AnimationPlayer& p);
    void remove(AnimationPlayer& p);

private:
    std::vector<AnimationPlayer*> players_;  // null entries are swept after a step
    bool stepping_ = false;
    std::uint64_t step_ = 0;  // counts steps, so that no player advances twice in one
};

}  // namespace ash::anim
