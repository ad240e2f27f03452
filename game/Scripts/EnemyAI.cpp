#include "Scripts/EnemyAI.h"

namespace ashgrove {

void EnemyAI::describe(ash::TypeBuilder<EnemyAI>& t) {
    t.state("SeePlayer", &EnemyAI::SeePlayer).state("isLookingPlayer", &EnemyAI::isLookingPlayer);
}

}  // namespace ashgrove
