// The map of the real house: every room's name reads as words and fits its room's box, and the
// "you are here" marker lands in the room the player stands in, on that floor's panel, for every
// room of every floor.
#include "Modules.h"
#include "HouseKit.h"
#include "SceneKit.h"

#include "Scripts/HouseMap.h"
#include "Scripts/OpenCloseDoors.h"

#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/render/Screen.h>
#include <ash/ui/Image.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/Text.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using namespace ashgrove;

namespace {

constexpr float kDt = 1.0f / 60.0f;

bool inside(ash::Vec2 p, const ash::UiRect& r) { return r.contains(p); }

struct Room {
    std::string name, level;
    float x0, x1, z0, z1, y;
};

class MapHouse : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::installCalmHouse(rt);
        ASSERT_TRUE(rt.loadSceneNow("Scene"));
        frames(2);
        mapHand = find("UI/MapHand");
        ASSERT_NE(mapHand, nullptr);
        mapHand->setActive(true);  // as the map shows it; the controller leaves it alone until the map is taken
        map = mapHand->getComponent<HouseMap>();
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(map->Floors.size(), 3u);
        // The rooms as the house has them, from their floor slabs (a room with a stair hole has
        // several), not from the map.
        for (auto& f : map->Floors)
            for (ash::SceneObject* c : f->object().children()) {
                ash::SceneObject* room = find("House/" + c->name());
                if (!room) continue;
                Room r{c->name(), f->object().name(), 1e9f, -1e9f, 1e9f, -1e9f, f->floorHeight};
                for (ash::SceneObject* slab : room->children()) {
                    if (slab->name().rfind("Floor", 0) != 0) continue;
                    const ash::Vec3 p = slab->transform().position(), half = slab->transform().localScale() * 0.5f;
                    r.x0 = std::min(r.x0, p.x - half.x);
                    r.x1 = std::max(r.x1, p.x + half.x);
                    r.z0 = std::min(r.z0, p.z - half.z);
                    r.z1 = std::max(r.z1, p.z + half.z);
                }
                EXPECT_LT(r.x0, r.x1) << r.name << " has no floor";
                rooms.push_back(r);
            }
        ASSERT_GE(rooms.size(), 25u);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(kDt);
    }
    ash::SceneObject* find(const std::string& path) {
        return testkit::objectAt(rt.scene(), path);
    }
    ash::UiRect screen(ash::SceneObject& o) { return o.getComponent<ash::RectLayout>()->screenRect(); }

    ash::Runtime rt;
    ash::SceneObject* mapHand{};
    HouseMap* map{};
    std::vector<Room> rooms;
};

TEST_F(MapHouse, RoomNamesAreWordsThatFitTheirRooms) {
    for (const Room& r : rooms) {
        ash::SceneObject* box = find("UI/MapHand/" + r.level + "/" + r.name);
        ash::SceneObject* label = find("UI/MapHand/" + r.level + "/" + r.name + "Name");
        ASSERT_TRUE(box && label) << r.name;
        ash::Text* t = label->getComponent<ash::Text>();
        ASSERT_NE(t, nullptr);
        for (size_t i = 1; i < t->text.size(); ++i)
            EXPECT_FALSE(std::islower(static_cast<unsigned char>(t->text[i - 1])) &&
                         std::isupper(static_cast<unsigned char>(t->text[i])))
                << "\"" << t->text << "\" is written as one word";
        const ash::TextLayout& l = t->layout();
        ASSERT_FALSE(l.glyphs.empty()) << r.name;
        // The ink of the laid-out name, on screen, inside the room's box.
        const ash::UiPlacement p = ash::placementOf(*label);
        const ash::UiRect ink = p.toCanvas.apply(l.bounds);
        const ash::UiRect roomOnCanvas = ash::placementOf(*box).toCanvas.apply(ash::placementOf(*box).rect);
        EXPECT_GE(ink.min.x, roomOnCanvas.min.x) << t->text;
        EXPECT_LE(ink.max.x, roomOnCanvas.max.x) << t->text;
        EXPECT_GE(ink.min.y, roomOnCanvas.min.y) << t->text;
        EXPECT_LE(ink.max.y, roomOnCanvas.max.y) << t->text;
        EXPECT_GE(t->usedFontSize(), 9.0f) << t->text << " is shrunk past reading";
    }
}

TEST_F(MapHouse, TheMarkerStandsInTheRoomThePlayerStandsIn) {
    ash::SceneObject* player = find("Player");
    ASSERT_NE(player, nullptr);
    player->setActive(false);  // placed by hand: no controller walks it off the spot
    for (const Room& r : rooms) {
        // A quarter in from the room's south-west corner and at its centre: two spots a room.
        for (float f : {0.25f, 0.5f}) {
            const ash::Vec3 at{r.x0 + (r.x1 - r.x0) * f, r.y + 0.02f, r.z0 + (r.z1 - r.z0) * f};
            player->transform().setPosition(at);
            frames(1);
            for (auto& floor : map->Floors) {
                ash::SceneObject* marker = floor->Marker.get();
                ASSERT_NE(marker, nullptr);
                EXPECT_EQ(marker->activeSelf(), floor->object().name() == r.level)
                    << r.name << ": the marker on " << floor->object().name();
            }
            ash::SceneObject* marker = find("UI/MapHand/" + r.level + "/Marker");
            ash::SceneObject* box = find("UI/MapHand/" + r.level + "/" + r.name);
            ASSERT_TRUE(marker && box);
            EXPECT_TRUE(inside(screen(*marker).center(), screen(*box)))
                << "standing in " << r.name << " at " << at.x << ", " << at.z << " the marker is elsewhere";
        }
    }
}

TEST_F(MapHouse, LockedDoorsShowRedUntilTheyAreUnlocked) {
    // Every door that can be locked has its mark.
    size_t doors = 0;
    for (ash::Component* c : rt.scene().allComponents(ash::typeOf<OpenCloseDoors>()))
        if (!c->object().isTemplate()) ++doors;
    ASSERT_EQ(map->Doors.size(), doors);
    ASSERT_EQ(map->DoorMarks.size(), doors);
    frames(1);
    int locked = 0;
    OpenCloseDoors* first = nullptr;
    for (size_t i = 0; i < doors; ++i) {
        ASSERT_TRUE(map->Doors[i] && map->DoorMarks[i]) << i;
        const ash::Color want = map->Doors[i]->isLocked ? map->lockedColor : map->doorColor;
        EXPECT_EQ(map->DoorMarks[i]->color.r, want.r) << map->Doors[i]->object().path();
        if (map->Doors[i]->isLocked) {
            ++locked;
            if (!first) first = map->Doors[i].get();
        }
    }
    ASSERT_GT(locked, 0) << "the house starts with locked doors";
    first->isLocked = false;  // a key spent on it
    frames(1);
    for (size_t i = 0; i < doors; ++i) {
        if (map->Doors[i].get() == first) {
            EXPECT_EQ(map->DoorMarks[i]->color.r, map->doorColor.r) << "an unlocked door still shows red";
        }
    }
}

// On a wide phone (fewer canvas units high) and a 4:3 tablet the map shrinks to stay whole on the
// screen, and the marker still lands in the player's room.
TEST_F(MapHouse, FitsOtherScreensWithTheMarkerRight) {
    ash::SceneObject* player = find("Player");
    ASSERT_NE(player, nullptr);
    player->setActive(false);
    for (const ash::Vec2 size : {ash::Vec2(2340, 1080), ash::Vec2(1024, 768), ash::Vec2(1280, 720)}) {
        ash::render::Screen::setSize(int(size.x), int(size.y));
        frames(1);
        const ash::UiRect r = screen(*mapHand);
        EXPECT_GE(r.min.x, 0) << size.x << "x" << size.y;
        EXPECT_GE(r.min.y, 0) << size.x << "x" << size.y;
        EXPECT_LE(r.max.x, size.x) << size.x << "x" << size.y;
        EXPECT_LE(r.max.y, size.y) << size.x << "x" << size.y;
        for (const Room& room : rooms) {
            player->transform().setPosition({(room.x0 + room.x1) / 2, room.y + 0.02f, (room.z0 + room.z1) / 2});
            frames(1);
            ash::SceneObject* marker = find("UI/MapHand/" + room.level + "/Marker");
            ash::SceneObject* box = find("UI/MapHand/" + room.level + "/" + room.name);
            ASSERT_TRUE(marker && box);
            EXPECT_TRUE(screen(*box).contains(screen(*marker).center())) << room.name << " at " << size.x;
        }
    }
    ash::render::Screen::setSize(1280, 720);
}

TEST(MapArrow, PointsTheWayThePlayerFaces) {
    struct Case {
        float heading;
        const char* arrow;
    };
    for (const Case c : {Case{0, "\u2191"}, Case{44, "\u2197"}, Case{90, "\u2192"}, Case{180, "\u2193"},
                         Case{-90, "\u2190"}, Case{-20, "\u2191"}, Case{-40, "\u2196"}, Case{350, "\u2191"},
                         Case{225, "\u2199"}, Case{720 + 135, "\u2198"},
                         Case{std::numeric_limits<float>::quiet_NaN(), "\u2191"}})
        EXPECT_STREQ(HouseMap::arrowFor(c.heading), c.arrow) << c.heading << " degrees";
}

}  // namespace
