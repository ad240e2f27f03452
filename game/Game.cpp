#include "Game.h"

namespace ashgrove {

// One install function per area of the game.
void installCore(ash::Runtime& rt);
void installPlayer(ash::Runtime& rt);
void installItems(ash::Runtime& rt);
void installLevel(ash::Runtime& rt);
void installEnemies(ash::Runtime& rt);
void installMenu(ash::Runtime& rt);

void installGame(ash::Runtime& rt) {
    // The core first: the player's kinds refer to the controller and the enemy placeholders.
    installCore(rt);
    installPlayer(rt);
    installItems(rt);
    installLevel(rt);
    installEnemies(rt);
    installMenu(rt);
}

}  // namespace ashgrove
