#include "Vorna/EnemyAIVorna.h"

namespace ashgrove {

void EnemyAIVorna::describe(ash::TypeBuilder<EnemyAIVorna>& t) {
    t.field("HearObject", &EnemyAIVorna::HearObject).state("isHeared", &EnemyAIVorna::isHeared)
        .state("SeePlayer", &EnemyAIVorna::SeePlayer);
}

}  // namespace ashgrove
