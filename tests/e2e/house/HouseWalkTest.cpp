// The whole house as a player and the enemies meet it: the real scene file with every module
// installed. A walk through every doorway in both directions ends in the room beyond it; every
// hiding place covers a crouched player; every named point lies on the shipped navigation mesh
// and can be reached from the player's start, the locked rooms only once their doors open.
#include "Modules.h"

#include "Scripts/FirstPersonController.h"
#include "Scripts/Footsteps.h"
#include "Scripts/OpenCloseDoors.h"

#include <ash/anim/AnimationPlayer.h>
#include <ash/audio/AudioSource.h>
#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/nav/NavDoor.h>
#include <ash/nav/NavMesh.h>
#include <ash/nav/NavPath.h>
#include <ash/physics/CharacterMover.h>
#include <ash/physics/Collider.h>
#include <ash/render/MeshDrawer.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace ashgrove;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The house loaded once per test; helpers to find rooms and move the player.
class HouseWorld {
public:
    HouseWorld() {
        ash::log::setEcho(false);
        installModules(rt);
        ok = rt.loadSceneNow("Scene");
        if (!ok) return;
        player = rt.scene().find("Player");
        fps = player ? player->getComponent<FirstPersonController>() : nullptr;
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(kDt);
    }
    // The room whose floor is under `p` (a room is House/<Room> with Floor* children).
    std::string roomAt(ash::Vec3 p) {
        auto* house = rt.scene().find("House");
        if (!house) return "";
        for (auto* room : house->children()) {
            for (auto* part : room->children()) {
                if (part->name().rfind("Floor", 0) != 0) continue;
                const ash::Vec3 c = part->transform().position(), s = part->transform().localScale();
                const float top = c.y + s.y / 2;
                if (std::abs(p.x - c.x) <= s.x / 2 && std::abs(p.z - c.z) <= s.z / 2 && p.y > top - 0.4f &&
                    p.y < top + 2.4f)
                    return room->name();
            }
        }
        return "";
    }
    void place(ash::Vec3 at, float yawDegrees) {
        player->transform().setPositionAndRotation(at, ash::angleAxisDegrees(yawDegrees, ash::vec::up));
        frames(2);
    }
    bool holdUntil(ash::Key k, const std::function<bool()>& done, int maxFrames) {
        rt.input().keyEvent(k, true);
        bool reached = false;
        for (int i = 0; i < maxFrames && !(reached = done()); ++i) frames(1);
        rt.input().keyEvent(k, false);
        frames(1);
        return reached;
    }
    ash::Vec3 pos() const { return player->transform().position(); }

    ash::log::Capture log;
    ash::Runtime rt;
    bool ok = false;
    ash::SceneObject* player = nullptr;
    FirstPersonController* fps = nullptr;
};

// The doors of the scene file, read once for the table of walks.
struct Walk {
    std::string door;
    bool reverse;
};
std::vector<Walk> walks() {
    std::vector<Walk> out;
    std::ifstream in(ASHGROVE_SOURCE_DIR "/assets/scenes/Scene.json");
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) return out;
    for (const auto& o : j["objects"])
        if (o["name"] == "Doors")
            for (const auto& d : o["children"])
                if (d["name"] != "ExitDoor")
                    for (bool r : {false, true}) out.push_back({d["name"].get<std::string>(), r});
    return out;
}

// Opens a door of Doors/ with its own clip, as the door component does (the clip lasts 1 s), and
// gives its leaf (and frame); nullptr, with the reason, when the door or its clip is missing.
ash::SceneObject* openDoor(HouseWorld& w, const std::string& name, ash::SceneObject*& frame) {
    frame = w.rt.scene().find("Doors")->findChild(name);
    ash::SceneObject* leaf = frame ? frame->findChild("Door") : nullptr;
    auto* anim = leaf ? leaf->getComponent<ash::anim::AnimationPlayer>() : nullptr;
    if (!anim || !anim->play("DoorOpen")) {
        ADD_FAILURE() << name << ": no door leaf with a \"DoorOpen\" clip";
        return nullptr;
    }
    w.frames(62);
    return leaf;
}

class DoorwayWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(DoorwayWalk, EndsInTheRoomBeyond) {
    HouseWorld w;
    ASSERT_TRUE(w.ok);
    ash::SceneObject* frame = nullptr;
    ash::SceneObject* door = openDoor(w, GetParam().door, frame);
    ASSERT_NE(door, nullptr);
    // The doorway's centre and its normal, from the frame at the hinge (local +x along the leaf).
    const ash::Vec3 along = frame->transform().rotation() * ash::Vec3(1, 0, 0);
    const ash::Vec3 normal = frame->transform().rotation() * ash::Vec3(0, 0, 1);
    const ash::Vec3 centre = frame->transform().position() + along * 0.5f;
    const float side = GetParam().reverse ? -1.0f : 1.0f;
    const ash::Vec3 from = centre - normal * (0.9f * side), to = centre + normal * (0.9f * side);
    const std::string fromRoom = w.roomAt(from + ash::Vec3(0, 0.1f, 0));
    const std::string toRoom = w.roomAt(to + ash::Vec3(0, 0.1f, 0));
    ASSERT_NE(fromRoom, "");
    ASSERT_NE(toRoom, "");
    ASSERT_NE(fromRoom, toRoom);

    const ash::Vec3 dir = normal * side;
    w.place(from, glm::degrees(std::atan2(dir.x, dir.z)));
    EXPECT_EQ(w.roomAt(w.pos()), fromRoom);
    EXPECT_TRUE(w.holdUntil(ash::Key::W, [&] { return glm::dot(w.pos() - centre, dir) > 0.8f; }, 150))
        << "stopped at " << w.pos().x << ", " << w.pos().z << " going from " << fromRoom << " to " << toRoom;
    EXPECT_EQ(w.roomAt(w.pos()), toRoom);
    EXPECT_EQ(w.log.count(ash::log::Level::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(House, DoorwayWalk, ::testing::ValuesIn(walks()),
                         [](const ::testing::TestParamInfo<Walk>& i) {
                             return i.param.door + (i.param.reverse ? "_Back" : "_Forth");
                         });

// An open leaf stands a door's width into the room, where the navigation mesh knows nothing of
// it: a player walking along the wall towards the doorway goes round its free end, so furniture
// must leave that way open.
class OpenLeaf : public ::testing::TestWithParam<Walk> {};

TEST_P(OpenLeaf, LeavesAWayRoundItsFreeEnd) {
    HouseWorld w;
    ASSERT_TRUE(w.ok);
    ash::SceneObject* frame = nullptr;
    ash::SceneObject* door = openDoor(w, GetParam().door, frame);
    ASSERT_NE(door, nullptr);
    const ash::Vec3 hinge = frame->transform().position();
    const ash::Vec3 along = frame->transform().rotation() * ash::Vec3(1, 0, 0);  // hinge to doorway
    ash::Vec3 out = door->transform().rotation() * ash::Vec3(1, 0, 0);           // the open leaf
    out.y = 0;
    out = glm::normalize(out);
    ASSERT_GT(glm::length(glm::cross(out, along)), 0.9f) << "the leaf did not swing open";
    // Beside the free end, on the side away from the doorway, facing along the wall.
    const ash::Vec3 tipSide = hinge + out * 1.45f;
    const std::string room = w.roomAt(tipSide + ash::Vec3(0, 0.1f, 0));
    const ash::Vec3 from = tipSide - along * 0.9f;
    // A leaf that opens against a side wall, or a corner just beyond the hinge: nothing to go round.
    if (room.empty() || w.roomAt(from + ash::Vec3(0, 0.1f, 0)) != room) return;
    w.place(from, glm::degrees(std::atan2(along.x, along.z)));
    EXPECT_TRUE(w.holdUntil(ash::Key::W, [&] { return glm::dot(w.pos() - hinge, along) > 0.45f; }, 150))
        << "stopped at " << w.pos().x << ", " << w.pos().z << " in " << room;
}

INSTANTIATE_TEST_SUITE_P(House, OpenLeaf, ::testing::ValuesIn([] {
                             std::vector<Walk> one;
                             for (const Walk& wk : walks())
                                 if (!wk.reverse) one.push_back(wk);
                             return one;
                         }()),
                         [](const ::testing::TestParamInfo<Walk>& i) { return i.param.door; });

// Each hiding place: a crouched player walks in from the open side and is under cover there.
struct Hide {
    const char* path;      // the furniture under House/
    ash::Vec3 approach;    // direction to walk in (world)
};
class HidingPlace : public ::testing::TestWithParam<Hide> {};

TEST_P(HidingPlace, CoversACrouchedPlayer) {
    HouseWorld w;
    ASSERT_TRUE(w.ok);
    auto* piece = w.rt.scene().find("House")->findChild(GetParam().path);
    ASSERT_NE(piece, nullptr) << GetParam().path;
    const ash::Vec3 centre = piece->transform().position();
    const ash::Vec3 dir = GetParam().approach;
    w.place(centre - dir * 1.6f, glm::degrees(std::atan2(dir.x, dir.z)));
    ASSERT_FALSE(w.fps->PlayerInHole);
    w.rt.input().keyEvent(ash::Key::C, true);
    w.frames(1);
    w.rt.input().keyEvent(ash::Key::C, false);
    w.frames(20);
    ASSERT_TRUE(w.fps->isCrouching);
    EXPECT_TRUE(w.holdUntil(ash::Key::W, [&] { return w.fps->PlayerInHole; }, 200))
        << "never under cover, at " << w.pos().x << ", " << w.pos().z;
    w.frames(10);
    EXPECT_TRUE(w.fps->PlayerInHole);
}

INSTANTIATE_TEST_SUITE_P(House, HidingPlace,
                         ::testing::Values(Hide{"Nursery/LoftBed", {0, 0, -1}}, Hide{"ChildRoom/BunkBed", {0, 0, 1}},
                                           Hide{"GuestBedroom/HighBed", {0, 0, 1}},
                                           Hide{"Linen/Cupboard", {0, 0, 1}}),
                         [](const ::testing::TestParamInfo<Hide>& i) {
                             std::string n = i.param.path;
                             return n.substr(n.find('/') + 1);
                         });

// The named middles of the hiding places (Points/HidingPlaces, what the bot hides at) are under cover.
TEST(HidingPlaces, EachMarkerCoversACrouchedPlayer) {
    HouseWorld w;
    ASSERT_TRUE(w.ok);
    auto* group = w.rt.scene().find("Points")->findChild("HidingPlaces");
    ASSERT_NE(group, nullptr);
    ASSERT_FALSE(group->children().empty());
    w.rt.input().keyEvent(ash::Key::C, true);
    w.frames(1);
    w.rt.input().keyEvent(ash::Key::C, false);
    w.frames(20);
    ASSERT_TRUE(w.fps->isCrouching);
    for (auto* marker : group->children()) {
        w.place(marker->transform().position(), 0);
        w.frames(2);
        EXPECT_TRUE(w.fps->PlayerInHole) << marker->name() << " is not under cover";
    }
}

// The player's steps follow the head-bob and sound like the floor under the feet.
struct Floor {
    const char* name;
    ash::Vec3 at;         // feet, world
    const char* surface;  // what Footsteps hears
};
class Footfall : public ::testing::TestWithParam<Floor> {};

TEST_P(Footfall, WalkingPlaysTheFloorsStepSounds) {
    HouseWorld w;
    ASSERT_TRUE(w.ok);
    auto* pivot = w.rt.scene().find("Player")->findChild("Head/CameraPivot");
    ASSERT_NE(pivot, nullptr);
    auto* steps = pivot->getComponent<Footsteps>();
    auto* source = pivot->getComponent<ash::audio::AudioSource>();
    ASSERT_NE(steps, nullptr);
    ASSERT_NE(source, nullptr);
    w.place(GetParam().at, 0);
    EXPECT_EQ(steps->surface(), GetParam().surface);
    EXPECT_FALSE(source->isPlaying()) << "a step sounded while standing still";
    // Walk north for a second: the head bobs, and each dip is a footfall of that floor.
    w.rt.input().keyEvent(ash::Key::W, true);
    bool stepped = false;
    for (int i = 0; i < 60 && !stepped; ++i) {
        w.frames(1);
        stepped = source->isPlaying();
    }
    w.rt.input().keyEvent(ash::Key::W, false);
    ASSERT_TRUE(stepped) << "no footstep in a second of walking";
    ASSERT_TRUE(source->clip());
    EXPECT_NE(source->clip()->path.find(std::string("step-") + (std::string(GetParam().surface) == "tile" ? "tile"
                                                                 : GetParam().surface)),
              std::string::npos)
        << source->clip()->path;
}

INSTANTIATE_TEST_SUITE_P(House, Footfall,
                         ::testing::Values(Floor{"HallBoards", {-0.6f, 0, -6}, "wood"},
                                           Floor{"LivingCarpet", {-6.5f, 0, -6.5f}, "carpet"},
                                           Floor{"KitchenTiles", {-6, 0, 3}, "tile"},
                                           Floor{"CellarConcrete", {-12, -3.1f, 4}, "tile"}),
                         [](const ::testing::TestParamInfo<Floor>& i) { return std::string(i.param.name); });

TEST(HouseNav, TheShippedMeshMatchesTheSceneAndLoadsWithoutBaking) {
    HouseWorld w;
    ASSERT_TRUE(w.ok);
    auto& nav = w.rt.scene().service<ash::NavMesh>();
    ASSERT_TRUE(nav.ensureBaked());
    bool loaded = false;
    for (auto& e : w.log.entries()) loaded = loaded || e.text.find("loaded from nav/Scene.nav") != std::string::npos;
    EXPECT_TRUE(loaded) << "nav/Scene.nav does not match the scene: run build/tests/e2e/house/house_navbake";
    EXPECT_GT(nav.polygonCount(), 100);
}

// The player's step climbs one stair, not the side of the second: a path onto a flight from
// beside it must go round to the bottom step.
TEST(HouseNav, APathOntoAFlightStartsAtItsBottomStep) {
    HouseWorld w;
    ASSERT_TRUE(w.ok);
    auto& nav = w.rt.scene().service<ash::NavMesh>();
    ASSERT_TRUE(nav.ensureBaked());
    struct Flight {
        const char* name;
        int axis;           // 0: climbs along x, 2: along z
        float bottom, dir;  // the bottom step's edge on that axis; +1 or -1, the way up
        float side0, side1; // its sides on the other axis
        float floor;
        ash::Vec3 beside, top;
    };
    const Flight flights[] = {
        {"MainStairs", 2, -2.0f, 1, 0.4f, 1.5f, 0, {0.0f, 0, 0.0f}, {0.0f, 3.1f, 4.0f}},
        {"BackStairs", 0, -8.3f, -1, 0.65f, 1.85f, 0, {-10.5f, 0, 0.2f}, {-10.5f, 3.1f, -1.0f}},
        {"CellarStairs", 0, -8.5f, 1, 6.65f, 7.85f, -3.1f, {-6.0f, -3.1f, 6.1f}, {-3.0f, 0, 6.0f}},
    };
    for (const Flight& f : flights) {
        SCOPED_TRACE(f.name);
        ash::NavPath path;
        ASSERT_TRUE(nav.computePath(f.beside, f.top, path));
        ASSERT_EQ(path.status, ash::NavPath::Status::Complete);
        const int across = 2 - f.axis;
        for (std::size_t i = 1; i < path.corners.size(); ++i) {
            const ash::Vec3 a = path.corners[i - 1], b = path.corners[i];
            if (std::abs(a.y - f.floor) > 0.15f) continue;  // legs that leave the floor
            // Where the leg first comes over the flight, it must be at the bottom step.
            for (int k = 0; k <= 40; ++k) {
                const ash::Vec3 p = glm::mix(a, b, float(k) / 40);
                const float along = (p[f.axis] - f.bottom) * f.dir;
                if (along < 0 || p[across] < f.side0 || p[across] > f.side1) continue;
                EXPECT_LT(along, 0.1f) << "onto the flight from its side, " << a.x << ", " << a.z << " to " << b.x
                                       << ", " << b.y << ", " << b.z;
                break;
            }
        }
    }
}

// Every named point lies on the mesh and is reachable from the start; points in locked rooms
// only once the doors are unlocked, and never before.
TEST(HouseNav, EveryPointIsOnTheMeshAndReachableFromTheStart) {
    HouseWorld w;
    ASSERT_TRUE(w.ok);
    auto& nav = w.rt.scene().service<ash::NavMesh>();
    ASSERT_TRUE(nav.ensureBaked());
    const ash::Vec3 start = w.pos();
    struct Point {
        std::string path;
        ash::Vec3 at;
        bool locked;
    };
    std::vector<Point> points;
    std::function<void(ash::SceneObject*)> collect = [&](ash::SceneObject* o) {
        auto kids = o->children();
        if (kids.empty() || o->name().rfind("PowerPoint", 0) == 0) {
            points.push_back({o->path(), o->transform().position(), o->tag() == "locked"});
            return;
        }
        for (auto* k : kids) collect(k);
    };
    auto* root = w.rt.scene().find("Points");
    ASSERT_NE(root, nullptr);
    for (const char* group : {"ItemSpawns", "Patrol", "Respawn", "TrapSpots"}) collect(root->findChild(group));
    ASSERT_GT(points.size(), 150u);

    auto reach = [&](const Point& p) {
        ash::NavPath path;
        return nav.computePath(start, p.at, path) && path.status == ash::NavPath::Status::Complete &&
               glm::distance(path.corners.back(), p.at) < 0.5f;
    };
    int locked = 0;
    for (auto& p : points) {
        auto near = nav.nearestPoint(p.at);
        ASSERT_TRUE(near.has_value()) << p.path << " is off the mesh";
        EXPECT_LT(glm::distance(ash::Vec2(near->x, near->z), ash::Vec2(p.at.x, p.at.z)), 0.3f) << p.path;
        EXPECT_LT(std::abs(near->y - p.at.y), 0.35f) << p.path;
        if (p.locked) {
            ++locked;
            EXPECT_FALSE(reach(p)) << p.path << " is reachable while its room's door is locked";
        } else {
            EXPECT_TRUE(reach(p)) << p.path << " cannot be reached from the start";
        }
    }
    EXPECT_GT(locked, 0);
    // Unlock every door the way a key does: the navigation doors follow their door components.
    for (auto* c : w.rt.scene().allComponents(ash::typeOf<OpenCloseDoors>())) static_cast<OpenCloseDoors*>(c)->isLocked = false;
    for (auto* c : w.rt.scene().allComponents(ash::typeOf<ash::NavDoor>())) {
        auto* d = static_cast<ash::NavDoor*>(c);
        if (!d->source) d->isLocked = false;
    }
    for (auto& p : points) {
        if (p.locked) {
            EXPECT_TRUE(reach(p)) << p.path << " cannot be reached with every door unlocked";
        }
    }
}

// The pieces the layout gives as boxes and a sphere and a model draws: each model fills the place
// its primitive had (a model fitted across a runner, sunk into the floor or left at the ball's
// scale would show here), the runners and windows stay walk-over, and the ball stays a movable
// object. Offsets are from each object's place, sizes along the world's axes.
TEST(HouseModels, EachDrawnPieceFillsThePlaceOfTheBoxesItReplaced) {
    HouseWorld w;
    ASSERT_TRUE(w.ok);
    struct Piece {
        std::string path;
        ash::Vec3 offset, size;
        bool walkOver;
    };
    const std::vector<Piece> pieces = {
        {"Hall/Runner", {0, 0, 0}, {0.9f, 0.01f, 12}, true},
        {"Landing/Runner", {0, 0, 0}, {0.9f, 0.01f, 5}, true},
        {"Nursery/Ball", {0, 0, 0}, {0.24f, 0.24f, 0.24f}, false},
        // Pane, frame and sill: 1.15 m wide, from 0.63 below the middle to 0.6 above, 1 cm behind
        // the pane to 9 cm in front; the conservatory's faces west.
        {"Nursery/Window", {0, -0.015f, 0.04f}, {1.15f, 1.23f, 0.1f}, true},
        {"Conservatory/WindowEast", {-0.04f, -0.015f, 0}, {0.1f, 1.23f, 1.15f}, true},
    };
    for (const auto& p : pieces) {
        SCOPED_TRACE(p.path);
        auto* o = w.rt.scene().find("House")->findChild(p.path);
        ASSERT_NE(o, nullptr);
        ash::render::Bounds drawn;
        bool any = false;
        std::vector<ash::Collider*> solid;
        std::function<void(ash::SceneObject*)> visit = [&](ash::SceneObject* x) {
            if (auto* d = x->getComponent<ash::render::MeshDrawer>(); d && d->mesh()) {
                const auto b = d->worldBounds();
                if (!any) drawn = b;
                drawn.encapsulate(b.min);
                drawn.encapsulate(b.max);
                any = true;
            }
            for (auto* c : x->getComponents<ash::Collider>())
                if (!c->isTrigger) solid.push_back(c);
            for (auto* k : x->children()) visit(k);
        };
        visit(o);
        ASSERT_TRUE(any) << "nothing drawn";
        const ash::Vec3 centre = o->transform().position() + p.offset;
        for (int i = 0; i < 3; ++i) {
            const float tolerance = 0.005f + 0.01f * p.size[i];
            EXPECT_NEAR(drawn.center()[i], centre[i], tolerance) << "axis " << i;
            EXPECT_NEAR(drawn.size()[i], p.size[i], tolerance) << "axis " << i;
        }
        if (p.walkOver) EXPECT_TRUE(solid.empty()) << solid.front()->object().path() << " has a solid collider";
        else EXPECT_FALSE(o->isStatic()) << "the ball is flagged static";
    }
}

}  // namespace
