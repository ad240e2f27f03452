// The HUD of the real house: its totals, the gauge hidden until the gun is in hand, and every
// message the house can show laid out at once without one lying over another, over the
// counters, the item hints or the subtitles, and gone while the pause screen is up.
#include "Modules.h"
#include "HouseKit.h"
#include "SceneKit.h"

#include "Scripts/GameController.h"
#include "Scripts/HudDisplay.h"
#include "Scripts/Inventory.h"

#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/render/Screen.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/Text.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ashgrove;

namespace {

constexpr float kDt = 1.0f / 60.0f;

bool overlap(const ash::UiRect& a, const ash::UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class HudHouse : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::installCalmHouse(rt);
        ASSERT_TRUE(rt.loadSceneNow("Scene"));
        frames(3);
        hud = rt.scene().find("UI")->getComponent<HudDisplay>();
        ASSERT_NE(hud, nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(kDt);
    }
    ash::SceneObject& at(const std::string& path) {
        ash::SceneObject* o = testkit::objectAt(rt.scene(), path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    ash::UiRect box(const std::string& path) { return at(path).getComponent<ash::RectLayout>()->screenRect(); }

    ash::Runtime rt;
    HudDisplay* hud{};
};

TEST_F(HudHouse, TotalsAreTheHousesAndTheGaugeWaitsForTheGun) {
    int keys = 0;
    for (ash::SceneObject* k : rt.scene().findAllWithTag("doorKey"))
        if (k->activeInHierarchy()) ++keys;
    EXPECT_GT(keys, 0);
    EXPECT_EQ(at("UI/Counters/KeyTotal").getComponent<ash::Text>()->text, "/ " + std::to_string(keys));
    EXPECT_EQ(at("UI/Counters/BookTotal").getComponent<ash::Text>()->text, "/ 8");
    EXPECT_TRUE(at("UI/Counters/KeySlot").activeInHierarchy()) << "the icons' outlines show from the start";
    EXPECT_TRUE(at("UI/Counters/BookSlot").activeInHierarchy());
    EXPECT_FALSE(at("UI/EnergyGauge").activeInHierarchy()) << "no gun, no gauge";
    EXPECT_FALSE(at("UI/ItemButtons/FireButton").activeSelf()) << "no gun, no fire button";
    Inventory::Instance->HaveElectricGun = true;
    frames(1);
    EXPECT_TRUE(at("UI/EnergyGauge").activeInHierarchy());
    EXPECT_TRUE(at("UI/ItemButtons/FireButton").activeSelf());
}

// The screens the house is played on: the reference, a wide phone (fewer canvas units high) and
// a 4:3 tablet (fewer wide).
class HudHouseScreens : public HudHouse, public ::testing::WithParamInterface<ash::Vec2> {
protected:
    void SetUp() override {
        ash::render::Screen::setSize(int(GetParam().x), int(GetParam().y));
        HudHouse::SetUp();
    }
    void TearDown() override { ash::render::Screen::setSize(1280, 720); }
};

TEST_P(HudHouseScreens, EveryMessageAtOnceOverlapsNoOtherWidget) {
    const ash::UiRect screenBox{{0, 0}, GetParam()};
    ASSERT_GE(hud->Messages.size(), 8u);
    for (auto& m : hud->Messages) {
        ASSERT_TRUE(m) << "a message the HUD stacks is missing from the house";
        m->setActive(true);
    }
    // What else shows while playing: the counters, the hints under the crosshair, the key hints
    // and the subtitles at the bottom.
    std::vector<std::string> others = {"UI/Counters/Plate", "UI/Hints/BookText", "UI/DropText", "UI/ShootText",
                                       "UI/Captions", "UI/EnergyGauge", "UI/Crosshair", "UI/PauseButton",
                                       "UI/ItemButtons/MapOff", "RingCanvas/MobileRing"};
    for (const auto& o : others) at(o).setActive(true);
    frames(1);
    std::vector<std::pair<std::string, ash::UiRect>> shown;
    for (auto& m : hud->Messages) shown.push_back({m->path(), m->getComponent<ash::RectLayout>()->screenRect()});
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_GT(shown[i].second.width(), 0) << shown[i].first;
        EXPECT_TRUE(screenBox.contains(shown[i].second.min) && screenBox.contains(shown[i].second.max))
            << shown[i].first << " is off the screen";
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(overlap(shown[i].second, shown[j].second)) << shown[i].first << " and " << shown[j].first;
        for (const auto& o : others)
            EXPECT_FALSE(overlap(shown[i].second, box(o))) << shown[i].first << " lies over " << o;
    }
    // The bottom line's hints keep clear of each other and of the subtitles.
    EXPECT_FALSE(overlap(box("UI/DropText"), box("UI/ShootText")));
    EXPECT_FALSE(overlap(box("UI/DropText"), box("UI/Captions")));
    EXPECT_FALSE(overlap(box("UI/ShootText"), box("UI/Captions")));

    // Paused: the pause screen's buttons have the screen to themselves.
    GameController::Instance->StopMenu();
    frames(2);
    ASSERT_TRUE(at("UI/SensMenu").activeInHierarchy());
    for (auto& m : hud->Messages) {
        EXPECT_TRUE(m->activeSelf()) << m->path() << " is hidden, not ended";
        const ash::UiRect r = m->getComponent<ash::RectLayout>()->screenRect();
        EXPECT_LE(r.width() * r.height(), 0) << m->path() << " still shows over the pause screen";
    }
    for (const char* b : {"UI/SensMenu/Options/Nav/ResumeButton", "UI/SensMenu/Options/Nav/MainMenuButton"})
        EXPECT_GT(box(b).width(), 0) << b;
}

INSTANTIATE_TEST_SUITE_P(Screens, HudHouseScreens,
                         ::testing::Values(ash::Vec2(1280, 720), ash::Vec2(2340, 1080), ash::Vec2(1024, 768)));

}  // namespace
