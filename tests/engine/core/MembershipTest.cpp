// A component's membership of a world: joined when it goes live, left once when it stops being
// live or goes, and forgotten without a call when the world goes first.
#include "Probe.h"

#include <ash/core/Membership.h>

#include <gtest/gtest.h>

#include <memory>

using namespace ash;
using test::World;

namespace membership {

class Member;

struct Pool {
    std::vector<std::string> calls;
    std::vector<Member*> members;
    void add(Member& m);
    void remove(Member& m);
    ~Pool();
};

class Member : public Behaviour {
    ASH_COMPONENT(Member, Behaviour)
public:
    Pool* pool = nullptr;
    Membership<Pool> in{*this};
    bool playing = false;
    ~Member() override { in.leave(); }

protected:
    void onEnabled() override {
        if (pool) in.join<&Pool::add, &Pool::remove>(*pool, *this);
    }
    // Still a member while its own disable step runs.
    void onDisabled() override { playing = bool(in); }
};
void Member::describe(TypeBuilder<Member>&) {}

void Pool::add(Member& m) {
    calls.push_back("add " + m.object().name());
    members.push_back(&m);
}
void Pool::remove(Member& m) {
    calls.push_back("remove " + m.object().name());
    std::erase(members, &m);
}
Pool::~Pool() {
    for (Member* m : members) m->in.release();
}

}  // namespace membership
using namespace membership;

TEST(Membership, JoinsWhenLiveLeavesOnceWhenNotAndJoinsAgain) {
    World w;
    Pool pool;
    auto& o = w.scene().create("M");
    o.setActive(false);
    auto& m = o.addComponent<Member>();
    m.pool = &pool;
    EXPECT_TRUE(pool.calls.empty()) << "inactive: not live, not in";
    o.setActive(true);
    m.setEnabled(false);
    EXPECT_TRUE(m.playing) << "its disable step runs before it leaves";
    EXPECT_FALSE(m.in);
    o.setActive(false);  // already out: no second leave
    o.setActive(true);
    m.setEnabled(true);
    EXPECT_EQ(pool.calls, (std::vector<std::string>{"add M", "remove M", "add M"}));
    EXPECT_EQ(m.in.world(), &pool);
    // Destroyed in a frame: disabled first, so it has left before the destructor runs.
    w.scene().destroy(o);
    w.frames(1);
    EXPECT_EQ(pool.calls, (std::vector<std::string>{"add M", "remove M", "add M", "remove M"}));
    EXPECT_TRUE(pool.members.empty());
}

TEST(Membership, AWorldThatGoesFirstIsNeverCalledAgain) {
    World w;
    auto pool = std::make_unique<Pool>();
    auto& o = w.scene().create("M");
    o.setActive(false);
    auto& m = o.addComponent<Member>();
    m.pool = pool.get();
    o.setActive(true);
    ASSERT_EQ(pool->calls.size(), 1u);
    pool.reset();
    EXPECT_FALSE(m.in);
    m.setEnabled(false);  // would call the freed pool (AddressSanitizer would say so)
    EXPECT_FALSE(m.playing);
}
