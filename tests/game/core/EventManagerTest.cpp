// The event hub: order, copy-on-raise, unsubscription, and behaviours that follow their
// enable and disable.
#include "CoreFixture.h"

#include <gtest/gtest.h>

using ashgrove::EventManager;
using ashgrove::GameEvent;

namespace {

struct Key : ash::Object {};

TEST(GameEvent, RaisesInSubscriptionOrderAndNothingWhenEmpty) {
    GameEvent ev;
    ev.call();  // no subscribers: nothing
    Key a, b, c;
    std::string calls;
    ev.subscribe(&a, [&] { calls += 'a'; });
    ev.subscribe(&b, [&] { calls += 'b'; });
    ev.subscribe(&c, [&] { calls += 'c'; });
    ev.call();
    EXPECT_EQ(calls, "abc");
    ev.unsubscribe(&b);
    ev.unsubscribe(&b);  // not subscribed any more: no change
    Key stranger;
    ev.unsubscribe(&stranger);
    calls.clear();
    ev.call();
    EXPECT_EQ(calls, "ac");
    EXPECT_EQ(ev.size(), 2u);
}

TEST(GameEvent, HandlersChangingTheListTakeEffectFromTheNextRaise) {
    GameEvent ev;
    Key a, b, late;
    std::string calls;
    ev.subscribe(&a, [&] {
        calls += 'a';
        ev.unsubscribe(&b);  // b was in the list when the raise began: still called now
        ev.subscribe(&late, [&] { calls += 'L'; });
        ev.unsubscribe(&a);  // a handler removing itself
    });
    ev.subscribe(&b, [&] { calls += 'b'; });
    ev.call();
    EXPECT_EQ(calls, "ab");
    calls.clear();
    ev.call();
    EXPECT_EQ(calls, "L");
}

TEST(GameEvent, OneEntryPerKeyAndNoneForTheDestroyed) {
    GameEvent ev;
    Key a;
    int n = 0;
    ev.subscribe(&a, [&] { ++n; });
    ev.subscribe(&a, [&] { n += 10; });  // replaces, never doubles
    ev.call();
    EXPECT_EQ(n, 10);
    auto gone = std::make_unique<Key>();
    int m = 0;
    ev.subscribe(gone.get(), [&] { ++m; });
    gone.reset();
    ev.call();
    EXPECT_EQ(m, 0);
}

// An interactable: subscribes when enabled, unsubscribes when disabled.
struct Listener : ash::Behaviour {
    ASH_COMPONENT(Listener, ash::Behaviour)
    int calls = 0;
    void onEnabled() override { EventManager::OnInteractEvent.subscribe(this, [this] { ++calls; }); }
    void onDisabled() override { EventManager::OnInteractEvent.unsubscribe(this); }
};
void Listener::describe(ash::TypeBuilder<Listener>&) {}

TEST(EventManager, BehavioursFollowTheirEnabledStateAndTheirScene) {
    coretest::Bench b;
    ash::Registry::global().add<Listener>();
    auto& obj = b.scene().create("Door");
    auto& l = obj.addComponent<Listener>();
    EventManager::TriggerInteractEvent();
    EXPECT_EQ(l.calls, 1);
    obj.setActive(false);
    EventManager::TriggerInteractEvent();
    EXPECT_EQ(l.calls, 1);
    obj.setActive(true);
    l.setEnabled(false);
    l.setEnabled(true);
    EventManager::TriggerInteractEvent();
    EXPECT_EQ(l.calls, 2) << "once per raise after disable and enable";

    b.rt.setScene(std::make_unique<ash::Scene>(b.rt, "Scene"));
    EXPECT_EQ(EventManager::OnInteractEvent.size(), 0u) << "nothing of the unloaded scene remains";
    auto& fresh = b.scene().create("Door").addComponent<Listener>();
    EventManager::TriggerInteractEvent();
    EXPECT_EQ(fresh.calls, 1);
}

}  // namespace
