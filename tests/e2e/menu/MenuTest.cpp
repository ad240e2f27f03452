// The menu, the intro and the end as a player meets them: the real scene files with every
// module installed and a preference file of their own, driven frame by frame.
#include "Modules.h"
#include "SceneKit.h"
#include "ScratchDir.h"

#include "Scripts/Captions.h"
#include "Scripts/FirstPersonController.h"
#include "Scripts/GameController.h"
#include "Scripts/IntroScene.h"
#include "Scripts/KeyBindButton.h"
#include "Scripts/KeyBindings.h"
#include "Scripts/MenuController.h"
#include "Scripts/DisplayOptions.h"
#include "Scripts/OpenCloseDoors.h"
#include "Scripts/OptionsPanel.h"
#include "Scripts/PrefKeys.h"

#include <ash/audio/AudioSource.h>
#include <ash/audio/Mixer.h>
#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/render/Camera.h>
#include <ash/render/Display.h>
#include <ash/render/Environment.h>
#include <ash/render/PostEffects.h>
#include <ash/render/Quality.h>
#include <ash/render/RenderScale.h>
#include <ash/ui/Button.h>
#include <ash/ui/Dropdown.h>
#include <ash/ui/Image.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/Slider.h>
#include <ash/ui/Text.h>
#include <ash/ui/Toggle.h>
#include <ash/ui/UiSystem.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

using namespace ashgrove;
namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.0f / 60.0f;
const ash::Color kBlack{0, 0, 0, 1}, kRed{1, 0, 0, 1};

fs::path freshDir(const std::string& name) {
    fs::path d = ash::test::removedAtExit(fs::temp_directory_path() / ("ashgrove-menu-" + std::to_string(::getpid()))) / name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

std::string slurp(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A runtime on the real scenes with its preference store in a file of its own.
struct Game : testkit::SceneRun {
    fs::path dir;

    // The first start's brightness screen is taken as seen unless `calibrated` is false.
    explicit Game(const std::string& name, const std::string& prefsText = "", bool touch = false, bool calibrated = true)
        : dir(freshDir(name)) {
        ash::log::setEcho(false);
        if (!prefsText.empty()) std::ofstream(dir / "prefs.json") << prefsText;
        rtp = std::make_unique<ash::Runtime>(std::make_unique<ash::Prefs>((dir / "prefs.json").string()));
        if (calibrated && !prefs().hasKey("BrightSet")) prefs().setInt("BrightSet", 1);
        rt().platform().touch = touch;
        ash::audio::Mixer::reset();
        ash::render::Display::setBrightness(1);
        installModules(rt());
    }
    ~Game() {
        ash::audio::Mixer::reset();
        ash::render::Display::setBrightness(1);
        ash::render::Quality::set(ash::render::Quality::kDefault, true);
    }
    void seconds(float s) { frames(int(s / kDt + 0.5f)); }
    void tap(ash::Key k) {
        rt().input().keyEvent(k, true);
        frames(1);
        rt().input().keyEvent(k, false);
        frames(1);
    }
    MenuController* menu() { return get<MenuController>("Menu"); }
    // A mouse click in the middle of the widget at `path`.
    void click(const std::string& path) {
        auto* r = get<ash::RectLayout>(path);
        ASSERT_NE(r, nullptr) << path;
        const ash::UiRect box = r->screenRect();
        const ash::Vec2 c = (box.min + box.max) * 0.5f;
        rt().input().pointer({ash::PointerEvent::Type::Press, -1, c});
        frames(1);
        rt().input().pointer({ash::PointerEvent::Type::Release, -1, c});
        frames(2);
    }
    std::string fileText() { return slurp(dir / "prefs.json"); }
};

// ---- opening the menu ------------------------------------------------------------------------

TEST(MenuOpening, FirstRunShowsTheDefaultsAndStoresOnlyImageEffects) {
    Game g("first", "", false, false);
    ASSERT_TRUE(g.open("Menu"));
    EXPECT_EQ(g.errors(), 0);
    MenuController* m = g.menu();
    ASSERT_NE(m, nullptr);
    struct Expect {
        ash::Toggle* t;
        bool on;
        const char* name;
    } toggles[] = {
        {m->imageEffectsToggle.get(), false, "IE"}, {m->enchancementsToggle.get(), false, "GE"},
        {m->extraLocksToggle.get(), false, "ExtraLocks"}, {m->itemToggle.get(), false, "Item"},
        {m->nightmareToggle.get(), false, "Nightmare"}, {m->vornaToggle.get(), false, "Vorna"},
        {m->darkerToggle.get(), false, "Darker"}, {m->momToggle.get(), true, "Mom"},
        {m->babyToggle.get(), true, "Baby"}, {m->thaelisToggle.get(), true, "Thael"},
    };
    for (auto& e : toggles) {
        ASSERT_NE(e.t, nullptr) << e.name;
        EXPECT_EQ(e.t->isOn(), e.on) << e.name;
    }
    EXPECT_EQ(m->QualityDropdown->value(), 3);
    EXPECT_EQ(m->QualityDropdown->options, ash::render::Quality::names());
    EXPECT_EQ(ash::render::Quality::level(), 3);
    EXPECT_FLOAT_EQ(m->diffSlider->value(), 2);
    EXPECT_EQ(m->diffText->text, "Normal");
    auto& env = g.scene().service<ash::render::Environment>();
    EXPECT_EQ(env.fogColor, kBlack);
    EXPECT_FLOAT_EQ(env.fogStart, 7.14f);
    EXPECT_FLOAT_EQ(env.fogEnd, 60);
    EXPECT_FALSE(m->postProcess->enabled());
    // "IE" is written back and the store reaches the disk; nothing else is stored.
    EXPECT_EQ(g.prefs().size(), 1u);
    EXPECT_EQ(g.prefs().getInt("IE", -1), 0);
    EXPECT_NE(g.fileText().find("\"IE\": 0"), std::string::npos) << g.fileText();
}

TEST(MenuOpening, TheFirstStartShowsTheBrightnessScreenOnce) {
    fs::path dir;
    {
        Game g("calibrate", "", false, false);
        dir = g.dir;
        ASSERT_TRUE(g.open("Menu"));
        ASSERT_TRUE(g.at("Canvas/CalibratePage")->activeSelf());
        EXPECT_FALSE(g.at("Canvas/MainPage")->activeSelf());
        auto& ui = g.scene().service<ash::UiSystem>();
        EXPECT_EQ(ui.focused(), g.get<ash::Button>("Canvas/CalibratePage/Done"));
        // Its slider is the brightness itself.
        g.get<ash::Slider>("Canvas/CalibratePage/Body/BrightnessRow/Brightness")->setValue(1.4f);
        EXPECT_FLOAT_EQ(g.prefs().getFloat("Bright", 0), 1.4f);
        EXPECT_FLOAT_EQ(ash::render::Display::brightness(), 1.4f);
        g.tap(ash::Key::Return);  // Done
        EXPECT_TRUE(g.at("Canvas/MainPage")->activeSelf());
        EXPECT_EQ(ui.focused(), g.get<ash::Button>("Canvas/MainPage/Nav/Continue"));
        EXPECT_NE(g.fileText().find("\"BrightSet\": 1"), std::string::npos) << g.fileText();
    }
    // The next start goes straight to the main page, the brightness kept.
    auto rt = std::make_unique<ash::Runtime>(std::make_unique<ash::Prefs>((dir / "prefs.json").string()));
    installModules(*rt);
    ASSERT_TRUE(rt->loadSceneNow("Menu"));
    rt->frame(kDt);
    auto at = [&](const std::string& path) { return testkit::objectAt(rt->scene(), path); };
    ASSERT_TRUE(at("Canvas/CalibratePage") && at("Canvas/MainPage"));
    EXPECT_FALSE(at("Canvas/CalibratePage")->activeSelf());
    EXPECT_TRUE(at("Canvas/MainPage")->activeSelf());
    EXPECT_FLOAT_EQ(ash::render::Display::brightness(), 1.4f);
    ash::render::Display::setBrightness(1);
}

TEST(MenuOpening, LoadingTheWidgetsStoresNothingButImageEffects) {
    const std::string stored =
        R"({"IE": 1, "GE": 1, "ExtraLocks": 1, "Nightmare": 1, "Item": 1, "Vorna": 1, "Mom": 0, "Baby": 0,)"
        R"( "Thael": 0, "Darker": 0, "Quality": 1, "Diff": 4, "Sen": 6.5, "MusicVol": 0.25, "BrightSet": 1})";
    Game g("load", stored);
    ash::Prefs before((g.dir / "prefs.json").string());
    ASSERT_TRUE(g.open("Menu"));
    MenuController* m = g.menu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(g.prefs().toJson(), before.toJson());
    EXPECT_TRUE(m->imageEffectsToggle->isOn());
    EXPECT_TRUE(m->postProcess->enabled());
    EXPECT_FALSE(m->momToggle->isOn());
    EXPECT_TRUE(m->vornaToggle->isOn());
    EXPECT_EQ(m->QualityDropdown->value(), 1);
    EXPECT_EQ(g.scene().service<ash::render::Environment>().fogColor, kRed);
    // The slider's load sets the name and the lock, without its click.
    EXPECT_EQ(m->diffText->text, "Extreme");
    EXPECT_TRUE(m->darkerToggle->isOn());
    EXPECT_FALSE(m->darkerToggle->interactable);
    EXPECT_FALSE(m->diffSlider->getComponent<ash::audio::AudioSource>()->isPlaying());
    EXPECT_FLOAT_EQ(m->options->musicVolumeSlider->value(), 0.25f);
    EXPECT_FLOAT_EQ(ash::audio::Mixer::bus(ash::audio::AudioBus::Music), 0.25f);
    EXPECT_FLOAT_EQ(m->options->sensitivitySlider->value(), 6.5f);
}

TEST(MenuOpening, ADamagedFileShowsTheDefaultsAndLogsOnce) {
    Game g("damaged", "{\"Mom\": 0, \"Diff\": ");
    EXPECT_EQ(g.errors(), 1);
    ASSERT_TRUE(g.open("Menu"));
    MenuController* m = g.menu();
    EXPECT_TRUE(m->momToggle->isOn());
    EXPECT_FLOAT_EQ(m->diffSlider->value(), 2);
    EXPECT_FLOAT_EQ(m->options->masterVolumeSlider->value(), 1);
    EXPECT_EQ(g.errors(), 1);
}

TEST(MenuOpening, OptionsOutOfRangeAreHeldToIt) {
    Game g("range", R"({"MasterVol": 7.0, "EffectsVol": -2.0, "Bright": 40.0, "FOV": 300.0, "Diff": 9})");
    ASSERT_TRUE(g.open("Menu"));
    MenuController* m = g.menu();
    EXPECT_FLOAT_EQ(ash::audio::Mixer::master(), 1);
    EXPECT_FLOAT_EQ(ash::audio::Mixer::bus(ash::audio::AudioBus::Effects), 0);
    EXPECT_FLOAT_EQ(ash::render::Display::brightness(), ash::render::Display::kMaxBrightness);
    EXPECT_FLOAT_EQ(m->options->fovSlider->value(), 100);
    EXPECT_FLOAT_EQ(m->diffSlider->value(), 4);
    EXPECT_EQ(m->diffText->text, "Extreme");
}

// ---- the game's settings ---------------------------------------------------------------------

TEST(MenuSettings, ExtremeLocksTheDarkerFogAndHardUnlocksItLeavingItOn) {
    Game g("extreme");
    ASSERT_TRUE(g.open("Menu"));
    MenuController* m = g.menu();
    auto* click = m->diffSlider->getComponent<ash::audio::AudioSource>();
    m->diffSlider->setValue(4);
    EXPECT_TRUE(click->isPlaying());
    EXPECT_EQ(m->diffText->text, "Extreme");
    EXPECT_TRUE(m->darkerToggle->isOn());
    EXPECT_FALSE(m->darkerToggle->interactable);
    EXPECT_EQ(g.prefs().getInt("Diff", 0), 4);
    EXPECT_EQ(g.prefs().getInt("Darker", 0), 1);
    EXPECT_FLOAT_EQ(g.scene().service<ash::render::Environment>().fogEnd, 10);
    // A click on the locked toggle changes nothing.
    g.click("Canvas/MainPage/House2/Darker");
    EXPECT_TRUE(m->darkerToggle->isOn());

    m->diffSlider->setValue(3);
    EXPECT_EQ(m->diffText->text, "Hard");
    EXPECT_TRUE(m->darkerToggle->interactable);
    EXPECT_TRUE(m->darkerToggle->isOn());
    g.click("Canvas/MainPage/House2/Darker");
    EXPECT_FALSE(m->darkerToggle->isOn());
    EXPECT_EQ(g.prefs().getInt("Darker", 1), 0);
    EXPECT_NE(g.fileText().find("\"Diff\": 3"), std::string::npos);
}

struct DiffCase {
    const char* name;
    float value;
    int stored;
    const char* text;
};

class MenuDifficulty : public ::testing::TestWithParam<DiffCase> {};

// A slider with fractions and a range wider than the four difficulties (a scene may have one).
TEST_P(MenuDifficulty, TheValueIsStoredWithoutItsFractionAndHeldToTheFour) {
    const DiffCase& c = GetParam();
    Game g(std::string("diff") + c.name);
    ASSERT_TRUE(g.open("Menu"));
    MenuController* m = g.menu();
    m->diffSlider->setWholeNumbers(false);
    m->diffSlider->setRange(0, 9);
    m->diffSlider->setValue(c.value);
    EXPECT_EQ(g.prefs().getInt("Diff", -1), c.stored);
    EXPECT_EQ(m->diffText->text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Values, MenuDifficulty,
                         ::testing::Values(DiffCase{"TwoPointSeven", 2.7f, 2, "Normal"},
                                           DiffCase{"OnePointNine", 1.9f, 1, "Easy"},
                                           DiffCase{"Seven", 7, 4, "Extreme"}, DiffCase{"Half", 0.5f, 1, "Easy"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MenuSettings, NightmareTurnsTheFogRedAtOnce) {
    Game g("nightmare");
    ASSERT_TRUE(g.open("Menu"));
    auto& env = g.scene().service<ash::render::Environment>();
    g.click("Canvas/MainPage/House2/Nightmare");
    EXPECT_EQ(env.fogColor, kRed);
    EXPECT_EQ(g.prefs().getInt("Nightmare", 0), 1);
    // The menu's music follows at once.
    auto* music = g.get<ash::audio::AudioSource>("Music");
    ASSERT_TRUE(music && music->clip());
    EXPECT_NE(music->clip()->name.find("menu-theme-nightmare"), std::string::npos);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NE(g.fileText().find("\"Nightmare\": 1"), std::string::npos);
    g.click("Canvas/MainPage/House2/Nightmare");
    EXPECT_EQ(env.fogColor, kBlack);
}

TEST(MenuSettings, TheEnemyTogglesStoreAllFiveAndTheQualityApplies) {
    Game g("enemies");
    ASSERT_TRUE(g.open("Menu"));
    g.click("Canvas/MainPage/House1/Mom");
    EXPECT_EQ(g.prefs().getInt("Mom", -1), 0);
    for (const char* k : {"Item", "Thael", "Baby", "Vorna"}) EXPECT_TRUE(g.prefs().hasKey(k)) << k;
    EXPECT_EQ(g.prefs().getInt("Baby", -1), 1);
    g.menu()->QualityDropdown->setValue(0);
    EXPECT_EQ(g.prefs().getInt("Quality", -1), 0);
    EXPECT_EQ(ash::render::Quality::level(), 0);
}

// ---- every way into the menu ------------------------------------------------------------------

struct WayIn {
    const char* name;
    std::function<void(Game&)> arrive;
    bool clickToStart;
};

class MenuWayIn : public ::testing::TestWithParam<WayIn> {};

void fromPause(Game& g) {
    ASSERT_TRUE(g.open("Scene"));
    g.tap(ash::Key::Escape);
    g.frames(1);
    g.click("UI/SensMenu/Options/Nav/MainMenuButton");
}

void fromDeath(Game& g) {
    ASSERT_TRUE(g.open("Scene"));
    ASSERT_TRUE(GameController::Instance);
    GameController::Instance->Health = -1;
    g.frames(1);
    EXPECT_TRUE(g.at("Overlay/GameOver")->activeSelf());
    g.seconds(7.5f);
    EXPECT_EQ(g.scene().name(), "Scene");
    EXPECT_TRUE(g.at("Overlay/GameOver")->activeSelf()) << "the death screen stays for the 8 s";
    g.seconds(1);
}

void fromEnd(Game& g) {
    ASSERT_TRUE(g.open("TrappScen"));
    g.seconds(30.8f);
    EXPECT_EQ(g.scene().name(), "TrappScen");
    g.seconds(0.4f);
}

TEST_P(MenuWayIn, LeavesTheCursorFreeAndStartsTheGame) {
    const WayIn& w = GetParam();
    Game g(w.name);
    w.arrive(g);
    g.frames(2);
    ASSERT_EQ(g.scene().name(), "Menu");
    EXPECT_FALSE(g.rt().input().cursorLocked());
    EXPECT_TRUE(g.rt().input().cursorVisible());
    EXPECT_FLOAT_EQ(g.rt().time().scale(), 1);
    if (w.clickToStart)
        g.click("Canvas/MainPage/Nav/Continue");
    else
        g.tap(ash::Key::Return);
    g.frames(1);
    EXPECT_EQ(g.scene().name(), "IntroScene");
    EXPECT_EQ(g.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MenuWayIn,
    ::testing::Values(WayIn{"FirstStartClick", [](Game& g) { ASSERT_TRUE(g.open("Menu")); }, true},
                      WayIn{"FirstStartReturn", [](Game& g) { ASSERT_TRUE(g.open("Menu")); }, false},
                      WayIn{"PauseMainMenuClick", fromPause, true}, WayIn{"PauseMainMenuReturn", fromPause, false},
                      WayIn{"DeathClick", fromDeath, true}, WayIn{"DeathReturn", fromDeath, false},
                      WayIn{"EndSceneClick", fromEnd, true}, WayIn{"EndSceneReturn", fromEnd, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuWayInPaused, AMenuEnteredFromAPausedGameRuns) {
    Game g("paused");
    ASSERT_TRUE(g.open("Scene"));
    g.tap(ash::Key::Escape);
    ASSERT_FLOAT_EQ(g.rt().time().scale(), 0);
    ASSERT_TRUE(g.rt().loadSceneNow("Menu"));
    g.frames(2);
    EXPECT_FLOAT_EQ(g.rt().time().scale(), 1);
    EXPECT_GT(g.rt().time().delta(), 0);
}

TEST(MenuButtons, AFingerStartsTheGameInTouchMode) {
    Game g("touchstart", "", true);
    ASSERT_TRUE(g.open("Menu"));
    auto* r = g.get<ash::RectLayout>("Canvas/MainPage/Nav/Continue");
    const ash::UiRect box = r->screenRect();
    const ash::Vec2 c = (box.min + box.max) * 0.5f;
    g.rt().input().pointer({ash::PointerEvent::Type::Press, 0, c});
    g.frames(1);
    g.rt().input().pointer({ash::PointerEvent::Type::Release, 0, c});
    g.frames(2);
    EXPECT_EQ(g.scene().name(), "IntroScene");
}

TEST(MenuButtons, EscapeLeavesAPageButNotAKeyBeingBound) {
    Game g("escape");
    ASSERT_TRUE(g.open("Menu"));
    g.click("Canvas/MainPage/Nav/ControlsButton");
    ASSERT_TRUE(g.at("Canvas/ControlsPage")->activeSelf());
    g.click("Canvas/ControlsPage/Map");
    g.tap(ash::Key::Escape);  // gives up the binding only
    EXPECT_FALSE(g.get<KeyBindButton>("Canvas/ControlsPage/Map")->listening());
    EXPECT_TRUE(g.at("Canvas/ControlsPage")->activeSelf());
    EXPECT_EQ(g.prefs().getInt("Key.Map", -1), -1);
    g.tap(ash::Key::Escape);
    EXPECT_TRUE(g.at("Canvas/MainPage")->activeSelf());
    EXPECT_FALSE(g.at("Canvas/ControlsPage")->activeSelf());
}

TEST(MenuButtons, QuitEndsTheProgram) {
    Game g("quit");
    ASSERT_TRUE(g.open("Menu"));
    g.click("Canvas/MainPage/Nav/Quit");
    EXPECT_TRUE(g.rt().quitRequested());
}

// ---- the intro and the end ----------------------------------------------------------------

TEST(Intro, WithoutInputTheHouseLoadsAfterElevenPointSixSeconds) {
    Game g("intro");
    ASSERT_TRUE(g.open("IntroScene"));
    auto* black = g.at("Canvas/BlackScene");
    auto* text = g.at("Canvas/Text");
    ASSERT_TRUE(black && text);
    g.seconds(9.0f);
    EXPECT_FALSE(black->activeSelf());
    g.seconds(0.2f);
    EXPECT_TRUE(black->activeSelf());
    EXPECT_FALSE(text->activeSelf());
    g.seconds(1.5f);
    EXPECT_TRUE(text->activeSelf());
    g.seconds(0.8f);
    EXPECT_EQ(g.scene().name(), "IntroScene");
    g.seconds(0.2f);
    EXPECT_EQ(g.scene().name(), "Scene");
}

TEST(Intro, EscapeInTheFirstFrameGoesStraightToTheHouse) {
    Game g("introskip");
    ASSERT_TRUE(g.rt().loadSceneNow("IntroScene"));
    g.rt().input().keyEvent(ash::Key::Escape, true);
    g.rt().frame(kDt);  // the house replaces the intro at the end of this very frame
    EXPECT_EQ(g.scene().name(), "Scene");
}

TEST(Intro, ATapSkipsItOnATouchScreenOnly) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "desktop");
        Game g(touch ? "taptouch" : "tapdesk", "", touch);
        ASSERT_TRUE(g.open("IntroScene"));
        g.rt().input().pointer({ash::PointerEvent::Type::Press, 0, {300, 300}});
        g.frames(1);
        g.rt().input().pointer({ash::PointerEvent::Type::Release, 0, {300, 300}});
        g.frames(2);
        EXPECT_EQ(g.scene().name(), touch ? "Scene" : "IntroScene");
    }
}

TEST(End, ASlowerClockStillWaitsThirtyOneSecondsOfGameTime) {
    Game g("endslow");
    ASSERT_TRUE(g.open("TrappScen"));
    g.frames(int(30.5f / 0.1f), 0.1f);
    EXPECT_EQ(g.scene().name(), "TrappScen");
    g.frames(8, 0.1f);
    EXPECT_EQ(g.scene().name(), "Menu");
}

TEST(End, SkippedOnceTheTitleHasShownByKeyClickOrTap) {
    struct Way {
        const char* name;
        std::function<void(Game&)> press;
        bool touch;
    };
    auto key = [](ash::Key k) { return [k](Game& g) { g.tap(k); }; };
    auto pointer = [](int id) {
        return [id](Game& g) {
            g.rt().input().pointer({ash::PointerEvent::Type::Press, id, {640, 360}});
            g.frames(1);
            g.rt().input().pointer({ash::PointerEvent::Type::Release, id, {640, 360}});
            g.frames(1);
        };
    };
    const Way ways[] = {
        {"Escape", key(ash::Key::Escape), false},
        {"Return", key(ash::Key::Return), false},
        {"Space", key(ash::Key::Space), false},
        {"click", pointer(-1), false},
        {"locked mouse click",
         [](Game& g) {
             g.rt().input().setCursorLocked(true);
             g.rt().input().mouseButton(int(ash::MouseButton::Left), true);
             g.frames(1);
             g.rt().input().mouseButton(int(ash::MouseButton::Left), false);
             g.frames(1);
         },
         false},
        {"tap", pointer(0), true},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        Game g(std::string("endskip-") + std::to_string(&w - ways), "", w.touch);
        ASSERT_TRUE(g.open("TrappScen"));
        w.press(g);  // too early: a key still held from the escape must not throw the ending away
        g.frames(2);
        EXPECT_EQ(g.scene().name(), "TrappScen");
        g.seconds(1);
        w.press(g);
        g.frames(1);
        EXPECT_EQ(g.scene().name(), "Menu");
        EXPECT_EQ(g.errors(), 0);
    }
}

// ---- the player's options reach what they drive -----------------------------------------------

TEST(MenuOptions, VolumesScaleTheSourcesOfEveryScene) {
    Game g("volume");
    ASSERT_TRUE(g.open("Menu"));
    MenuController* m = g.menu();
    auto* music = g.get<ash::audio::AudioSource>("Music");
    ASSERT_NE(music, nullptr);
    g.frames(1);
    const float full = music->effectiveGain();
    ASSERT_GT(full, 0);
    m->options->masterVolumeSlider->setValue(0.5f);
    m->options->musicVolumeSlider->setValue(0.5f);
    g.frames(1);
    EXPECT_NEAR(music->effectiveGain(), full * 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(g.prefs().getFloat("MasterVol", 0), 0.5f);
    // Effects are their own bus: the difficulty click follows only the master volume.
    m->options->effectsVolumeSlider->setValue(0);
    g.frames(1);
    EXPECT_NEAR(music->effectiveGain(), full * 0.25f, 1e-4f);
    // A new run starts with them.
    ash::audio::Mixer::reset();
    Game again("volume2", g.fileText());
    EXPECT_FLOAT_EQ(ash::audio::Mixer::gain(ash::audio::AudioBus::Music), 0.25f);
    EXPECT_FLOAT_EQ(ash::audio::Mixer::gain(ash::audio::AudioBus::Effects), 0);
}

TEST(MenuOptions, BrightnessIsTheFinalPicturesGamma) {
    Game g("bright");
    ASSERT_TRUE(g.open("Menu"));
    g.menu()->options->brightnessSlider->setValue(1.6f);
    EXPECT_FLOAT_EQ(ash::render::Display::brightness(), 1.6f);
    EXPECT_FLOAT_EQ(g.prefs().getFloat("Bright", 0), 1.6f);
    // A dark grey comes up, white stays white.
    EXPECT_GT(ash::render::Display::apply(0.1f), 0.2f);
    EXPECT_FLOAT_EQ(ash::render::Display::apply(1), 1);
}

TEST(MenuOptions, InvertedLookFieldOfViewAndStillHeadReachThePlayer) {
    Game g("look", R"({"InvertY": 1, "FOV": 90.0, "HeadBob": 0})");
    ASSERT_TRUE(g.open("Scene"));
    auto* fps = g.get<FirstPersonController>("Player");
    ASSERT_NE(fps, nullptr);
    EXPECT_FLOAT_EQ(ash::render::Camera::main(g.scene())->fieldOfView, 90);
    g.rt().input().mouseMotion({0, 20});  // the mouse moves up
    g.frames(1);
    EXPECT_GT(fps->verticalRotation(), 0) << "inverted: up looks down";
    auto* pivot = g.at("Player/Head/CameraPivot");
    g.rt().input().keyEvent(ash::Key::W, true);
    g.seconds(0.5f);
    EXPECT_NEAR(glm::length(pivot->transform().localPosition()), 0, 1e-5f) << "no head bob";
}

TEST(MenuOptions, AReboundKeyMovesThePlayerAndTheOldOneNoLonger) {
    Game g("bind");
    ASSERT_TRUE(g.open("Menu"));
    g.frames(1);
    g.menu()->ShowControls();
    g.frames(1);
    g.click("Canvas/ControlsPage/Forward");
    auto* button = g.get<KeyBindButton>("Canvas/ControlsPage/Forward");
    ASSERT_TRUE(button->listening());
    g.rt().input().keyboardKey(ash::Key::I, true);
    g.frames(1);
    g.rt().input().keyboardKey(ash::Key::I, false);
    g.frames(1);
    EXPECT_FALSE(button->listening());
    EXPECT_EQ(g.prefs().getInt("Key.Forward", 0), int(ash::Key::I));
    EXPECT_NE(g.get<ash::Text>("Canvas/ControlsPage/Forward/Label")->text.find(":  I"), std::string::npos);

    ASSERT_TRUE(g.open("Scene"));
    auto* player = g.at("Player");
    const ash::Vec3 start = player->transform().position();
    g.rt().input().keyboardKey(ash::Key::W, true);  // not bound any more
    g.seconds(0.3f);
    g.rt().input().keyboardKey(ash::Key::W, false);
    EXPECT_NEAR(glm::distance(player->transform().position(), start), 0, 0.02f);
    g.rt().input().keyboardKey(ash::Key::I, true);
    g.seconds(0.3f);
    g.rt().input().keyboardKey(ash::Key::I, false);
    g.frames(1);
    EXPECT_GT(glm::dot(player->transform().position() - start, player->transform().forward()), 1.0f);
}

TEST(MenuOptions, CaptionsShowForADoorSoundOnlyWithSubtitlesOn) {
    for (bool subs : {false, true}) {
        SCOPED_TRACE(subs ? "subtitles on" : "subtitles off");
        Game g(subs ? "capson" : "capsoff", subs ? R"({"Subs": 1})" : "");
        ASSERT_TRUE(g.open("Scene"));
        auto* line = g.get<ash::Text>("UI/Captions/Line");
        ASSERT_NE(line, nullptr);
        // The house captions the door's clip, whichever source plays it.
        auto* src = &g.scene().create("TestDoor").addComponent<ash::audio::AudioSource>();
        src->setClip(g.rt().assets().load<ash::audio::AudioClip>("sounds/items/door-open.wav"));
        src->play();
        g.frames(1);
        EXPECT_EQ(line->text, subs ? "[a door creaks open]" : "");
        // A source's own caption comes first.
        src->caption = "[the kitchen door]";
        src->play();
        g.frames(1);
        EXPECT_EQ(line->text, subs ? "[a door creaks open]\n[the kitchen door]" : "");
        g.seconds(2.5f);
        EXPECT_EQ(line->text, "") << "gone once the sound is over";

        // A real door of the house, opened.
        OpenCloseDoors* door = nullptr;
        for (auto& o : g.scene().objects())
            if (auto* d = o->getComponent<OpenCloseDoors>(); d && !d->isLocked && o->activeInHierarchy()) door = d;
        ASSERT_NE(door, nullptr);
        door->OpenDoor();
        g.frames(1);
        EXPECT_EQ(line->text, subs ? "[a door creaks open]" : "") << door->object().path();
    }
}

TEST(MenuHowTo, ListsTheGoalAndTheControlsOfTheInputMode) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "desktop");
        Game g(touch ? "howtouch" : "howdesk", R"({"Key.Interact": 7})", touch);  // 7: G
        ASSERT_TRUE(g.open("Menu"));
        g.click("Canvas/MainPage/Nav/HowToButton");
        ASSERT_TRUE(g.at("Canvas/HowToPage")->activeSelf());
        EXPECT_FALSE(g.at("Canvas/MainPage")->activeSelf());
        const std::string text = g.get<ash::Text>("Canvas/HowToPage/Body/Text")->text;
        EXPECT_NE(text.find("eight books"), std::string::npos);
        EXPECT_EQ(text.find("Drag on the right") != std::string::npos, touch) << text;
        if (!touch) {
            EXPECT_NE(text.find("G, pad A: interact"), std::string::npos) << text;
        }
        g.click("Canvas/HowToPage/Body/Back");
        EXPECT_TRUE(g.at("Canvas/MainPage")->activeSelf());
    }
}

// ---- display and comfort ---------------------------------------------------------------------

// Each setting is changed through its widget, reaches what it drives, is written to the file,
// and a new run (a new runtime on the same file) shows it again and applies it.
TEST(MenuDisplay, EverySettingSurvivesARestart) {
    using ash::render::RenderScale;
    struct Case {
        const char* name;
        std::function<void(Game&)> change;
        std::string key;
        float stored;
        std::function<bool(Game&)> shown;    // the widget shows it (after a restart)
        std::function<bool(Game&)> applied;  // what it drives follows (empty: the app's window)
    };
    auto display = [](Game& g) { return g.get<DisplayOptions>("Menu"); };
    auto options = [](Game& g) { return g.get<OptionsPanel>("Menu"); };
    const Case cases[] = {
        {"window mode", [&](Game& g) { display(g)->windowModeDropdown->setValue(2); }, "WindowMode", 2,
         [&](Game& g) { return display(g)->windowModeDropdown->value() == 2; }, nullptr},
        {"vsync", [&](Game& g) { display(g)->vsyncToggle->setIsOn(true); }, "VSync", 1,
         [&](Game& g) { return display(g)->vsyncToggle->isOn(); }, nullptr},
        {"frame rate", [&](Game& g) { display(g)->frameRateDropdown->setValue(1); }, "FrameRate", 30,
         [&](Game& g) { return display(g)->frameRateDropdown->value() == 1; },
         [](Game&) { return RenderScale::frameRate() == 30; }},
        {"uncapped", [&](Game& g) { display(g)->frameRateDropdown->setValue(2); }, "FrameRate", 0,
         [&](Game& g) { return display(g)->frameRateDropdown->value() == 2; },
         [](Game&) { return RenderScale::frameRate() == 0; }},
        {"render scale", [&](Game& g) { display(g)->renderScaleDropdown->setValue(3); }, "RenderScale", 70,
         [&](Game& g) { return display(g)->renderScaleDropdown->value() == 3; },
         [](Game&) { return RenderScale::setting() == 70; }},
        {"subtitle size", [&](Game& g) { display(g)->subtitleSizeDropdown->setValue(2); }, "SubSize", 2,
         [&](Game& g) { return display(g)->subtitleSizeDropdown->value() == 2; }, nullptr},
        {"subtitle plate", [&](Game& g) { display(g)->subtitleBackToggle->setIsOn(true); }, "SubBack", 1,
         [&](Game& g) { return display(g)->subtitleBackToggle->isOn(); }, nullptr},
        {"tap to hold", [&](Game& g) { display(g)->toggleHoldToggle->setIsOn(true); }, "ToggleHold", 1,
         [&](Game& g) { return display(g)->toggleHoldToggle->isOn(); },
         [](Game& g) {
             const auto& keys = g.rt().input().toggledKeys();
             return keys.count(ash::Key::F) == 1 && keys.count(ash::Key::E) == 1;
         }},
        {"fire button", [&](Game& g) { g.menu()->fireDropdown->setValue(1); }, "Mouse.Fire", 1,
         [&](Game& g) { return g.menu()->fireDropdown->value() == 1; },
         [](Game& g) { return g.menu()->howToPlay().find("right mouse button, right trigger: fire") != std::string::npos; }},
        {"gamepad button", [&](Game& g) { g.menu()->padDropdowns[0]->setValue(2); }, "Pad.Interact", 2,  // X
         [&](Game& g) {
             // Interact on X, and Work free (X's) took A: a swap.
             return g.menu()->padDropdowns[0]->value() == 2 && g.menu()->padDropdowns[2]->value() == 0;
         },
         [](Game& g) {
             return g.rt().input().padKey(2) == ash::Key::E && g.rt().input().padKey(0) == ash::Key::F;
         }},
        {"interface size", [&](Game& g) { display(g)->uiScaleSlider->setValue(0.9f); }, "UIScale", 0.9f,
         [&](Game& g) { return std::abs(display(g)->uiScaleSlider->value() - 0.9f) < 1e-4f; }, nullptr},
        {"camera shake", [&](Game& g) { options(g)->cameraShakeSlider->setValue(0.25f); }, "CameraShake", 0.25f,
         [&](Game& g) { return std::abs(options(g)->cameraShakeSlider->value() - 0.25f) < 1e-4f; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path dir;
        {
            Game g(std::string("restart-") + c.key + std::to_string(int(c.stored * 100)));
            dir = g.dir;
            ASSERT_TRUE(g.open("Menu"));
            ASSERT_NE(display(g), nullptr);
            c.change(g);
            g.frames(1);
            if (c.applied) {
                EXPECT_TRUE(c.applied(g)) << "at once";
            }
            const std::string text = g.fileText();
            EXPECT_NE(text.find("\"" + c.key + "\""), std::string::npos) << text;
            const bool isFloat = c.key == "CameraShake" || c.key == "UIScale";
            EXPECT_FLOAT_EQ(isFloat ? g.prefs().getFloat(c.key, -1) : float(g.prefs().getInt(c.key, -1)), c.stored);
        }
        RenderScale::setFrameRate(60);
        RenderScale::setSetting(0);
        {
            // The next run: the same file, a fresh runtime.
            Game again(std::string("restart-") + c.key + std::to_string(int(c.stored * 100)) + "-again",
                       slurp(dir / "prefs.json"));
            ASSERT_TRUE(again.open("Menu"));
            EXPECT_TRUE(c.shown(again));
            if (c.name == std::string("tap to hold") || c.name == std::string("gamepad button")) {
                EXPECT_TRUE(c.applied(again)) << "from the start";
            }
        }
        RenderScale::setFrameRate(60);
        RenderScale::setSetting(0);
    }
}

TEST(MenuDisplay, TheInterfaceSizeScalesTheEdgeWidgetsOnly) {
    struct Case {
        const char* name;
        bool touch;
        float stored, counters;  // the scale the corner's counters get
    } cases[] = {{"smaller", false, 0.8f, 0.8f}, {"larger", false, 1.1f, 1.1f}, {"held", false, 3, 1.1f},
                 {"touch never smaller", true, 0.8f, 1}, {"touch larger", true, 1.1f, 1.1f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game g(std::string("uiscale-") + c.name, R"({"UIScale": )" + std::to_string(c.stored) + "}", c.touch);
        ASSERT_TRUE(g.open("Scene"));
        EXPECT_FLOAT_EQ(g.get<ash::RectLayout>("UI/Counters")->scale.x, c.counters);
        EXPECT_FLOAT_EQ(g.get<ash::RectLayout>("UI/JoystickArea")->scale.y, c.counters);
        EXPECT_FLOAT_EQ(g.get<ash::RectLayout>("UI/Crosshair")->scale.x, 1) << "the middle keeps its size";
        EXPECT_FLOAT_EQ(g.get<ash::RectLayout>("UI/SensMenu")->scale.x, 1) << "stretched: still covers";
        EXPECT_FLOAT_EQ(g.get<ash::RectLayout>("UI/Captions")->scale.x, 1) << "its own size setting";
        // The store is followed at once.
        g.prefs().setFloat("UIScale", 1);
        g.frames(1);
        EXPECT_FLOAT_EQ(g.get<ash::RectLayout>("UI/Counters")->scale.x, 1);
    }
}

TEST(MenuDisplay, ResetPutsTheKeysThePadAndTheFireButtonBack) {
    Game g("resetall", R"({"Key.Forward": 25, "Pad.Interact": 2, "Pad.Free": 0, "Mouse.Fire": 1})");
    ASSERT_TRUE(g.open("Menu"));
    ASSERT_FALSE(g.rt().input().keyMap().empty());
    ASSERT_EQ(g.rt().input().padKey(2), ash::Key::E);
    g.menu()->ResetBindings();
    g.frames(1);
    EXPECT_TRUE(g.rt().input().keyMap().empty());
    EXPECT_FALSE(g.rt().input().padKey(2).has_value()) << "the defaults need no map";
    EXPECT_EQ(g.prefs().getInt("Pad.Interact", -1), 0);
    EXPECT_EQ(g.prefs().getInt("Mouse.Fire", -1), 0);
    EXPECT_EQ(g.menu()->fireDropdown->value(), 0);
    EXPECT_EQ(g.menu()->padDropdowns[0]->value(), 0);
    EXPECT_EQ(g.menu()->padDropdowns[2]->value(), 2);
}

TEST(MenuDisplay, StoredValuesOutsideTheChoicesShowTheDefaults) {
    Game g("oddvalues", R"({"FrameRate": 45, "RenderScale": 55, "WindowMode": 9, "SubSize": -3})");
    ASSERT_TRUE(g.open("Menu"));
    auto* d = g.get<DisplayOptions>("Menu");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->frameRateDropdown->value(), 0);    // 60
    EXPECT_EQ(d->renderScaleDropdown->value(), 0);  // automatic
    EXPECT_EQ(d->windowModeDropdown->value(), 2);   // held to the last mode
    EXPECT_EQ(d->subtitleSizeDropdown->value(), 0);
    EXPECT_EQ(g.prefs().getInt("FrameRate", 0), 45) << "showing stores nothing";
}

TEST(MenuDisplay, SubtitlesTakeTheirSizeAndPlate) {
    struct Case {
        int size, back;
        float factor;
    } cases[] = {{0, 0, 0.8f}, {1, 1, 1.0f}, {2, 1, 1.3f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("SubSize " + std::to_string(c.size) + ", SubBack " + std::to_string(c.back));
        Game g("substyle" + std::to_string(c.size),
               R"({"Subs": 1, "SubSize": )" + std::to_string(c.size) + R"(, "SubBack": )" + std::to_string(c.back) + "}");
        ASSERT_TRUE(g.open("Scene"));
        auto* line = g.get<ash::Text>("UI/Captions/Line");
        auto* plate = g.get<ash::Image>("UI/Captions");
        ASSERT_TRUE(line && plate);
        EXPECT_FLOAT_EQ(line->fontSize, 22 * c.factor);
        EXPECT_FALSE(plate->enabled()) << "no plate without a line";
        auto* src = &g.scene().create("TestDoor").addComponent<ash::audio::AudioSource>();
        src->setClip(g.rt().assets().load<ash::audio::AudioClip>("sounds/items/door-open.wav"));
        src->play();
        g.frames(1);
        EXPECT_EQ(line->text, "[a door creaks open]");
        EXPECT_EQ(plate->enabled(), c.back == 1);
    }
}

TEST(MenuDisplay, TheLineUnderTheDifficultySaysWhatItChanges) {
    Game g("diffinfo");
    ASSERT_TRUE(g.open("Menu"));
    MenuController* m = g.menu();
    ASSERT_TRUE(m->diffInfo);
    std::set<std::string> seen;
    for (int d = 1; d <= 4; ++d) {
        m->diffSlider->setValue(float(d));
        EXPECT_EQ(m->diffInfo->text, MenuController::difficultyInfo(d));
        EXPECT_FALSE(m->diffInfo->text.empty());
        seen.insert(m->diffInfo->text);
    }
    EXPECT_EQ(seen.size(), 4u) << "each difficulty says something of its own";
    EXPECT_EQ(MenuController::difficultyInfo(0), "");
}

TEST(MenuDisplay, KeyNamesFollowTheKeyboardsLayout) {
    Game g("labels");
    // An AZERTY keyboard: the key at W's place prints Z, at A's place Q.
    g.rt().input().setKeyLabeler([](ash::Key k) -> std::string {
        if (k == ash::Key::W) return "Z";
        if (k == ash::Key::A) return "Q";
        return "";
    });
    ASSERT_TRUE(g.open("Menu"));
    g.menu()->ShowControls();
    g.frames(1);
    EXPECT_EQ(g.get<ash::Text>("Canvas/ControlsPage/Forward/Label")->text, "Walk forward:  Z");
    EXPECT_EQ(g.get<ash::Text>("Canvas/ControlsPage/Left/Label")->text, "Step left:  Q");
    EXPECT_EQ(g.get<ash::Text>("Canvas/ControlsPage/Back/Label")->text, "Walk back:  S") << "no name: the game's own";
    EXPECT_NE(g.menu()->howToPlay().find("Z Q S D"), std::string::npos) << g.menu()->howToPlay();
}

}  // namespace
