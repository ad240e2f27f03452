#pragma once
// The chasing enemy's brain. For now only the flags the game controller reads; the chase
// itself (navigation, attacks, doors) is not written yet.
#include <ash/core/Core.h>

namespace ashgrove {

class EnemyAI : public ash::Behaviour {
    ASH_COMPONENT(EnemyAI, ash::Behaviour)
public:
    bool SeePlayer = false;        // chasing
    bool isLookingPlayer = false;  // the vision's raw answer this frame
};

}  // namespace ashgrove
