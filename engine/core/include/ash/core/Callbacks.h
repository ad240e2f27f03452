#pragma once
// Listeners of a notification, for code: a widget's click or change, a game-wide event. A
// listener with an owner is dropped once the owner is destroyed, so nothing calls into a
// component that is gone. The engine and the game keep their listeners in this one form.
//
// A call runs the list as it was when the call began: listeners added or removed by a listener
// take effect from the next call (a listener removed during a call is still called by it), and
// a listener whose owner was destroyed is never called.
#include <ash/core/Object.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ash {

template <class... A>
class Callbacks {
public:
    using Fn = std::function<void(A...)>;

    // A listener of its own, removed by the id this gives.
    int add(Fn fn) { return push(nullptr, nullptr, std::move(fn)); }
    // A listener dropped with its owner; an owner may add several.
    int add(const Object& owner, Fn fn) { return push(&owner, owner.life(), std::move(fn)); }
    bool remove(int id) {
        if (!list_ || std::none_of(list_->begin(), list_->end(), [&](const Entry& e) { return e.id == id; })) return false;
        change([&](const Entry& e) { return e.id != id; });
        return true;
    }

    // The owner's one listener, at the end the first time; subscribing again replaces its
    // function in place, so an owner is never called twice by one call. A null owner or an
    // empty function changes nothing.
    void subscribe(const Object* owner, Fn fn) {
        if (!owner || !fn) return;
        auto next = live();
        auto it = std::find_if(next->begin(), next->end(), [&](const Entry& e) { return e.owner == owner; });
        if (it != next->end())
            it->fn = std::move(fn);
        else
            next->push_back({++lastId_, owner, owner->life(), std::move(fn)});
        list_ = std::move(next);
    }
    // Removes every listener of the owner; an owner with none changes nothing.
    void unsubscribe(const Object* owner) {
        if (isSubscribed(owner)) change([&](const Entry& e) { return e.owner != owner; });
    }
    bool isSubscribed(const Object* owner) const {
        return list_ && std::any_of(list_->begin(), list_->end(), [&](const Entry& e) { return e.owner == owner && alive(e); });
    }

    void clear() { list_.reset(); }
    // Listeners held, those of destroyed owners until the next call or change.
    std::size_t size() const { return list_ ? list_->size() : 0; }
    bool empty() const { return size() == 0; }

    void call(A... args) {
        if (!list_) return;
        if (std::any_of(list_->begin(), list_->end(), [](const Entry& e) { return !alive(e); })) change([](const Entry&) { return true; });
        // Holding the list keeps it whole while listeners change it.
        const std::shared_ptr<const std::vector<Entry>> list = list_;
        if (!list) return;
        for (const Entry& e : *list)
            if (alive(e)) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        const Object* owner;
        std::shared_ptr<LifeToken> life;  // null for a listener without owner
        Fn fn;
    };
    static bool alive(const Entry& e) { return !e.life || e.life->alive; }

    // A fresh copy of the live entries: a call in progress keeps the list it began with.
    std::shared_ptr<std::vector<Entry>> live() const {
        auto next = std::make_shared<std::vector<Entry>>();
        if (list_) {
            next->reserve(list_->size() + 1);
            for (const Entry& e : *list_)
                if (alive(e)) next->push_back(e);
        }
        return next;
    }
    template <class Keep>
    void change(Keep keep) {
        auto next = live();
        std::erase_if(*next, [&](const Entry& e) { return !keep(e); });
        list_ = next->empty() ? nullptr : std::move(next);
    }
    int push(const Object* owner, std::shared_ptr<LifeToken> life, Fn fn) {
        auto next = live();
        next->push_back({++lastId_, owner, std::move(life), std::move(fn)});
        list_ = std::move(next);
        return lastId_;
    }

    std::shared_ptr<const std::vector<Entry>> list_;
    int lastId_ = 0;
};

}  // namespace ash
