// Cells and openings: from inside a room only that room and what its openings show are planned,
// with the lights and shadow casters of what is seen.
#include "FramePlan.h"
#include "RenderKit.h"

#include <ash/render/Light.h>
#include <ash/render/Visibility.h>

#include <gtest/gtest.h>

#include <string>

using namespace ash;
using namespace ash::render;

namespace {

// Four rooms 4 m wide and 3 m high: A (z 0..4), B (z 4..8) and C (z 8..12) in a row, joined by
// doorways 1 m wide on the middle line, and D (x 2..6, z 4..8) beside B with no way in.
// The camera stands in A at z = 1 looking north (+Z) through both doorways.
struct Rooms : rtest::RenderWorld {
    render::detail::FramePlan plan;
    std::shared_ptr<Material> wood = material("wood");

    VisibilityCell& cell(const std::string& name, Vec3 lo, Vec3 hi) {
        auto& c = scene->create(name).addComponent<VisibilityCell>();
        c.boxMin = lo;
        c.boxMax = hi;
        return c;
    }
    VisibilityOpening& doorway(const std::string& name, float z) {
        auto& o = scene->create(name).addComponent<VisibilityOpening>();
        o.boxMin = {-0.5f, 0, z - 0.1f};
        o.boxMax = {0.5f, 2.1f, z + 0.1f};
        return o;
    }
    Rooms() {
        cell("A", {-2, 0, 0}, {2, 3, 4});
        cell("B", {-2, 0, 4}, {2, 3, 8});
        cell("C", {-2, 0, 8}, {2, 3, 12});
        cell("D", {2, 0, 4}, {6, 3, 8});
        doorway("AB", 4);
        doorway("BC", 8);
    }
    void build() {
        frame();
        render::detail::buildPlan(*scene, 0, plan);
    }
    bool planned(const std::vector<render::detail::DrawBatch>& list, Vec3 pos) const {
        for (const auto& b : list)
            for (std::uint32_t i = 0; i < b.instanceCount; ++i)
                if (glm::distance(Vec3(plan.instances[b.firstInstance + i][3]), pos) < 1e-4f) return true;
        return false;
    }
    bool drawn(Vec3 pos) const { return planned(plan.opaque, pos); }
};

struct Placement {
    const char* name;
    Vec3 pos;
    bool drawn;
};

class CellViewPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(CellViewPlacement, IsDrawnOnlyWhereAnOpeningShowsIt) {
    Rooms w;
    w.camera({0, 1.5f, 1});
    w.mesh("Box", "cube", GetParam().pos, w.wood, Vec3(0.5f));
    w.build();
    EXPECT_EQ(w.drawn(GetParam().pos), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(
    CellView, CellViewPlacement,
    ::testing::Values(Placement{"InTheCamerasRoom", {1.5f, 1, 3}, true},
                      Placement{"NextRoomThroughTheDoorway", {0, 1, 6}, true},
                      // 24 degrees off the view axis: in view, but the doorway shows 9.5 either side.
                      Placement{"NextRoomBesideTheDoorway", {1.8f, 1.5f, 5}, false},
                      Placement{"TwoDoorwaysOn", {0, 1, 10}, true},
                      Placement{"RoomWithNoWayIn", {3.5f, 1.5f, 6}, false},
                      // On the wall line between A and B: part of A, which is seen whole.
                      Placement{"OnTheWallBetweenRooms", {1.5f, 1.5f, 4}, true},
                      Placement{"InNoRoom", {0, 1, 30}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CellView, OutsideEveryCellNothingIsCulledByCells) {
    Rooms w;
    w.camera({0, 1.5f, -3});  // south of A, in no cell
    const Vec3 beside(1.8f, 1.5f, 5), shut(3.5f, 1.5f, 6);
    w.mesh("Beside", "cube", beside, w.wood, Vec3(0.5f));
    w.mesh("Shut", "cube", shut, w.wood, Vec3(0.5f));
    w.build();
    EXPECT_TRUE(w.drawn(beside));
    EXPECT_TRUE(w.drawn(shut));
    EXPECT_EQ(render::detail::countPlan(w.plan).cells, 0);
}

TEST(CellView, AnOpeningSwitchedOffShowsNothingBeyondIt) {
    Rooms w;
    w.camera({0, 1.5f, 1});
    const Vec3 inB(0, 1, 6), inC(0, 1, 10);
    w.mesh("InB", "cube", inB, w.wood, Vec3(0.5f));
    w.mesh("InC", "cube", inC, w.wood, Vec3(0.5f));
    w.scene->find("BC")->setActive(false);
    w.build();
    EXPECT_TRUE(w.drawn(inB));
    EXPECT_FALSE(w.drawn(inC));
}

TEST(CellView, StandingAtAnOpeningSeesTheWholeRoomBeyond) {
    Rooms w;
    // 5 cm short of the doorway's box, looking east along the wall: the doorway's near corners
    // are behind the camera, so its outline on the screen is unknown and the next room is seen whole.
    w.camera({0, 1.5f, 3.85f}, {0, 90, 0});
    const Vec3 inB(1.8f, 1.5f, 5);
    w.mesh("InB", "cube", inB, w.wood, Vec3(0.5f));
    w.build();
    EXPECT_TRUE(w.drawn(inB));
}

TEST(CellView, LightsAndShadowCastersComeFromTheRoomsInSight) {
    Rooms w;
    w.camera({0, 1.5f, 1});
    auto lamp = [&](const char* name, Vec3 pos, Vec3 lo, Vec3 hi) {
        auto& o = w.scene->create(name);
        o.transform().setPosition(pos);
        auto& l = o.addComponent<Light>();
        l.range = 2;
        l.limitToBox = true;
        l.boxMin = lo;
        l.boxMax = hi;
    };
    lamp("LampB", {0, 2.5f, 6}, {-2, 0, 4}, {2, 3, 8});
    lamp("LampD", {4, 2.5f, 6}, {2, 0, 4}, {6, 3, 8});
    auto& sunObj = w.scene->create("Sun");
    sunObj.transform().setRotation(eulerDegrees({60, 0, 0}));
    auto& sun = sunObj.addComponent<Light>();
    sun.lightType = LightType::Directional;
    sun.shadows = true;
    // B is seen (through the doorway), D is not: a caster anywhere in B may shade what is seen.
    const Vec3 casterB(1.8f, 1.5f, 5), casterD(3.5f, 1.5f, 6);
    w.mesh("CasterB", "cube", casterB, w.wood, Vec3(0.5f));
    w.mesh("CasterD", "cube", casterD, w.wood, Vec3(0.5f));
    w.build();
    std::vector<Vec3> lights;
    for (const auto& l : w.plan.lights)
        if (l.type == int(LightType::Point)) lights.push_back(l.position);
    EXPECT_EQ(lights, (std::vector<Vec3>{{0, 2.5f, 6}}));
    ASSERT_GE(w.plan.shadowLight, 0);
    EXPECT_TRUE(w.planned(w.plan.shadowCasters, casterB));
    EXPECT_FALSE(w.planned(w.plan.shadowCasters, casterD));
}

}  // namespace
