// What the death shows: the screen stays clear while the body falls, then comes up over it
// (held by a pause); the view leaves the eyes for a place above and behind the body, short of
// a wall in the way, and ends looking at the body.
#include "CoreFixture.h"
#include "Scripts/DeathSequence.h"

#include <ash/physics/BoxShape.h>
#include <ash/ui/Image.h>
#include <ash/ui/Text.h>
#include <gtest/gtest.h>

#include <cmath>

using ashgrove::DeathCamera;
using ashgrove::DeathScreen;

namespace {

struct DeathScreenFade : ::testing::Test {
    coretest::Bench b;
    ash::SceneObject* over{};
    DeathScreen* screen{};
    ash::Image* backdrop{};
    ash::Text* caption{};
    void SetUp() override {
        ash::Scene::Batch batch(b.scene());
        over = &b.scene().create("GameOver");
        over->setActive(false);
        backdrop = &over->addComponent<ash::Image>();
        backdrop->color = {0, 0, 0, 0};
        caption = &b.scene().create("Text", over).addComponent<ash::Text>();
        caption->color = {0.7f, 0.1f, 0.1f, 0.9f};
        screen = &over->addComponent<DeathScreen>();
        screen->Backdrop = backdrop;
        screen->Caption = caption;
        screen->delay = 2.5f;
        screen->fadeTime = 1.5f;
        screen->backdropAlpha = 0.8f;
    }
};

TEST_F(DeathScreenFade, StaysClearThroughTheFallThenComesUp) {
    b.frames(1);
    over->setActive(true);
    struct Step {
        float until;  // seconds after the death
        float shown;
    };
    float t = 0;
    for (const Step s : {Step{1.0f, 0}, Step{2.4f, 0}, Step{3.25f, 0.5f}, Step{4.0f, 1}, Step{7.9f, 1}}) {
        while (t < s.until - 1e-4f) {
            b.frames(1, 0.05f);
            t += 0.05f;
        }
        EXPECT_NEAR(screen->shown(), s.shown, 0.04f) << t << " s after the death";
        EXPECT_NEAR(backdrop->color.a, 0.8f * s.shown, 0.04f) << t;
        EXPECT_NEAR(caption->color.a, 0.9f * s.shown, 0.04f) << t << ": the words rise to their own opacity";
    }
    // A second death (a reloaded house does the same) starts clear again.
    over->setActive(false);
    over->setActive(true);
    EXPECT_EQ(backdrop->color.a, 0);
    EXPECT_EQ(caption->color.a, 0);
}

TEST_F(DeathScreenFade, APauseHoldsItWhereItIs) {
    b.frames(1);
    over->setActive(true);
    b.frames(60, 0.05f);  // 3 s
    const float at = screen->shown();
    ASSERT_GT(at, 0);
    ASSERT_LT(at, 1);
    b.rt.time().setScale(0);
    b.frames(60, 0.05f);
    EXPECT_FLOAT_EQ(screen->shown(), at);
    b.rt.time().setScale(1);
    b.frames(30, 0.05f);
    EXPECT_FLOAT_EQ(screen->shown(), 1);
}

struct DeathView : ::testing::Test {
    std::unique_ptr<coretest::Bench> b;
    ash::SceneObject *rig{}, *body{};
    DeathCamera* cam{};
    // The rig stands at `feet` facing +z; the body lies on the floor in front of the feet.
    void make(ash::Vec3 feet, bool wallBehind) {
        b.reset();
        b = std::make_unique<coretest::Bench>();
        ash::Scene::Batch batch(b->scene());
        auto& floor = b->scene().create("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<ash::BoxShape>().size = {40, 1, 40};
        if (wallBehind) {
            auto& wall = b->scene().create("Wall");
            wall.transform().setPosition({feet.x, 1.5f, feet.z - 1.0f});
            wall.addComponent<ash::BoxShape>().size = {6, 3, 0.2f};
        }
        rig = &b->scene().create("PlayerRagdoll");
        rig->transform().setPosition(feet);
        body = &b->scene().create("Torso", rig);
        body->transform().setLocalPosition({0, 0.3f, 0.5f});
        auto& eye = b->scene().create("DeathCamera", rig);
        eye.transform().setLocalPosition({0, 1.6f, 0});
        cam = &eye.addComponent<DeathCamera>();
        cam->Body = &body->transform();
        cam->delay = 0.4f;
        cam->pullTime = 2.2f;
        cam->height = 1.8f;
        cam->back = 1.4f;
        cam->clearance = 0.3f;
    }
    ash::Transform& eye() { return cam->transform(); }
};

TEST_F(DeathView, LeavesTheEyesForAPlaceAboveAndBehindTheBody) {
    struct Case {
        bool wallBehind;
        float wantBack;  // how far behind the body (along -z) the view comes to rest
    };
    for (const Case c : {Case{false, 1.4f}, Case{true, -1}}) {
        make({2, 0, 3}, c.wallBehind);
        b->frames(2);
        const ash::Vec3 start{2, 1.6f, 3};
        EXPECT_NEAR(glm::distance(eye().position(), start), 0, 0.02f) << "from the eyes while the body drops";
        b->frames(60 * 3);
        const ash::Vec3 bodyAt = body->transform().position();
        const ash::Vec3 pos = eye().position();
        EXPECT_GT(pos.y, bodyAt.y + 1.0f) << "it looks down on the body";
        const ash::Vec3 toBody = glm::normalize(bodyAt - pos);
        EXPECT_GT(glm::dot(eye().forward(), toBody), 0.999f) << "it ends looking at the body";
        if (!c.wallBehind) {
            EXPECT_NEAR(bodyAt.z - pos.z, c.wantBack, 0.02f);
            EXPECT_NEAR(pos.y - bodyAt.y, 1.8f, 0.02f);
        } else {
            // The wall's face is 0.9 m behind the feet: the view stops short of it.
            EXPECT_GT(pos.z, 3 - 0.9f + 0.1f) << "the view went into the wall";
        }
    }
}

TEST_F(DeathView, StraightAboveTheBodyStillLooksAtIt) {
    make({0, 0, 0}, false);
    cam->back = 0;  // no way back: the view rises straight up
    b->frames(60 * 3);
    const ash::Vec3 pos = eye().position(), bodyAt = body->transform().position();
    EXPECT_NEAR(pos.x, bodyAt.x, 0.02f);
    EXPECT_NEAR(pos.z, bodyAt.z, 0.02f);
    const ash::Vec3 f = eye().forward();
    ASSERT_TRUE(std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.z));
    EXPECT_LT(f.y, -0.999f) << "it looks down on the body";
}

TEST_F(DeathView, FollowsTheBodyAsItMoves) {
    make({0, 0, 0}, false);
    b->frames(60 * 3);
    body->transform().setPosition({1.5f, 0.3f, 2.0f});  // rolled on
    b->frames(1);
    const ash::Vec3 pos = eye().position();
    EXPECT_NEAR(pos.x, 1.5f, 0.02f);
    EXPECT_NEAR(pos.z, 2.0f - 1.4f, 0.02f);
    EXPECT_GT(glm::dot(eye().forward(), glm::normalize(body->transform().position() - pos)), 0.999f);
}

}  // namespace
