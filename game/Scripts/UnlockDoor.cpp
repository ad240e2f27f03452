/*
 * Registers the behaviour with an empty description, exposing no fields or methods.
 */
#include "Scripts/UnlockDoor.h"

namespace ashgrove {

void NewBehaviourScript::describe(ash::TypeBuilder<NewBehaviourScript>&) {}

}  // namespace ashgrove
