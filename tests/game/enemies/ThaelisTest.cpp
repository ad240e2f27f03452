// Thaelis: teleports near the player onto the walkable floor, faces them, drains health at the
// difficulty's rate while looked at and goes home when the player looks away.
#include "EnemyKit.h"

#include <ash/audio/AudioSource.h>

namespace enemytest {
namespace {

struct ThaelisArena : Arena {
    ash::SceneObject* her{};
    ashgrove::EnemyAIThaelis* ai{};
    ashgrove::LookThaelis* look{};
    ash::SceneObject* stare{};
    explicit ThaelisArena(std::map<std::string, int> ints = {}) : Arena(ints) {
        ash::Scene::Batch batch(scene());
        her = &scene().create("Thaelis");
        her->setLayer(11);
        her->transform().setPosition({30, 0, 0});  // home: off the floor, out of sight
        auto& c = her->addComponent<ash::CapsuleShape>();
        c.center = {0, 1, 0};
        auto& rb = her->addComponent<ash::PhysicsBody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        ai = &her->addComponent<ashgrove::EnemyAIThaelis>();
        ai->targetObject = &player->transform();
        stare = &scene().create("Stare");
        look = &head->addComponent<ashgrove::LookThaelis>();
        look->Thaelis = her;
        look->Layer = ash::LayerMask::all();
        look->objectToActivate = stare;
        head->addComponent<ash::audio::AudioSource>();
    }
};

TEST(Thaelis, TeleportsNearThePlayerOntoTheFloorAndFacesThem) {
    ThaelisArena a;
    a.placePlayer({17, 0, 0}, -90);  // near the floor's edge (x = 20) and looking away from her spots? no: west
    a.look->setEnabled(false);       // nobody sends her home here
    int seen = 0;
    auto& nav = a.scene().service<ash::NavMesh>();
    for (int i = 0; i < 12; ++i) {
        const int before = a.ai->teleports();
        ASSERT_GE(a.until([&] { return a.ai->teleports() > before; }, 61, 0.1f), 0);
        a.frames(1, 0.1f);
        const Vec3 p = a.her->transform().position();
        const Vec3 t = a.player->transform().position();
        const float d = glm::length(ash::Vec2(p.x - t.x, p.z - t.z));
        EXPECT_GE(d, 2 - 1.0f);
        EXPECT_LE(d, 9 + 1.0f);
        EXPECT_LT(p.x, 20) << "never beyond the floor";
        auto on = nav.nearestPoint(p);
        ASSERT_TRUE(on);
        EXPECT_LT(glm::length(ash::Vec2(on->x - p.x, on->z - p.z)), 0.05f) << "on the walkable mesh";
        const Vec3 fwd = a.her->transform().forward();
        EXPECT_GT(glm::dot(fwd, glm::normalize(Vec3(t.x - p.x, 0, t.z - p.z))), 0.999f) << "she faces the player";
        ++seen;
    }
    EXPECT_EQ(seen, 12);
}

TEST(Thaelis, DrainsWhileLookedAtAndGoesHomeWhenThePlayerLooksAway) {
    ThaelisArena a({{"Diff", 3}});  // "Hard": 30 health a second
    a.placePlayer({0, 0, 0}, 0);
    a.frames(1);
    a.her->transform().setPosition({0, 0, 6});
    a.gc->Health = 100;
    a.frames(2, 0.05f);
    ASSERT_TRUE(a.look->isLooking());
    EXPECT_TRUE(a.stare->activeSelf());
    const float h0 = a.gc->Health;
    a.run(1, 0.05f);
    EXPECT_NEAR(h0 - a.gc->Health, 30, 0.1f);
    EXPECT_GT(a.look->currentVolumeNow(), 0.9f) << "her sound has faded in";
    a.placePlayer({0, 0, 0}, 180);  // away
    a.frames(2, 0.05f);
    EXPECT_FALSE(a.stare->activeSelf());
    EXPECT_EQ(a.her->transform().position(), Vec3(30, 0, 0)) << "sent home";
    const float h1 = a.gc->Health;
    a.run(1, 0.05f);
    EXPECT_EQ(a.gc->Health, h1);
}

}  // namespace
}  // namespace enemytest
