#pragma once
// A component's place in a world it belongs to while it is live: the physics world, the
// navigation mesh, the audio and animation systems. The component joins in its enable step;
// it leaves when it stops being live (the component does nothing for that: its disable step
// runs first, then every membership leaves), or in its destructor if it is still in. Leaving
// twice does nothing, and a world that goes first lets its members go with release().
//
//   Membership<nav::MeshImpl> mesh_{*this};
//   void NavAgent::onEnabled() { mesh_.join<&nav::MeshImpl::addAgent, &nav::MeshImpl::removeAgent>(impl, *this); }
//   NavAgent::~NavAgent() { mesh_.leave(); }
#include <ash/core/Component.h>

#include <utility>

namespace ash {

class MembershipBase {
public:
    MembershipBase(const MembershipBase&) = delete;
    MembershipBase& operator=(const MembershipBase&) = delete;
    virtual void leave() = 0;

protected:
    explicit MembershipBase(Component& owner) : owner_(owner), next_(owner.memberships_) { owner.memberships_ = this; }
    ~MembershipBase() {
        for (MembershipBase** p = &owner_.memberships_; *p; p = &(*p)->next_)
            if (*p == this) {
                *p = next_;
                break;
            }
    }
    Component& owner_;

private:
    friend class Component;
    MembershipBase* next_;
};

template <class World>
class Membership final : public MembershipBase {
public:
    explicit Membership(Component& owner) : MembershipBase(owner) {}

    World* world() const { return world_; }
    World* operator->() const { return world_; }
    explicit operator bool() const { return world_ != nullptr; }

    // Joins through (world.*Join)(member) unless already in; leaving will call Leave.
    template <auto Join, auto Leave, class Member>
    bool join(World& world, Member& member) {
        if (world_) return false;
        world_ = &world;
        leave_ = [](World& w, Component& c) { (w.*Leave)(static_cast<Member&>(c)); };
        (world.*Join)(member);
        return true;
    }
    void leave() override {
        if (World* w = std::exchange(world_, nullptr)) leave_(*w, owner_);
    }
    // The world is going away first: forget it without calling it.
    void release() { world_ = nullptr; }

private:
    World* world_ = nullptr;
    void (*leave_)(World&, Component&) = nullptr;
};

}  // namespace ash
