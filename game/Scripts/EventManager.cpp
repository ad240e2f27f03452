#include "Scripts/EventManager.h"

#include <algorithm>

namespace ashgrove {

GameEvent EventManager::OnInteractEvent;
GameEvent EventManager::OnGameOverEvent;

void EventManager::describe(ash::TypeBuilder<EventManager>& t) { (void)t; }

void GameEvent::subscribe(const ash::Object* key, Callback fn) {
    if (!key || !fn) return;
    auto next = std::make_shared<std::vector<Entry>>();
    if (list_) {
        next->reserve(list_->size() + 1);
        for (const Entry& e : *list_)
            if (e.life->alive) next->push_back(e);
    }
    auto it = std::find_if(next->begin(), next->end(), [&](const Entry& e) { return e.key == key; });
    if (it != next->end())
        it->fn = std::move(fn);
    else
        next->push_back({key, key->life(), std::move(fn)});
    list_ = std::move(next);
}

void GameEvent::unsubscribe(const ash::Object* key) {
    if (!list_ || !isSubscribed(key)) return;
    auto next = std::make_shared<std::vector<Entry>>();
    for (const Entry& e : *list_)
        if (e.key != key && e.life->alive) next->push_back(e);
    list_ = next->empty() ? nullptr : std::move(next);
}

bool GameEvent::isSubscribed(const ash::Object* key) const {
    if (!list_) return false;
    return std::any_of(list_->begin(), list_->end(), [&](const Entry& e) { return e.key == key && e.life->alive; });
}

void GameEvent::raise() const {
    // Holding the list keeps it whole while handlers subscribe or unsubscribe.
    std::shared_ptr<const std::vector<Entry>> list = list_;
    if (!list) return;
    for (const Entry& e : *list)
        if (e.life->alive) e.fn();
}

}  // namespace ashgrove
