// Navigation: bake from static colliders, paths with corners, agents (arrival, stopping
// distance, remaining distance, velocity, warp, the same destination every frame), doors.
#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/nav/Nav.h>
#include <ash/physics/Physics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "HouseLevel.h"

namespace ash::test {
namespace {

// A door component as the game might have one: the NavDoor reads its flags by name.
class TestDoor : public Behaviour {
    ASH_COMPONENT(TestDoor, Behaviour)
public:
    bool isLocked = false;
    bool isClosed = true;
};
void TestDoor::describe(TypeBuilder<TestDoor>& t) { t.field("isLocked", &TestDoor::isLocked).field("isClosed", &TestDoor::isClosed); }

class NavTest : public ::testing::Test {
protected:
    NavTest() {
        log::setEcho(false);
        physics::install(rt);
        nav::install(rt);
        Registry::global().add<TestDoor>();
        rt.setScene(std::make_unique<Scene>(rt, "t"));
    }
    Scene& scene() { return rt.scene(); }
    NavMesh& nav() { return scene().service<NavMesh>(); }

    SceneObject& box(Vec3 lo, Vec3 hi, bool isStatic = true) {
        SceneObject& o = scene().create("Box");
        o.setStatic(isStatic);
        o.transform().setPosition((lo + hi) * 0.5f);
        o.addComponent<BoxShape>().size = hi - lo;
        return o;
    }
    // Two rooms, x < 0 and x > 0, joined by a 0.9 m doorway at z = 0 and a 1 m gap at the far
    // end (z 4..5): through the door it is 10 m from (-5,0,0) to (5,0,0), round about 13.4 m.
    NavDoor& twoRooms() {
        box({-10, -0.5f, -5}, {10, 0, 5});
        box({-0.1f, 0, -5}, {0.1f, 3, -0.45f});
        box({-0.1f, 0, 0.45f}, {0.1f, 3, 4});
        box({-0.1f, 2.1f, -0.45f}, {0.1f, 3, 0.45f});
        SceneObject& d = scene().create("Door");
        auto& door = d.addComponent<NavDoor>();
        door.size = {0.6f, 2.2f, 1.0f};
        return door;
    }
    NavAgent& agent(Vec3 at, float speed = 3.5f) {
        SceneObject& o = scene().create("Agent");
        o.transform().setPosition(at);
        auto& a = o.addComponent<NavAgent>();
        a.speed = speed;
        a.acceleration = 20;
        return a;
    }
    void frames(int n, float dt = 1 / 60.0f) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
    static bool passesNear(const NavPath& p, Vec3 q, float d) {
        for (const Vec3& c : p.corners)
            if (glm::length(Vec3(c.x - q.x, 0, c.z - q.z)) <= d) return true;
        return false;
    }

    Runtime rt;
};

TEST_F(NavTest, BakesStaticCollidersOnlyAndPathsGoThroughTheDoorway) {
    NavDoor& door = twoRooms();
    box({-5.5f, 0, 1}, {-4.5f, 1, 2}, false);  // not static: not baked
    ASSERT_TRUE(nav().bake());
    EXPECT_GT(nav().polygonCount(), 0);
    EXPECT_GT(door.polygonCount(), 0);
    NavPath p;
    ASSERT_TRUE(nav().computePath({-5, 0, 0}, {5, 0, 0}, p));
    EXPECT_EQ(p.status, NavPath::Status::Complete);
    EXPECT_NEAR(p.length(), 10, 0.3f);
    EXPECT_NEAR(p.corners.front().x, -5, 0.05f);
    EXPECT_NEAR(p.corners.back().x, 5, 0.05f);
    EXPECT_TRUE(passesNear(p, {0, 0, 0}, 0.5f));  // a corner where it crosses the door
    ASSERT_TRUE(nav().computePath({-5, 0, 1.5f}, {-5, 0, 3}, p));
    EXPECT_NEAR(p.length(), 1.5f, 0.1f);  // straight through the non-static box
    EXPECT_FALSE(nav().computePath({-5, 0, 0}, {50, 0, 0}, p));  // off the mesh
    EXPECT_FALSE(p.valid());
}

// A cell size far too small for the level is refused with a message before Recast allocates.
TEST_F(NavTest, ABakeGridBeyondTheLimitIsRefused) {
    box({-50, -0.5f, -50}, {50, 0, 50});
    scene().create("Settings").addComponent<NavMeshSettings>().cellSize = 0.01f;  // 10,000 x 10,000 cells
    log::Capture cap;
    EXPECT_FALSE(nav().bake());
    EXPECT_EQ(nav().polygonCount(), 0);
    ASSERT_EQ(cap.count(log::Level::Error), 1);
    EXPECT_NE(cap.entries()[0].text.find("cells is more than 4194304 (use a larger cell size)"), std::string::npos)
        << cap.entries()[0].text;
}

TEST_F(NavTest, PathCornersGoRoundAnObstacle) {
    box({-10, -0.5f, -5}, {10, 0, 5});
    box({-1, 0, -2}, {1, 2, 2});
    ASSERT_TRUE(nav().bake());
    NavPath p;
    ASSERT_TRUE(nav().computePath({-5, 0, 0}, {5, 0, 0}, p));
    ASSERT_GE(p.corners.size(), 3u);
    for (std::size_t i = 1; i + 1 < p.corners.size(); ++i) {
        const Vec3 c = p.corners[i];
        EXPECT_GE(std::abs(c.z), 2 + 0.3f - 0.05f) << i;  // kept a radius off the box
    }
    EXPECT_GT(p.length(), 10.5f);
}

TEST_F(NavTest, LockedDoorSendsPathsRoundAndTheSettingsAreUsed) {
    NavDoor& door = twoRooms();
    ASSERT_TRUE(nav().bake());
    door.isLocked = true;
    NavPath p;
    ASSERT_TRUE(nav().computePath({-5, 0, 0}, {5, 0, 0}, p));
    EXPECT_EQ(p.status, NavPath::Status::Complete);
    EXPECT_GT(p.length(), 13);
    EXPECT_FALSE(passesNear(p, {0, 0, 0}, 1));
    door.isLocked = false;
    ASSERT_TRUE(nav().computePath({-5, 0, 0}, {5, 0, 0}, p));
    EXPECT_NEAR(p.length(), 10, 0.3f);

    // Agents too wide for the doorway and the gap: the scene's settings part the rooms.
    scene().create("Settings").addComponent<NavMeshSettings>().agentRadius = 0.55f;
    ASSERT_TRUE(nav().bake());
    EXPECT_NEAR(nav().settings().agentRadius, 0.55f, 1e-6f);
    ASSERT_TRUE(nav().computePath({-5, 0, 0}, {5, 0, 0}, p));
    EXPECT_EQ(p.status, NavPath::Status::Partial);
    EXPECT_LT(p.corners.back().x, 0);
}

TEST_F(NavTest, AgentReachesItsDestinationAndStopsWithinStoppingDistance) {
    struct Case {
        float stopping;
    } cases[] = {{0}, {1.0f}, {2.5f}};
    for (const Case& c : cases) {
        rt.setScene(std::make_unique<Scene>(rt, "t"));
        twoRooms().isClosed = false;
        NavAgent& a = agent({-5, 0, -3});
        a.stoppingDistance = c.stopping;
        const Vec3 goal(5, 0, -3);
        ASSERT_TRUE(a.setDestination(goal));
        EXPECT_TRUE(a.pathPending());
        EXPECT_GT(a.remainingDistance(), 9);  // straight guess while searching, never 0
        frames(2);
        EXPECT_FALSE(a.pathPending());
        EXPECT_NEAR(a.remainingDistance(), 2 * std::sqrt(34.0f), 0.3f);  // along the path through the door
        // Walking: full speed along the path, remaining distance falling as it goes.
        frames(40);
        EXPECT_NEAR(glm::length(a.velocity()), 3.5f, 0.2f);
        const float r0 = a.remainingDistance();
        frames(10);
        EXPECT_NEAR(r0 - a.remainingDistance(), 3.5f * 10 / 60, 0.1f);
        frames(240);
        const float left = glm::length(a.transform().position() - goal);
        EXPECT_LE(left, c.stopping + 0.1f) << c.stopping;
        EXPECT_GE(left, c.stopping - 0.3f) << c.stopping;
        EXPECT_LE(a.remainingDistance(), c.stopping + 0.1f);
        EXPECT_LT(glm::length(a.velocity()), 0.05f);
        EXPECT_NEAR(a.transform().position().y, 0, 0.1f);
        // It faces the way it walked (+X, after the door).
        EXPECT_GT(a.transform().forward().x, 0.7f) << c.stopping;
    }
}

TEST_F(NavTest, SameDestinationEveryFrameStillArrivesTheLongWayRound) {
    NavDoor& door = twoRooms();
    door.isLocked = true;
    NavAgent& a = agent({-5, 0, 0}, 5);
    for (int i = 0; i < 600 && glm::length(a.transform().position() - Vec3(5, 0, 0)) > 0.2f; ++i) {
        // A target that wobbles a little, as a player's position does.
        a.setDestination({5, 0, 0.05f * float(i % 3)});
        rt.frame(1 / 60.0f);
    }
    EXPECT_LT(glm::length(a.transform().position() - Vec3(5, 0, 0)), 0.3f);
    EXPECT_FALSE(a.pathPending());
}

TEST_F(NavTest, WarpMovesAtOnceAndRefusesPointsOffTheMesh) {
    twoRooms();
    NavAgent& a = agent({-5, 0, 0});
    a.setDestination({-5, 0, 3});
    frames(5);
    ASSERT_TRUE(a.warp({5, 0, 2}));
    EXPECT_NEAR(a.transform().position().x, 5, 0.05f);
    EXPECT_NEAR(a.transform().position().z, 2, 0.05f);
    EXPECT_FALSE(a.hasPath());
    frames(10);
    EXPECT_NEAR(a.transform().position().x, 5, 0.05f);  // stays: the path went with the warp
    EXPECT_FALSE(a.warp({60, 0, 60}));
    EXPECT_NEAR(a.transform().position().x, 5, 0.05f);
    // Moving the object by code counts as a warp.
    a.transform().setPosition({-6, 0, -2});
    frames(2);
    EXPECT_NEAR(a.transform().position().x, -6, 0.05f);
}

TEST_F(NavTest, StopHoldsTheAgentAndResumeGoesOn) {
    twoRooms();
    NavAgent& a = agent({-5, 0, -3});
    a.setDestination({-5, 0, 3});
    frames(30);
    a.stop();
    frames(2);
    const Vec3 held = a.transform().position();
    frames(30);
    EXPECT_LT(glm::length(a.transform().position() - held), 1e-3f);
    EXPECT_EQ(a.velocity(), Vec3(0));
    a.resume();
    frames(120);
    EXPECT_LT(glm::length(a.transform().position() - Vec3(-5, 0, 3)), 0.2f);
}

TEST_F(NavTest, AgentWaitsAtAClosedDoorAndWalksOnWhenItOpens) {
    NavDoor& door = twoRooms();  // closed, not locked
    NavAgent& a = agent({-5, 0, 0});
    a.setDestination({5, 0, 0});
    frames(180);
    const Vec3 p = a.transform().position();
    EXPECT_TRUE(a.isWaitingAtDoor());
    EXPECT_LT(p.x, -0.3f);   // never in the doorway
    EXPECT_GT(p.x, -1.5f);   // but right before it
    EXPECT_EQ(a.velocity(), Vec3(0));
    NavPath path;
    ASSERT_TRUE(a.computePath({5, 0, 0}, path));
    EXPECT_TRUE(passesNear(path, {0, 0, 0}, 2));  // the enemies' "path near the door" test
    door.isClosed = false;
    frames(240);
    EXPECT_FALSE(a.isWaitingAtDoor());
    EXPECT_LT(glm::length(a.transform().position() - Vec3(5, 0, 0)), 0.2f);
}

TEST_F(NavTest, AnAgentHeldBeforeAClosedDoorTurnsToFaceIt) {
    twoRooms();
    // Up along the dividing wall, so it comes to the door from the side, walking north.
    NavAgent& a = agent({-0.8f, 0, -4});
    a.angularSpeed = 360;
    a.setDestination({5, 0, 0});
    frames(240);
    ASSERT_TRUE(a.isWaitingAtDoor());
    const Vec3 p = a.transform().position();
    const Vec3 toDoor = glm::normalize(Vec3(0 - p.x, 0, 0 - p.z));
    EXPECT_GT(glm::dot(a.transform().forward(), toDoor), 0.95f) << "faces the doorway it waits at";
}

TEST_F(NavTest, TwoAgentsMeetingInADoorwayBothGetThrough) {
    NavDoor& door = twoRooms();
    door.isClosed = false;
    // One each way through the same doorway at the same moment; the far gap is closed off so
    // there is no way round.
    box({-0.1f, 0, 4}, {0.1f, 3, 5});
    frames(1);
    NavAgent& a = agent({-2, 0, 0}, 2);
    NavAgent& b = agent({2, 0, 0}, 2);
    a.radius = b.radius = 0.3f;
    a.setDestination({4, 0, 0});
    b.setDestination({-4, 0, 0});
    frames(60 * 20);
    EXPECT_LT(glm::length(a.transform().position() - Vec3(4, 0, 0)), 0.3f);
    EXPECT_LT(glm::length(b.transform().position() - Vec3(-4, 0, 0)), 0.3f);
}

TEST_F(NavTest, DoorLockedOnTheWayMakesTheAgentGoRound) {
    NavDoor& door = twoRooms();
    door.isClosed = false;
    NavAgent& a = agent({-5, 0, 0});
    a.setDestination({5, 0, 0});
    frames(30);
    door.isLocked = true;
    door.isClosed = true;
    int crossedDoorway = 0;
    for (int i = 0; i < 600; ++i) {
        rt.frame(1 / 60.0f);
        const Vec3 q = a.transform().position();
        if (std::abs(q.x) < 0.2f && std::abs(q.z) < 0.5f) ++crossedDoorway;
    }
    EXPECT_EQ(crossedDoorway, 0);
    EXPECT_LT(glm::length(a.transform().position() - Vec3(5, 0, 0)), 0.3f);
}

// An agent that will not open a kind of door plans round it instead of waiting at it; others
// still go through, and once the door loses the tag it is an ordinary door for everyone.
TEST_F(NavTest, AnAgentAvoidingADoorsTagGoesRoundWhileOthersWaitAndGoThrough) {
    NavDoor& door = twoRooms();  // closed, not locked
    door.object().setTag("doorLocked");
    NavAgent& avoider = agent({-5, 0, -2});
    avoider.avoidDoorTag = "doorLocked";
    NavAgent& other = agent({-5, 0, 2});
    NavPath p;
    ASSERT_TRUE(avoider.computePath({5, 0, 0}, p));
    EXPECT_FALSE(passesNear(p, {0, 0, 0}, 1)) << "planned round the door";
    ASSERT_TRUE(other.computePath({5, 0, 0}, p));
    EXPECT_TRUE(passesNear(p, {0, 0, 0}, 1));
    avoider.setDestination({5, 0, 0});
    other.setDestination({5, 0, 0});
    int avoiderInDoorway = 0;
    for (int i = 0; i < 600; ++i) {
        rt.frame(1 / 60.0f);
        const Vec3 q = avoider.transform().position();
        if (std::abs(q.x) < 0.2f && std::abs(q.z) < 0.5f) ++avoiderInDoorway;
        EXPECT_FALSE(avoider.isWaitingAtDoor());
    }
    EXPECT_EQ(avoiderInDoorway, 0);
    EXPECT_LT(glm::length(avoider.transform().position() - Vec3(5, 0, 0)), 0.3f) << "arrived the long way";
    EXPECT_TRUE(other.isWaitingAtDoor()) << "the other agent waits for the door to open";
    door.object().setTag("Untagged");
    frames(2);
    ASSERT_TRUE(avoider.computePath({-5, 0, 0}, p));
    EXPECT_TRUE(passesNear(p, {0, 0, 0}, 1)) << "the tag is gone: through the doorway again";
}

TEST_F(NavTest, DoorFollowsTheFlagsOfItsSourceComponent) {
    NavDoor& door = twoRooms();
    auto& game = door.object().addComponent<TestDoor>();
    door.source = Ref<Component>(&game);
    game.isLocked = true;
    frames(1);
    EXPECT_TRUE(door.isLocked);
    NavPath p;
    ASSERT_TRUE(nav().computePath({-5, 0, 0}, {5, 0, 0}, p));
    EXPECT_GT(p.length(), 13);
    game.isLocked = false;
    game.isClosed = false;
    frames(1);
    EXPECT_FALSE(door.isLocked);
    EXPECT_FALSE(door.isClosed);
    log::Capture cap;
    door.lockedField = "noSuchFlag";
    door.source = Ref<Component>(&door.object().transform());  // a kind without those fields
    frames(2);
    EXPECT_EQ(cap.count(log::Level::Error), 2);  // once per missing field, not every frame
}

TEST_F(NavTest, MeshBakedWhenAuthoredIsLoadedWhileItMatchesTheScene) {
    const auto dir = std::filesystem::temp_directory_path() / ("ash-nav-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    rt.assets().setRoot(dir.string());
    twoRooms();
    ASSERT_TRUE(nav().bake());
    const int polys = nav().polygonCount();
    const std::string bytes = nav().saveBaked();
    ASSERT_FALSE(bytes.empty());
    std::ofstream(dir / "rooms.nav", std::ios::binary) << bytes;

    struct Case {
        const char* name;
        bool moveAWall;
        bool loads;
    } cases[] = {{"same scene", false, true}, {"a wall moved", true, false}};
    for (const Case& c : cases) {
        rt.setScene(std::make_unique<Scene>(rt, "t"));
        NavDoor& door = twoRooms();
        if (c.moveAWall) scene().find("Box")->transform().translate({0, -0.01f, 0});
        scene().create("Settings").addComponent<NavMeshSettings>().bakedFile = "rooms.nav";
        log::Capture cap;
        ASSERT_TRUE(nav().ensureBaked()) << c.name;
        bool loaded = false;
        for (const auto& e : cap.entries()) loaded = loaded || e.text.find("loaded from rooms.nav") != std::string::npos;
        EXPECT_EQ(loaded, c.loads) << c.name;
        EXPECT_EQ(nav().polygonCount(), polys) << c.name;
        EXPECT_GT(door.polygonCount(), 0) << c.name;  // doors find their polygons in a loaded mesh too
        door.isLocked = true;
        NavPath p;
        ASSERT_TRUE(nav().computePath({-5, 0, 0}, {5, 0, 0}, p));
        EXPECT_GT(p.length(), 13) << c.name;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(NavTest, HouseHasPathsBetweenFloorsOverTheStairs) {
    level::House house = level::buildHouse(scene(), 0);
    EXPECT_GE(house.staticColliders, 280);
    ASSERT_TRUE(nav().bake());
    NavPath p;
    ASSERT_TRUE(nav().computePath(level::House::room(3, 2, 0), level::House::room(3, 2, 1), p));
    EXPECT_EQ(p.status, NavPath::Status::Complete);
    EXPECT_NEAR(p.corners.back().y, level::House::kFloor2, 0.2f);
    bool onStairs = false;
    for (const Vec3& c : p.corners) onStairs = onStairs || (c.x > 0.9f && c.x < 2.3f && c.z > 1 && c.z < 5.6f);
    EXPECT_TRUE(onStairs);
    // Every doorway owns polygons of its own.
    for (SceneObject* d : house.doors) EXPECT_GT(d->getComponent<NavDoor>()->polygonCount(), 0) << d->name();
}

}  // namespace
}  // namespace ash::test
