#include "Scripts/EventManager.h"

namespace ashgrove {

GameEvent EventManager::OnInteractEvent;
GameEvent EventManager::OnGameOverEvent;

void EventManager::describe(ash::TypeBuilder<EventManager>& t) { (void)t; }

}  // namespace ashgrove
