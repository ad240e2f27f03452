// The plan hands each batch only the lights that reach it, and orders opaque batches nearest
// first (the backend's per-object lights and early depth rejection rely on both).
#include "FramePlan.h"
#include "RenderKit.h"

#include <ash/render/Light.h>

#include <gtest/gtest.h>

using namespace ash;
using namespace ash::render;

namespace {

struct Lit : rtest::RenderWorld {
    ash::render::detail::FramePlan plan;
    Light& light(const char* name, LightType type, Vec3 pos, float range) {
        auto& o = scene->create(name);
        o.transform().setPosition(pos);
        auto& l = o.addComponent<Light>();
        l.lightType = type;
        l.range = range;
        return l;
    }
    void build() {
        frame();  // creation and start steps
        ash::render::detail::buildPlan(*scene, 0, plan);
    }
    // The plan's light at a position (lights are re-ordered by the plan).
    std::uint32_t bitOf(Vec3 pos) const {
        for (std::size_t i = 0; i < plan.lights.size(); ++i)
            if (glm::distance(plan.lights[i].position, pos) < 1e-4f) return 1u << i;
        ADD_FAILURE() << "no light at " << pos.x << "," << pos.y << "," << pos.z;
        return 0;
    }
    const ash::render::detail::DrawBatch* batchAt(Vec3 pos) const {
        for (const auto& b : plan.opaque)
            for (std::uint32_t i = 0; i < b.instanceCount; ++i)
                if (glm::distance(Vec3(plan.instances[b.firstInstance + i][3]), pos) < 1e-4f) return &b;
        return nullptr;
    }
};

TEST(PlanLights, EachBatchGetsTheLightsThatReachItsBounds) {
    Lit w;
    w.camera({0, 1, -6});
    const Vec3 left(-5, 1, 5), right(5, 1, 5);
    w.light("Moon", LightType::Directional, {0, 10, 0}, 1);
    w.light("LeftLamp", LightType::Point, left, 2);
    w.light("RightSpot", LightType::Spot, right, 2);
    auto wood = w.material("wood");
    // One mesh and one material: only the lights tell the three apart.
    // Near the lamp's edge the box counts, not its centre: at x = -2.8 the centre is 2.3 m from
    // the lamp but the near face (x = -3.3) is within its 2 m; at x = -2.4 the face is not.
    const Vec3 nearLeft(-5, 0, 5), nearRight(5, 0, 5), between(0, 0, 5), boxInReach(-2.8f, 0, 5),
        boxOutOfReach(-2.4f, 0, 5);
    for (Vec3 p : {nearLeft, nearRight, between, boxInReach, boxOutOfReach}) w.mesh("Crate", "cube", p, wood);
    w.build();
    ASSERT_EQ(w.plan.lights.size(), 3u);
    const std::uint32_t moon = w.bitOf({0, 10, 0}), lamp = w.bitOf(left), spot = w.bitOf(right);
    ASSERT_NE(w.batchAt(nearLeft), nullptr);
    EXPECT_EQ(w.batchAt(nearLeft)->lightMask, moon | lamp);
    EXPECT_EQ(w.batchAt(nearRight)->lightMask, moon | spot);
    EXPECT_EQ(w.batchAt(between)->lightMask, moon);  // 4.5 m from both, beyond their 2 m
    EXPECT_EQ(w.batchAt(boxInReach)->lightMask, moon | lamp);
    EXPECT_EQ(w.batchAt(boxOutOfReach)->lightMask, moon);
    EXPECT_EQ(w.plan.opaque.size(), 3u);  // cubes with the same lights share a batch
}

TEST(PlanLights, UnlitMaterialsTakeNoLights) {
    Lit w;
    w.camera({0, 1, -6});
    w.light("Lamp", LightType::Point, {0, 1, 5}, 5);
    auto glow = w.material("glow");
    glow->unlit = true;
    w.mesh("Sign", "cube", {0, 0, 5}, glow);
    w.build();
    ASSERT_EQ(w.plan.opaque.size(), 1u);
    EXPECT_EQ(w.plan.opaque[0].lightMask, 0u);
}

TEST(PlanLights, OpaqueBatchesAreDrawnNearestFirst) {
    Lit w;
    w.camera({0, 0, 0});
    // Material order (the batching key) is the reverse of distance here.
    auto a = w.material("a"), b = w.material("b"), c = w.material("c");
    w.mesh("Far", "cube", {0, 0, 30}, std::min({a, b, c}));
    w.mesh("Middle", "cube", {0, 0, 15}, std::max(std::min(a, b), std::min(std::max(a, b), c)));
    w.mesh("Near", "cube", {0, 0, 4}, std::max({a, b, c}));
    w.build();
    ASSERT_EQ(w.plan.opaque.size(), 3u);
    std::vector<float> z;
    for (const auto& batch : w.plan.opaque) z.push_back(w.plan.instances[batch.firstInstance][3].z);
    EXPECT_EQ(z, (std::vector<float>{4, 15, 30}));
}

}  // namespace
