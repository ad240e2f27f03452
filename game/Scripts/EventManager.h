#pragma once
// The event hub: the interaction event (the player pressed interact) and the game-over event.
// Interactables subscribe when enabled and unsubscribe when disabled; the game controller raises.
#include <ash/core/Core.h>

#include <functional>
#include <memory>
#include <vector>

namespace ashgrove {

// A list of parameterless callbacks, each under the key of its subscriber. Subscribing and
// unsubscribing build a new list and swap it in, so a raise calls the list as it was when the
// raise began: changes made by a handler take effect from the next raise.
class GameEvent {
public:
    using Callback = std::function<void()>;

    // Adds the callback at the end. A key that is already subscribed keeps its one entry (its
    // callback is replaced), so a behaviour is never called twice per raise.
    void subscribe(const ash::Object* key, Callback fn);
    // Removes the key's callback; a key that is not subscribed changes nothing.
    void unsubscribe(const ash::Object* key);
    bool isSubscribed(const ash::Object* key) const;
    std::size_t size() const { return list_ ? list_->size() : 0; }
    void clear() { list_.reset(); }

    // Calls every subscriber once, in subscription order. A subscriber whose object has been
    // destroyed is skipped (and dropped at the next change).
    void raise() const;

private:
    struct Entry {
        const ash::Object* key;
        std::shared_ptr<ash::LifeToken> life;
        Callback fn;
    };
    std::shared_ptr<const std::vector<Entry>> list_;
};

class EventManager : public ash::Behaviour {
    ASH_COMPONENT(EventManager, ash::Behaviour)
public:
    static GameEvent OnInteractEvent;
    static GameEvent OnGameOverEvent;

    static void TriggerInteractEvent() { OnInteractEvent.raise(); }
    static void TriggerInteractGameOver() { OnGameOverEvent.raise(); }
};

}  // namespace ashgrove
