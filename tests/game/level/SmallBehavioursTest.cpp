// The small scene behaviours: outline fade, pushes, self-removal, self-hiding, the aiming ring,
// the house's own noises.
#include "CoreFixture.h"
#include "OutlineFade.h"
#include "Scripts/AddForce.h"
#include "Scripts/AddForceToObject.h"
#include "Scripts/AmbientSounds.h"
#include "Scripts/DestroySelf.h"
#include "Scripts/ShowHideRing.h"
#include "Scripts/deactivateTexts.h"

#include <ash/audio/AudioClip.h>
#include <ash/audio/AudioSource.h>
#include <ash/physics/BoxShape.h>
#include <ash/physics/PhysicsBody.h>
#include <ash/render/Environment.h>
#include <ash/render/OutlineHighlight.h>

#include <gtest/gtest.h>

#include <set>

namespace {

struct FadeCase {
    const char* name;
    float start, end, distance, opacity;
};

class OutlineOpacity : public ::testing::TestWithParam<FadeCase> {};

TEST_P(OutlineOpacity, FadesWithDistanceInTheScene) {
    const auto& c = GetParam();
    coretest::Bench b;
    auto& env = b.scene().service<ash::render::Environment>();
    env.fogStart = c.start;
    env.fogEnd = c.end;
    auto& player = b.scene().create("Player");
    player.transform().setPosition({0, 0, c.distance});
    auto& book = b.scene().create("Book");
    auto& outline = book.addComponent<ash::render::OutlineHighlight>();
    outline.setColor({0.9f, 0.6f, 0.2f, 1});
    book.addComponent<ashgrove::OutlineFade>();
    b.frames(1);
    EXPECT_NEAR(outline.color().a, c.opacity, 1e-5f);
    EXPECT_FLOAT_EQ(outline.color().r, 0.9f);
    EXPECT_FLOAT_EQ(outline.color().b, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(OutlineFade, OutlineOpacity,
                         ::testing::Values(FadeCase{"Near", 15, 90, 3, 1}, FadeCase{"AtFogStart", 15, 90, 15, 1},
                                           FadeCase{"Halfway", 10, 20, 15, 0.5f}, FadeCase{"AtFogEnd", 15, 90, 90, 0},
                                           FadeCase{"Beyond", 6.5f, 15, 40, 0},
                                           FadeCase{"StartEqualsEnd", 10, 10, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutlineFade, FollowsThePlayerAsItMoves) {
    coretest::Bench b;
    auto& env = b.scene().service<ash::render::Environment>();
    env.fogStart = 10;
    env.fogEnd = 20;
    auto& player = b.scene().create("Player");
    auto& book = b.scene().create("Book");
    auto& outline = book.addComponent<ash::render::OutlineHighlight>();
    book.addComponent<ashgrove::OutlineFade>();
    b.frames(1);
    EXPECT_FLOAT_EQ(outline.color().a, 1);
    player.transform().setPosition({0, 0, 17.5f});
    b.frames(1);
    EXPECT_NEAR(outline.color().a, 0.25f, 1e-5f);
}

// Pushes along each object's forward, strengths in their ranges: many objects in one scene,
// each drawing its own push.
std::vector<float> pushes(int count, bool later) {
    coretest::Bench b;
    b.rt.random().reseed(11);
    std::vector<ash::PhysicsBody*> bodies;
    {
        ash::Scene::Batch batch(b.scene());
        for (int i = 0; i < count; ++i) {
            auto& o = b.scene().create("Chair" + std::to_string(i));
            o.transform().setPositionAndRotation({float(i) * 3, 0, 0}, ash::eulerDegrees({0, 90, 0}));  // forward is +X
            o.addComponent<ash::BoxShape>();
            auto& rb = o.addComponent<ash::PhysicsBody>();
            rb.useGravity = false;
            rb.mass = 1;
            bodies.push_back(&rb);
            if (later)
                o.addComponent<ashgrove::AddForceToObject>();
            else
                o.addComponent<ashgrove::AddForce>();
        }
    }
    if (later) {
        b.frames(3, 0.02f);
        for (auto* rb : bodies) EXPECT_NEAR(rb->velocity().x, 0, 1e-6f) << "not before 0.1 s";
        b.frames(5, 0.02f);
    } else {
        b.frames(1, 0.02f);
    }
    std::vector<float> out;
    for (auto* rb : bodies) {
        EXPECT_NEAR(rb->velocity().z, 0, 1e-3f);
        out.push_back(rb->velocity().x);
    }
    return out;
}

TEST(AddForce, WholePushesFromMinus75To74) {
    std::set<int> seen;
    for (float v : pushes(300, false)) {
        EXPECT_NEAR(v, std::round(v), 1e-3f);
        seen.insert(int(std::lround(v)));
    }
    EXPECT_GE(*seen.begin(), -75);
    EXPECT_LE(*seen.rbegin(), 74);
    EXPECT_LT(*seen.begin(), 0) << "some push backwards";
    EXPECT_GT(seen.size(), 100u) << "the draws spread over the range";
}

TEST(AddForceToObject, ASmallPushAfterATenthOfASecond) {
    for (float v : pushes(40, true)) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 1.5f);
    }
}

TEST(DestroySelf, ZeroRemovesAtOnceOtherwiseAfterTheTimer) {
    coretest::Bench b;
    {
        ash::Scene::Batch batch(b.scene());  // as a scene file sets the timer before creation
        b.scene().create("Now").addComponent<ashgrove::DestroySelf>();
        b.scene().create("Later").addComponent<ashgrove::DestroySelf>().DestroyTimer = 1;
    }
    b.frames(1, 0.1f);
    EXPECT_EQ(b.scene().find("Now"), nullptr);
    b.frames(8, 0.1f);
    EXPECT_NE(b.scene().find("Later"), nullptr);
    b.frames(2, 0.1f);
    EXPECT_EQ(b.scene().find("Later"), nullptr);
}

TEST(deactivateTexts, EachShowingGetsItsFullTwoSeconds) {
    coretest::Bench b;
    auto& msg = b.scene().create("OneKeyUsedText");
    msg.addComponent<ashgrove::deactivateTexts>();
    b.frames(10, 0.1f);  // 1 s shown
    msg.setActive(false);
    b.frames(5, 0.1f);
    msg.setActive(true);  // shown again at 1.5 s: the first hide (due at 2 s) must not cut it
    b.frames(15, 0.1f);
    EXPECT_TRUE(msg.activeSelf());
    b.frames(6, 0.1f);
    EXPECT_FALSE(msg.activeSelf());
}

// The aiming ring: shown while the interaction ray rests on a listed tag.
struct RingCase {
    const char* name;
    bool touch;
    const char* aimedTag;  // nullptr: aim at nothing
    std::vector<std::string> tags;
    bool shown;
};

class AimingRing : public ::testing::TestWithParam<RingCase> {};

TEST_P(AimingRing, ShowsOnListedTags) {
    const auto& c = GetParam();
    coretest::House h({}, c.touch, false);
    h.build();
    auto& ringObj = h.scene().create("Ring");
    auto& mobileObj = h.scene().create("MobileRing");
    ringObj.setActive(!c.shown);
    mobileObj.setActive(!c.shown);
    auto& ring = h.scene().create("RingController").addComponent<ashgrove::ShowHideRing>();
    ring.Ring = &ringObj;
    ring.MobileRing = &mobileObj;
    ring.tagsToCheck = c.tags;
    if (c.aimedTag) {
        // Straight ahead of the player's eye, within the ray's reach.
        auto& thing = h.scene().create("Thing");
        thing.setTag(c.aimedTag);
        thing.transform().setPosition(h.eye->transform().position() + h.eye->transform().forward() * 1.5f);
        thing.addComponent<ash::BoxShape>().size = ash::Vec3(0.5f);
    }
    h.frames(3);
    ash::SceneObject& used = c.touch ? mobileObj : ringObj;
    ash::SceneObject& unused = c.touch ? ringObj : mobileObj;
    EXPECT_EQ(used.activeSelf(), c.shown);
    EXPECT_EQ(unused.activeSelf(), !c.shown) << "the other ring is never touched";
}

INSTANTIATE_TEST_SUITE_P(
    ShowHideRing, AimingRing,
    ::testing::Values(RingCase{"KeyboardOnAKey", false, "doorKey", {"book", "doorKey"}, true},
                      RingCase{"TouchOnABook", true, "book", {"book", "doorKey"}, true},
                      RingCase{"UnlistedTag", false, "Untagged", {"book", "doorKey"}, false},
                      RingCase{"AimAtNothing", false, nullptr, {"book"}, false},
                      RingCase{"EmptyListNeverShows", true, "book", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct Noises {
    coretest::Bench b;
    ash::SceneObject& player = b.scene().create("Player");
    ash::SceneObject& house = b.scene().create("Settling");
    ash::audio::AudioSource& src = house.addComponent<ash::audio::AudioSource>();
    ashgrove::AmbientSounds& noises = house.addComponent<ashgrove::AmbientSounds>();
    Noises() {
        player.transform().setPosition({5, 1, -2});
        for (const char* n : {"knock", "creak", "pipe"})
            noises.Clips.push_back(ash::audio::AudioClip::fromSamples(n, 1, 8000, std::vector<std::int16_t>(800, 100)));
        noises.minGap = 2;
        noises.maxGap = 4;
        noises.minDistance = 3;
        noises.maxDistance = 6;
    }
};

// Over a minute: each sound comes 2-4 s after the last, 3-6 m from the player on the flat, and
// never the same clip twice running.
TEST(AmbientSounds, NowAndThenNearThePlayerNeverTheSameTwice) {
    Noises n;
    n.noises.Player = &n.player;
    const float dt = 0.05f;
    float t = 0, lastAt = 0;
    std::vector<float> gaps;
    const ash::audio::AudioClip* last = nullptr;
    for (int i = 0; i < 1200; ++i, t += dt) {
        n.b.frames(1, dt);
        const auto* now = n.src.clip().get();
        if (now == last) continue;
        EXPECT_TRUE(n.src.isPlaying());
        const ash::Vec3 d = n.house.transform().position() - n.player.transform().position();
        EXPECT_NEAR(d.y, 0, 1e-4f);
        EXPECT_GE(glm::length(d) + 1e-3f, 3.0f);
        EXPECT_LE(glm::length(d) - 1e-3f, 6.0f);
        gaps.push_back(t - lastAt);
        lastAt = t;
        last = now;
    }
    ASSERT_GE(gaps.size(), 15u);
    ASSERT_LE(gaps.size(), 31u);
    for (float g : gaps) {
        EXPECT_GE(g, 2 - 2 * dt);
        EXPECT_LE(g, 4 + 2 * dt);
    }
}

TEST(AmbientSounds, SilentWithoutAPlayerOrWhilePaused) {
    Noises n;
    n.b.frames(200, 0.05f);  // ten seconds, nobody to play for
    EXPECT_EQ(n.src.clip(), nullptr);
    n.noises.Player = &n.player;
    n.b.frames(200, 0.0f);  // a paused game's frames carry no time
    EXPECT_EQ(n.src.clip(), nullptr);
    n.b.frames(100, 0.05f);
    EXPECT_NE(n.src.clip(), nullptr);
}

}  // namespace
