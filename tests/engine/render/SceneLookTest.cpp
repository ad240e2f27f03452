// The scene's fog and ambient light, their settings component, and the head look-at.
#include "RenderKit.h"

#include <ash/render/Environment.h>
#include <ash/render/EnvironmentSettings.h>
#include <ash/render/HeadLookAt.h>

#include <gtest/gtest.h>

using namespace ash;
using namespace ash::render;

namespace {

struct FogCase {
    float start, end, distance, factor;
};

TEST(Fog, LinearBetweenStartAndEnd) {
    rtest::RenderWorld w;
    Environment& env = w.scene->service<Environment>();
    const FogCase cases[] = {
        {15, 90, 0, 0}, {15, 90, 15, 0}, {15, 90, 52.5f, 0.5f}, {15, 90, 90, 1}, {15, 90, 200, 1},
        {6.5f, 15, 10.75f, 0.5f}, {10, 10, 9.99f, 0}, {10, 10, 10, 1},
    };
    for (const auto& c : cases) {
        env.fogStart = c.start;
        env.fogEnd = c.end;
        EXPECT_NEAR(env.fogFactor(c.distance), c.factor, 1e-5f) << c.start << ".." << c.end << " at " << c.distance;
    }
    env.fog = false;
    EXPECT_EQ(env.fogFactor(1000), 0);
}

// Sets the fog in its creation step, as the game's controller does.
class FogSetter : public Behaviour {
    ASH_COMPONENT(FogSetter, Behaviour)
protected:
    void onCreate() override {
        auto& env = scene().service<Environment>();
        env.fogStart = 6.5f;
        env.fogColor = Color(1, 0, 0, 1);
    }
};
void FogSetter::describe(TypeBuilder<FogSetter>&) {}

TEST(Fog, SceneSettingsAreTheStartAndGameCodeWinsWhateverTheOrder) {
    Registry::global().add<FogSetter>();
    for (bool setterFirst : {true, false}) {
        rtest::RenderWorld w;
        {
            Scene::Batch batch(*w.scene);  // as the loader builds a scene
            auto addSettings = [&] {
                auto& s = w.scene->create("Settings").addComponent<EnvironmentSettings>();
                s.fogStart = 20;
                s.fogEnd = 40;
                s.fogColor = Color(0, 0, 1, 1);
                s.ambientLight = Color(0.5f, 0.5f, 0.5f, 1);
            };
            if (!setterFirst) addSettings();
            w.scene->create("Controller").addComponent<FogSetter>();
            if (setterFirst) addSettings();
        }
        Environment& env = w.scene->service<Environment>();
        EXPECT_FLOAT_EQ(env.fogStart, 6.5f) << setterFirst;
        EXPECT_EQ(env.fogColor, Color(1, 0, 0, 1)) << setterFirst;
        EXPECT_FLOAT_EQ(env.fogEnd, 40) << setterFirst;  // from the file
        EXPECT_EQ(env.ambientLight, Color(0.5f, 0.5f, 0.5f, 1)) << setterFirst;
    }
}

struct LookWorld : rtest::RenderWorld {
    Transform* body;
    Transform* head;
    Transform* target;
    HeadLookAt* look;
    LookWorld() {
        auto& b = scene->create("Enemy");
        auto& h = scene->create("Head", &b);
        h.transform().setLocalPosition({0, 1.6f, 0});
        auto& t = scene->create("Player");
        body = &b.transform();
        head = &h.transform();
        target = &t.transform();
        look = &b.addComponent<HeadLookAt>();
        look->head = head;
        look->target = target;
        look->turnRate = 0;  // at once, for exact angles
        look->maxYaw = 70;
        look->maxPitch = 40;
    }
    Vec3 facing() const { return head->forward(); }
};

TEST(HeadLookAt, TurnsTowardsTheTargetWithinItsLimits) {
    struct Case {
        const char* what;
        Vec3 target;   // relative to the head
        Vec2 angles;   // yaw right, pitch down
    } cases[] = {
        {"ahead", {0, 0, 5}, {0, 0}},
        {"45 right", {5, 0, 5}, {45, 0}},
        {"30 left", {-std::tan(glm::radians(30.0f)) * 5, 0, 5}, {-30, 0}},
        {"behind on the right: held at the limit", {5, 0, -5}, {70, 0}},
        {"below", {0, -5, 5}, {0, 40}},
        {"slightly above", {0, std::tan(glm::radians(20.0f)) * 5, 5}, {0, -20}},
    };
    for (const auto& c : cases) {
        LookWorld w;
        w.target->setPosition(w.head->position() + c.target);
        w.frame();
        EXPECT_NEAR(w.look->appliedAngles().x, c.angles.x, 1e-3f) << c.what;
        EXPECT_NEAR(w.look->appliedAngles().y, c.angles.y, 1e-3f) << c.what;
        if (std::abs(c.angles.x) < 70 && std::abs(c.angles.y) < 40) {
            EXPECT_NEAR(glm::dot(w.facing(), glm::normalize(c.target)), 1, 1e-4f) << c.what;
        }
    }
}

TEST(HeadLookAt, LimitsCountFromTheBodysFacingAndOffReturnsTheHead) {
    LookWorld w;
    w.body->setRotation(eulerDegrees({0, 90, 0}));  // the enemy faces +X
    w.target->setPosition(w.head->position() + Vec3(5, 0, 0));
    w.frame();
    EXPECT_NEAR(w.look->appliedAngles().x, 0, 1e-3f);
    w.target->setPosition(w.head->position() + Vec3(0, 0, 5));  // +Z is on its left now
    w.frame();
    EXPECT_NEAR(w.look->appliedAngles().x, -70, 1e-3f);
    w.look->setEnabled(false);
    EXPECT_NEAR(std::abs(glm::dot(w.head->localRotation(), Quat(1, 0, 0, 0))), 1, 1e-5f);
}

TEST(HeadLookAt, FollowsANewAnimatedPoseAndEasesIn) {
    LookWorld w;
    w.look->turnRate = 10;
    w.target->setPosition(w.head->position() + Vec3(5, 0, 5));
    w.frame();
    float first = w.look->appliedAngles().x;
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 45);  // eased, not snapped
    for (int i = 0; i < 120; ++i) w.frame();
    EXPECT_NEAR(w.look->appliedAngles().x, 45, 0.1f);
    // Animation poses the head (a nod of 10 degrees): the look now counts from that pose.
    Quat nod = eulerDegrees({10, 0, 0});
    w.head->setLocalRotation(nod);
    w.look->turnRate = 0;
    w.frame();
    Quat expected = nod * glm::angleAxis(glm::radians(w.look->appliedAngles().x), vec::up) *
                    glm::angleAxis(glm::radians(w.look->appliedAngles().y), vec::right);
    EXPECT_NEAR(std::abs(glm::dot(w.head->localRotation(), expected)), 1, 1e-5f);
    w.look->setEnabled(false);
    EXPECT_NEAR(std::abs(glm::dot(w.head->localRotation(), nod)), 1, 1e-5f);
}

TEST(HeadLookAt, MissingHeadOrTargetIsHarmless) {
    LookWorld w;
    w.look->target = nullptr;
    w.frame();
    EXPECT_EQ(w.look->appliedAngles(), Vec2(0));
    w.look->head = nullptr;
    w.frame();
    SUCCEED();
}

}  // namespace
