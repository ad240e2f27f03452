#include "Scripts/DifficultyTable.h"

#include "Scripts/GameController.h"

namespace ashgrove {

int houseDifficulty() {
    auto* gc = GameController::Instance.get();
    return gc ? gc->Difficulty() : kNormalDifficulty;
}

}  // namespace ashgrove
