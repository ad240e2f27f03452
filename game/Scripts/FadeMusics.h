#pragma once
// Cross-fades the house's background music and the chase music: the chase track rises while
// any hunting enemy chases the player and falls again when none does.
#include <ash/core/Core.h>

namespace ashgrove {

class EnemyAI;
class EnemyAIVorna;

class FadeMusics : public ash::Behaviour {
    ASH_COMPONENT(FadeMusics, ash::Behaviour)
public:
    static constexpr float kFadeRate = 0.3f;  // volume per second: a full fade takes about 3.3 s

    ash::Ref<ash::SceneObject> huntingMusic;
    ash::Ref<ash::SceneObject> normalMusic;
    ash::Ref<ash::SceneObject> normalMusicParent;
    ash::Ref<EnemyAI> Mom;
    ash::Ref<EnemyAI> Baby;
    ash::Ref<EnemyAIVorna> Vorna;

    bool chasing() const;

protected:
    void onStart() override;
    void onFrame() override;

private:
    bool loaded = false;   // the chase music was switched on for this chase
    bool loaded2 = false;  // the background music was switched on for this calm spell
};

}  // namespace ashgrove
