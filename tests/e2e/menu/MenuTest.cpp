// The menu, the intro and the end as a player meets them: the real scene files with every
// module installed and a preference file of their own, driven frame by frame.
#include "Modules.h"

#include "Scripts/Captions.h"
#include "Scripts/FirstPersonController.h"
#include "Scripts/GameController.h"
#include "Scripts/IntroScene.h"
#include "Scripts/KeyBindButton.h"
#include "Scripts/KeyBindings.h"
#include "Scripts/MenuController.h"
#include "Scripts/OpenCloseDoors.h"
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
#include <ash/ui/Button.h>
#include <ash/ui/Dropdown.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/Slider.h>
#include <ash/ui/Text.h>
#include <ash/ui/Toggle.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

using namespace ashgrove;
namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.0f / 60.0f;
const ash::Color kBlack{0, 0, 0, 1}, kRed{1, 0, 0, 1};

fs::path freshDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("ashgrove-menu-" + std::to_string(::getpid())) / name;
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
struct Game {
    fs::path dir;
    ash::log::Capture log;
    std::unique_ptr<ash::Runtime> rtp;

    explicit Game(const std::string& name, const std::string& prefsText = "", bool touch = false)
        : dir(freshDir(name)) {
        ash::log::setEcho(false);
        if (!prefsText.empty()) std::ofstream(dir / "prefs.json") << prefsText;
        rtp = std::make_unique<ash::Runtime>(std::make_unique<ash::Prefs>((dir / "prefs.json").string()));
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
    ash::Runtime& rt() { return *rtp; }
    ash::Prefs& prefs() { return rt().prefs(); }
    ash::Scene& scene() { return rt().scene(); }
    bool open(const std::string& scene) {
        bool ok = rt().loadSceneNow(scene);
        frames(2);
        return ok;
    }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) rt().frame(dt);
    }
    void seconds(float s) { frames(int(s / kDt + 0.5f)); }
    void tap(ash::Key k) {
        rt().input().keyEvent(k, true);
        frames(1);
        rt().input().keyEvent(k, false);
        frames(1);
    }
    // The object at a path from the scene root, active or not.
    ash::SceneObject* at(const std::string& path) {
        for (auto& o : scene().objects())
            if (o->path() == path) return o.get();
        return nullptr;
    }
    template <class T>
    T* get(const std::string& path) {
        ash::SceneObject* o = at(path);
        return o ? o->getComponent<T>() : nullptr;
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
    int errors() const { return int(log.count(ash::log::Level::Error)); }
};

// ---- opening the menu ------------------------------------------------------------------------

TEST(MenuOpening, FirstRunShowsTheDefaultsAndStoresOnlyImageEffects) {
    Game g("first");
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

TEST(MenuOpening, LoadingTheWidgetsStoresNothingButImageEffects) {
    const std::string stored =
        R"({"IE": 1, "GE": 1, "ExtraLocks": 1, "Nightmare": 1, "Item": 1, "Vorna": 1, "Mom": 0, "Baby": 0,)"
        R"( "Thael": 0, "Darker": 0, "Quality": 1, "Diff": 4, "Sen": 6.5, "MusicVol": 0.25})";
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
    EXPECT_FLOAT_EQ(m->musicVolumeSlider->value(), 0.25f);
    EXPECT_FLOAT_EQ(ash::audio::Mixer::bus(ash::audio::AudioBus::Music), 0.25f);
    EXPECT_FLOAT_EQ(m->sensitivitySlider->value(), 6.5f);
}

TEST(MenuOpening, ADamagedFileShowsTheDefaultsAndLogsOnce) {
    Game g("damaged", "{\"Mom\": 0, \"Diff\": ");
    EXPECT_EQ(g.errors(), 1);
    ASSERT_TRUE(g.open("Menu"));
    MenuController* m = g.menu();
    EXPECT_TRUE(m->momToggle->isOn());
    EXPECT_FLOAT_EQ(m->diffSlider->value(), 2);
    EXPECT_FLOAT_EQ(m->masterVolumeSlider->value(), 1);
    EXPECT_EQ(g.errors(), 1);
}

TEST(MenuOpening, OptionsOutOfRangeAreHeldToIt) {
    Game g("range", R"({"MasterVol": 7.0, "EffectsVol": -2.0, "Bright": 40.0, "FOV": 300.0, "Diff": 9})");
    ASSERT_TRUE(g.open("Menu"));
    MenuController* m = g.menu();
    EXPECT_FLOAT_EQ(ash::audio::Mixer::master(), 1);
    EXPECT_FLOAT_EQ(ash::audio::Mixer::bus(ash::audio::AudioBus::Effects), 0);
    EXPECT_FLOAT_EQ(ash::render::Display::brightness(), ash::render::Display::kMaxBrightness);
    EXPECT_FLOAT_EQ(m->fovSlider->value(), 100);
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
    g.click("Canvas/MainPage/Darker");
    EXPECT_TRUE(m->darkerToggle->isOn());

    m->diffSlider->setValue(3);
    EXPECT_EQ(m->diffText->text, "Hard");
    EXPECT_TRUE(m->darkerToggle->interactable);
    EXPECT_TRUE(m->darkerToggle->isOn());
    g.click("Canvas/MainPage/Darker");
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
    g.click("Canvas/MainPage/Nightmare");
    EXPECT_EQ(env.fogColor, kRed);
    EXPECT_EQ(g.prefs().getInt("Nightmare", 0), 1);
    // The menu's music follows at once.
    auto* music = g.get<ash::audio::AudioSource>("Music");
    ASSERT_TRUE(music && music->clip());
    EXPECT_NE(music->clip()->name.find("menu-theme-nightmare"), std::string::npos);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NE(g.fileText().find("\"Nightmare\": 1"), std::string::npos);
    g.click("Canvas/MainPage/Nightmare");
    EXPECT_EQ(env.fogColor, kBlack);
}

TEST(MenuSettings, TheEnemyTogglesStoreAllFiveAndTheQualityApplies) {
    Game g("enemies");
    ASSERT_TRUE(g.open("Menu"));
    g.click("Canvas/MainPage/Mom");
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
    g.click("UI/SensMenu/MainMenuButton");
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
        g.click("Canvas/MainPage/Continue");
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
    auto* r = g.get<ash::RectLayout>("Canvas/MainPage/Continue");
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
    g.click("Canvas/MainPage/ControlsButton");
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
    g.click("Canvas/MainPage/Quit");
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
    m->masterVolumeSlider->setValue(0.5f);
    m->musicVolumeSlider->setValue(0.5f);
    g.frames(1);
    EXPECT_NEAR(music->effectiveGain(), full * 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(g.prefs().getFloat("MasterVol", 0), 0.5f);
    // Effects are their own bus: the difficulty click follows only the master volume.
    m->effectsVolumeSlider->setValue(0);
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
    g.menu()->brightnessSlider->setValue(1.6f);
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
        auto* line = g.get<ash::Text>("UI/Captions");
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
        g.click("Canvas/MainPage/HowToButton");
        ASSERT_TRUE(g.at("Canvas/HowToPage")->activeSelf());
        EXPECT_FALSE(g.at("Canvas/MainPage")->activeSelf());
        const std::string text = g.get<ash::Text>("Canvas/HowToPage/Text")->text;
        EXPECT_NE(text.find("eight books"), std::string::npos);
        EXPECT_EQ(text.find("Drag on the right") != std::string::npos, touch) << text;
        if (!touch) {
            EXPECT_NE(text.find("G, pad A: interact"), std::string::npos) << text;
        }
        g.click("Canvas/HowToPage/Back");
        EXPECT_TRUE(g.at("Canvas/MainPage")->activeSelf());
    }
}

}  // namespace
