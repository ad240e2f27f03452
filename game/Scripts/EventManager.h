#pragma once
// The event hub: the interaction event (the player pressed interact) and the game-over event.
// Interactables subscribe when enabled and unsubscribe when disabled; the game controller raises.
#include <ash/core/Callbacks.h>
#include <ash/core/Core.h>

namespace ashgrove {

// A game-wide event: parameterless listeners, one per subscribing behaviour (ash::Callbacks).
using GameEvent = ash::Callbacks<>;

class EventManager : public ash::Behaviour {
    ASH_COMPONENT(EventManager, ash::Behaviour)
public:
    static GameEvent OnInteractEvent;
    static GameEvent OnGameOverEvent;

    static void TriggerInteractEvent() { OnInteractEvent.call(); }
    static void TriggerInteractGameOver() { OnGameOverEvent.call(); }
};

}  // namespace ashgrove
