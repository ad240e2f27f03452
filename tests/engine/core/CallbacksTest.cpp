// The one owner-aware callback list: listeners by id and by owner, one per subscribed owner, the
// list a call began with, and owners destroyed before or during a call.
#include <ash/core/Callbacks.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ash {
namespace {

struct Owner : Object {};

TEST(Callbacks, IdsOwnersAndSubscriptionsShareOneList) {
    Callbacks<int> cb;
    std::string seen;
    Owner a, b;
    const int plain = cb.add([&](int v) { seen += "p" + std::to_string(v); });
    cb.add(a, [&](int) { seen += "a"; });
    cb.add(a, [&](int) { seen += "A"; });  // an owner may add several
    cb.subscribe(&b, [&](int) { seen += "b"; });
    cb.subscribe(&b, [&](int) { seen += "B"; });  // replaces in place, never doubles
    cb.subscribe(nullptr, [&](int) { seen += "?"; });
    cb.call(1);
    EXPECT_EQ(seen, "p1aAB");
    EXPECT_TRUE(cb.remove(plain));
    EXPECT_FALSE(cb.remove(plain));
    cb.unsubscribe(&a);  // both of a's
    EXPECT_FALSE(cb.isSubscribed(&a));
    EXPECT_TRUE(cb.isSubscribed(&b));
    seen.clear();
    cb.call(2);
    EXPECT_EQ(seen, "B");
    cb.clear();
    EXPECT_TRUE(cb.empty());
}

TEST(Callbacks, ACallRunsTheListItBeganWithButNeverADestroyedOwner) {
    Callbacks<> cb;
    std::string seen;
    Owner a, b, late;
    auto doomed = std::make_unique<Owner>();
    cb.subscribe(&a, [&] {
        seen += 'a';
        cb.unsubscribe(&b);                          // still called by this call
        cb.subscribe(&late, [&] { seen += 'L'; });  // from the next call
        doomed.reset();                              // destroyed: not called, not even now
    });
    cb.subscribe(&b, [&] { seen += 'b'; });
    cb.add(*doomed, [&] { seen += 'd'; });
    cb.call();
    EXPECT_EQ(seen, "ab");
    seen.clear();
    cb.call();
    EXPECT_EQ(seen, "aL");
    EXPECT_EQ(cb.size(), 2u) << "the destroyed owner's listener is dropped";
}

}  // namespace
}  // namespace ash
