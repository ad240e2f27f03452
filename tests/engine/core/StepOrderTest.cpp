// The step loops call behaviours of one kind directly, a stretch at a time. What must not change
// with that: the order is the order of joining across kinds, a subclass declared without the kind
// macro still gets its own steps, and behaviours switched on, off or made by a step are handled
// as before.
#include "Probe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ash;
using test::World;

namespace steporder {

std::vector<std::string>* calls = nullptr;

class Ticker : public Behaviour {
    ASH_COMPONENT(Ticker, Behaviour)
public:
    std::string name;
    std::function<void()> onTick;

protected:
    void onFrame() override {
        calls->push_back(name);
        if (onTick) onTick();
    }
    void onAfterFrame() override { calls->push_back(name + ".after"); }
};
void Ticker::describe(TypeBuilder<Ticker>&) {}

// Another kind, with a frame step only: it leaves the after-frame list after its first call.
class Tocker : public Behaviour {
    ASH_COMPONENT(Tocker, Behaviour)
public:
    std::string name;

protected:
    void onFrame() override { calls->push_back(name); }
};
void Tocker::describe(TypeBuilder<Tocker>&) {}

// Answers with Ticker's kind but has a frame step of its own.
class LoudTicker : public Ticker {
protected:
    void onFrame() override { calls->push_back(name + "!"); }
};

struct Fixture {
    World w;
    std::vector<std::string> log;
    Fixture() {
        Registry::global().add<Ticker>("StepOrderTicker");
        Registry::global().add<Tocker>("StepOrderTocker");
        calls = &log;
    }
    ~Fixture() { calls = nullptr; }
    template <class T>
    T& add(const std::string& name) {
        auto& o = w.scene().create(name);
        auto& b = o.addComponent<T>();
        b.name = name;
        return b;
    }
    Ticker& loud(const std::string& name) {
        auto& o = w.scene().create(name);
        auto& b = static_cast<Ticker&>(o.attach(std::make_unique<LoudTicker>()));
        b.name = name;
        return b;
    }
    std::vector<std::string> frame() {
        log.clear();
        w.frames(1);
        return log;
    }
};

}  // namespace steporder
using steporder::Fixture;
using steporder::Ticker;
using steporder::Tocker;

TEST(StepOrder, KindsTakeTurnsInTheOrderTheyJoined) {
    Fixture f;
    f.add<Ticker>("a");
    f.add<Ticker>("b");
    f.add<Tocker>("x");
    f.loud("c");
    f.add<Ticker>("d");
    f.add<Tocker>("y");
    using V = std::vector<std::string>;
    EXPECT_EQ(f.frame(), (V{"a", "b", "x", "c!", "d", "y", "a.after", "b.after", "c.after", "d.after"}));
    EXPECT_EQ(f.frame(), (V{"a", "b", "x", "c!", "d", "y", "a.after", "b.after", "c.after", "d.after"}));
}

TEST(StepOrder, StepsThatSwitchOthersOffOnOrMakeThemAreSeenAtOnce) {
    Fixture f;
    Ticker& a = f.add<Ticker>("a");
    Ticker& b = f.add<Ticker>("b");
    Ticker& c = f.add<Ticker>("c");
    f.frame();
    // a switches b off in the middle of the stretch, and makes a new one.
    a.onTick = [&] {
        b.setEnabled(false);
        f.add<Ticker>("n");
        a.onTick = nullptr;
    };
    using V = std::vector<std::string>;
    // n joined during the frame step: it has not started, so it waits for the next frame.
    EXPECT_EQ(f.frame(), (V{"a", "c", "a.after", "c.after"}));
    EXPECT_EQ(f.frame(), (V{"a", "c", "n", "a.after", "c.after", "n.after"}));
    // Back on: it joins again, at the end.
    b.setEnabled(true);
    c.setEnabled(false);
    EXPECT_EQ(f.frame(), (V{"a", "n", "b", "a.after", "n.after", "b.after"}));
}
