#pragma once
// The main antagonist's brain. For now only what the player's trap contact writes: the
// hearing flag and the mark of where she heard the player. Her search, chase and jumpscare
// are not written yet.
#include <ash/core/Core.h>

namespace ashgrove {

class EnemyAIVorna : public ash::Behaviour {
    ASH_COMPONENT(EnemyAIVorna, ash::Behaviour)
public:
    bool SeePlayer = false;  // chasing; the chase music reads it
    bool isHeared = false;
    ash::Ref<ash::Transform> HearObject;
};

}  // namespace ashgrove
