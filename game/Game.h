#pragma once
// The game's entry point for the executable and the tests.
namespace ash {
class Runtime;
}

namespace ashgrove {

// Registers every component kind of the game. The engine modules must be installed first
// (the executable does it; tests call their install functions themselves). Safe to call again.
void installGame(ash::Runtime& rt);

}  // namespace ashgrove
