#pragma once
// Listeners of a widget's notification, for code (scene files use MethodBinding lists).
// A listener added with an owner is dropped once the owner is destroyed, so a widget never
// calls into a component that is gone.
#include <ash/core/Object.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ash {

template <class... A>
class Callbacks {
public:
    using Fn = std::function<void(A...)>;

    int add(Fn fn) { return push(nullptr, std::move(fn)); }
    int add(const Object& owner, Fn fn) { return push(owner.life(), std::move(fn)); }
    bool remove(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->id == id) {
                entries_.erase(it);
                return true;
            }
        return false;
    }
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Calls every listener in the order added. Listeners added or removed by a listener take
    // effect from the next call; a listener removed during the call is not called.
    void call(A... args) {
        std::erase_if(entries_, [](const Entry& e) { return e.owner && !e.owner->alive; });
        std::vector<int> ids;
        ids.reserve(entries_.size());
        for (auto& e : entries_) ids.push_back(e.id);
        for (int id : ids) {
            Fn fn;
            for (auto& e : entries_)
                if (e.id == id && (!e.owner || e.owner->alive)) fn = e.fn;
            if (fn) fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<LifeToken> owner;
        Fn fn;
    };
    int push(std::shared_ptr<LifeToken> owner, Fn fn) {
        entries_.push_back({++lastId_, std::move(owner), std::move(fn)});
        return lastId_;
    }
    std::vector<Entry> entries_;
    int lastId_ = 0;
};

}  // namespace ash
