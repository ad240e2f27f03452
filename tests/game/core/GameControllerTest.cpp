// The game controller driven frame by frame: start-up from the stored settings, pause,
// regeneration, the blood overlay, death and the return to the menu, the interaction ray.
#include "CoreFixture.h"

#include "Scripts/PrefKeys.h"

#include <ash/physics/BoxShape.h>
#include <ash/physics/PhysicsBody.h>
#include <ash/render/Environment.h>
#include <ash/render/Quality.h>
#include <ash/render/RenderScale.h>

#include <gtest/gtest.h>

#include <array>

using namespace coretest;
using ashgrove::GameController;

namespace {

// Runs a GameController frame by frame in a House, or in a bare Bench for the scene without
// references, and checks what it does to the scene. Tests change health, enemy flags, keys or
// positions between frames and read the result after the next one. The groups follow the
// controller's life: settings applied at creation, pause and sensitivity, health and its overlay,
// death and the return to the menu, and the interaction ray. GameController::Instance, the
// EventManager events and the quality settings are shared state, so several tests check who owns
// or resets them.
struct CreationCase {
    const char* name;
    std::map<std::string, int> stored;
    float fogStart, fogEnd;
    ash::Color fog;
    bool vorna, mom, baby, thael, item, map, post;
    int difficulty;
};

class Creation : public ::testing::TestWithParam<CreationCase> {};

// The first checks run before any frame, so the settings must be in place when the house is built.
// Two frames later one object and the fog are read again, in case the running scene overwrites
// them.
TEST_P(Creation, AppliesTheStoredSettings) {
    const CreationCase& c = GetParam();
    House h(c.stored);
    auto& env = h.scene().service<ash::render::Environment>();
    EXPECT_FLOAT_EQ(env.fogStart, c.fogStart);
    EXPECT_FLOAT_EQ(env.fogEnd, c.fogEnd);
    EXPECT_EQ(env.fogColor, c.fog);
    EXPECT_EQ(h.vorna->activeSelf(), c.vorna);
    EXPECT_EQ(h.momObj->activeSelf(), c.mom);
    EXPECT_EQ(h.babyObj->activeSelf(), c.baby);
    EXPECT_EQ(h.thaelis->activeSelf(), c.thael);
    EXPECT_EQ(h.extraItem->activeSelf(), c.item);
    EXPECT_EQ(h.map->activeSelf(), c.map);
    EXPECT_EQ(h.post->enabled(), c.post);
    EXPECT_EQ(h.gc->Difficulty(), c.difficulty);
    EXPECT_FLOAT_EQ(h.gc->Health, 100);
    EXPECT_EQ(h.gc->FPS(), h.fps());
    EXPECT_EQ(GameController::Instance.get(), h.gc);
    h.frames(2);  // the settings hold once the scene runs
    EXPECT_EQ(h.momObj->activeSelf(), c.mom);
    EXPECT_FLOAT_EQ(env.fogEnd, c.fogEnd);
}

const ash::Color kBlack{0, 0, 0, 1}, kRed{1, 0, 0, 1};

// A fallback counts only for a key that is absent: Mom is on in EmptyStore, yet a stored 2
// switches her off in BadValues. Darker pulls the fog in from 15..90 to 6.5..15, and Nightmare
// turns it red.
INSTANTIATE_TEST_SUITE_P(
    StoredSettings, Creation,
    ::testing::Values(
        CreationCase{"EmptyStore", {}, 15, 90, kBlack, false, true, true, true, false, true, false, ashgrove::PrefKeys::Diff.fallback},
        CreationCase{"DarkerNightmare", {{"Darker", 1}, {"Nightmare", 1}}, 6.5f, 15, kRed, false, true, true, true,
                     false, false, false, 2},
        CreationCase{"EnemiesChosen",
                     {{"Vorna", 1}, {"Mom", 0}, {"Baby", 1}, {"Thael", 0}, {"Item", 1}, {"IE", 1}, {"Diff", 4}},
                     15, 90, kBlack, true, false, true, false, true, true, true, 4},
        // Anything but 1 is off; a difficulty outside the table is copied as it is.
        CreationCase{"BadValues", {{"Mom", 2}, {"Darker", 2}, {"Nightmare", 7}, {"Diff", 9}, {"Vorna", -1}}, 15, 90,
                     kBlack, false, false, true, true, false, true, false, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameControllerCreation, TouchAndDesktopRendering) {
    // The anisotropic mode is global, so the touch house, built second, must replace what the
    // desktop house has set.
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "desktop");
        House h({}, touch);
        EXPECT_EQ(h.gc->Mobile(), touch);
        for (auto* w : h.mobileUi) EXPECT_EQ(w->activeSelf(), touch);
        EXPECT_EQ(h.camera->renderingPath,
                  touch ? ash::render::RenderingPath::ProjectDefault : ash::render::RenderingPath::PerPixel);
        EXPECT_EQ(h.camera->allowHdr, !touch);
        EXPECT_EQ(ash::render::Quality::anisotropicMode(),
                  touch ? ash::render::AnisotropicMode::Disabled : ash::render::AnisotropicMode::ForceOn);
    }
    // The editor flag alone makes the touch build too.
    House h({}, false, false);
    h.build();
    // Set after build(), so Mobile() has to follow the flag even once the controller exists.
    h.gc->setMobile(true);
    EXPECT_TRUE(h.gc->Mobile());
}

TEST(GameControllerCreation, QualityLevelFromTheStore) {
    {
        // The inner scope ends this house before the next one is made. The level is global, so the
        // second house must write the fallback and not inherit the 1.
        House a({{"Quality", 1}});
        EXPECT_EQ(ash::render::Quality::level(), 1);
    }
    House b;
    EXPECT_EQ(ash::render::Quality::level(), ashgrove::PrefKeys::Quality.fallback);
}

TEST(GameControllerCreation, SecondControllerAppliesSettingsThenDestroysItself) {
    House h;
    h.frames(1);
    h.vorna->setActive(true);  // "Vorna" is off in the store
    ash::SceneObject* second = nullptr;
    {
        // The duplicate is wired inside the batch and has applied its settings by the time the
        // scope closes; the check on vorna needs no frame.
        ash::Scene::Batch b(h.scene());
        second = &h.scene().create("GameController2");
        h.wire(second->addComponent<GameController>());
    }
    EXPECT_FALSE(h.vorna->activeSelf());  // applied again by the duplicate
    EXPECT_EQ(GameController::Instance.get(), h.gc);
    // A Ref turns empty once its object is destroyed, so it can be tested after the frame, when
    // the plain pointer must no longer be used.
    ash::Ref<ash::SceneObject> gone(second);
    h.frames(1);
    EXPECT_FALSE(gone);
    EXPECT_EQ(GameController::Instance.get(), h.gc);
}

// The duplicate is gone at creation: in the frame before its object is removed it must not
// run the frame a second time (Escape would pause and resume at once, E would raise twice).
TEST(GameControllerCreation, TheDestroyedDuplicateRunsNoFrame) {
    House h;
    h.frames(1);
    int raised = 0;
    auto& listener = h.scene().create("Listener");
    ashgrove::EventManager::OnInteractEvent.subscribe(&listener, [&] { ++raised; });
    {
        ash::Scene::Batch b(h.scene());
        h.wire(h.scene().create("GameController2").addComponent<GameController>());
    }
    h.gc->Health = 50;
    // Both keys go down and exactly one frame runs, so a second toggle or event could only come
    // from the duplicate.
    h.key(ash::Key::Escape, true);
    h.key(ash::Key::E, true);
    h.rt.frame(0.1f);
    EXPECT_EQ(h.rt.time().scale(), 0) << "one pause toggle";
    EXPECT_EQ(raised, 1) << "one interaction event";
    // The live controller regenerates 7.5 * 0.1 = 0.75 in the very frame that pauses, so the
    // opacity is 1 - 0.5075 = 0.4925. A duplicate at its starting health of 100 would have painted
    // 0.
    EXPECT_NEAR(h.blood->color.a, 1 - 50.75f / 100, 1e-4f) << "the overlay of the live controller";
}

TEST(GameControllerCreation, ANewSceneTakesOverTheInstance) {
    House first;
    first.frames(1);
    ASSERT_EQ(GameController::Instance.get(), first.gc);
    first.rt.setScene(std::make_unique<ash::Scene>(first.rt, "Scene"));  // the old house is gone
    EXPECT_FALSE(GameController::Instance);
    // The pointers kept in first refer to the destroyed house until build() fills them again.
    first.build();
    EXPECT_EQ(GameController::Instance.get(), first.gc);
}

// ---- pause ---------------------------------------------------------------------------------

TEST(GameControllerPause, EscapePausesAndResumesWithTheMenuOneFrameLate) {
    House h;
    h.frames(2);
    auto& in = h.rt.input();
    // tap() runs the frame itself, so the pause is already in force on the next line.
    h.tap(ash::Key::Escape);
    EXPECT_EQ(h.rt.time().scale(), 0);
    EXPECT_FALSE(h.sensMenu->activeSelf()) << "the menu follows in the next frame";
    EXPECT_FLOAT_EQ(h.slider->value(), ashgrove::PrefKeys::Sen.fallback) << "no stored \"Sen\": the default";
    EXPECT_FALSE(in.cursorLocked());
    EXPECT_TRUE(in.cursorVisible());

    h.frames(1);
    EXPECT_TRUE(h.sensMenu->activeSelf());
    // Moving the slider is enough to save the value: each paused frame copies it to the store.
    h.slider->setValue(6.25f);
    h.frames(1);
    EXPECT_FLOAT_EQ(ashgrove::PrefKeys::Sen.read(h.rt.prefs()), 6.25f) << "stored every paused frame";

    h.tap(ash::Key::Escape);
    EXPECT_EQ(h.rt.time().scale(), 1);
    EXPECT_TRUE(in.cursorLocked());
    EXPECT_FALSE(in.cursorVisible());
    EXPECT_TRUE(h.sensMenu->activeSelf()) << "still shown in the frame of the resume";
    h.frames(1);
    EXPECT_FALSE(h.sensMenu->activeSelf());
}

TEST(GameControllerPause, StoredSensitivityLoadsIntoTheSlider) {
    House h;
    // Written after the house was built, so the slider has to read the store when the pause begins
    // and not at creation.
    ashgrove::PrefKeys::Sen.write(h.rt.prefs(), 7.5f);
    h.frames(1);
    h.tap(ash::Key::Escape);
    EXPECT_FLOAT_EQ(h.slider->value(), 7.5f);
}

// The touch pause button loads the slider as Escape does, so the stored sensitivity survives the
// paused frames that write the slider back.
TEST(GameControllerPause, StopMenuLoadsTheSliderAndKeepsTheStoredSensitivity) {
    House h;
    ashgrove::PrefKeys::Sen.write(h.rt.prefs(), 7.5f);
    h.frames(1);
    // Remembered because this way into the pause differs from Escape, which frees the cursor.
    const bool cursorShown = h.rt.input().cursorVisible();
    h.gc->StopMenu();
    EXPECT_EQ(h.rt.time().scale(), 0);
    EXPECT_EQ(h.rt.input().cursorVisible(), cursorShown) << "the cursor is left alone";
    h.frames(3);
    EXPECT_TRUE(h.sensMenu->activeSelf());
    EXPECT_FLOAT_EQ(h.slider->value(), 7.5f);
    EXPECT_FLOAT_EQ(ashgrove::PrefKeys::Sen.read(h.rt.prefs()), 7.5f);
    h.slider->setValue(5);
    // No frame has run since the slider moved, so the store still holds 7.5. Loading the slider
    // again here would throw the 5 away.
    h.gc->StopMenu();  // pressed again while paused: the player's new value stays
    h.frames(1);
    EXPECT_FLOAT_EQ(ashgrove::PrefKeys::Sen.read(h.rt.prefs()), 5);
    // Resume locks the cursor whichever way the pause began.
    h.gc->Resume();
    EXPECT_EQ(h.rt.time().scale(), 1);
    EXPECT_TRUE(h.rt.input().cursorLocked());
}

// ---- health --------------------------------------------------------------------------------

struct RegenCase {
    const char* name;
    float start;
    bool momSees, babySees, looking, inHole;
    float perSecond;  // expected change per second of game time
};
constexpr float kStareDrain = -25;  // her drain on "Normal" while the player looks at her

class Regeneration : public ::testing::TestWithParam<RegenCase> {};

TEST_P(Regeneration, AddsHealthOnlyWhenItsConditionsHold) {
    const RegenCase& c = GetParam();
    House h;
    if (c.looking) h.thaelis->transform().setPosition({0, 1.6f, 6});  // straight ahead
    h.frames(1, 0.05f);  // at least one physics step, so casts see her where she stands
    // Stops the case if the apparition is not where the row needs her; the expected rate would
    // then mean nothing.
    ASSERT_EQ(h.look->isLooking(), c.looking);
    h.mom->SeePlayer = c.momSees;
    h.baby->SeePlayer = c.babySees;
    h.fps()->PlayerInHole = c.inHole;
    // Set after the warm-up frame, so that only the one measured frame can change it.
    h.gc->Health = c.start;
    const float dt = 0.1f;
    h.frames(1, dt);
    EXPECT_NEAR(h.gc->Health, c.start + c.perSecond * dt, 1e-4f);
}

// The two sources add up: 7.5 while no enemy sees the player, 10.5 in the hole, 18 for both.
// Looking at her stops both and drains, 50 - 25 * 0.1 = 47.5. At exactly 0 nothing is added. In
// OvershootIsCut 99.9 + 1.8 would be 101.7, so the rate of 1 stands for the 0.1 left up to 100.
INSTANTIATE_TEST_SUITE_P(
    Conditions, Regeneration,
    ::testing::Values(RegenCase{"Unseen", 50, false, false, false, false, 7.5f},
                      RegenCase{"MomSees", 50, true, false, false, false, 0},
                      RegenCase{"BabySees", 50, false, true, false, false, 0},
                      RegenCase{"LookingAtApparition", 50, false, false, true, false, kStareDrain},
                      RegenCase{"HoleAndUnseen", 50, false, false, false, true, 18},
                      RegenCase{"HoleWhileChased", 50, true, true, false, true, 10.5f},
                      RegenCase{"HoleButLooking", 50, false, false, true, true, kStareDrain},
                      RegenCase{"ExactlyZero", 0, false, false, false, true, 0},
                      RegenCase{"Full", 100, false, false, false, true, 0},
                      RegenCase{"OvershootIsCut", 99.9f, false, false, false, true, 1}),  // 99.9 -> 100
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameControllerHealth, NoRegenerationWhilePaused) {
    House h;
    h.frames(1);
    h.gc->Health = 40;
    h.gc->StopMenu();
    // Three seconds that would give 22.5 health if the game clock were running.
    h.frames(30, 0.1f);
    EXPECT_FLOAT_EQ(h.gc->Health, 40);
}

// The opacity is 1 - health / 100, held at 0 or above, and after is the health once the frame has
// cut it to 100.
struct BloodCase {
    float health;
    float opacity;
    float after;  // health after the frame
};

TEST(GameControllerHealth, BloodOverlayFollowsHealthAndTheClamp) {
    // 150 would give an opacity of -0.5; it has to come out as 0, with the health cut to 100 in
    // the same frame.
    const BloodCase cases[] = {{100, 0, 100}, {75, 0.25f, 75}, {20, 0.8f, 20}, {0, 1, 0}, {150, 0, 100}};
    House h;
    h.frames(1);
    h.mom->SeePlayer = true;  // no regeneration
    for (const BloodCase& c : cases) {
        SCOPED_TRACE(c.health);
        h.gc->Health = c.health;
        h.frames(1);
        EXPECT_NEAR(h.blood->color.a, c.opacity, 1e-5f);
        EXPECT_FLOAT_EQ(h.gc->Health, c.after);
        // The overlay keeps its own colour.
        EXPECT_FLOAT_EQ(h.blood->color.r, 0.5f);
        EXPECT_FLOAT_EQ(h.blood->color.g, 0.1f);
        EXPECT_FLOAT_EQ(h.blood->color.b, 0.05f);
    }
    // 99.9 with both regenerations passes 100 within the frame: no blood, then cut back.
    h.mom->SeePlayer = false;
    h.fps()->PlayerInHole = true;
    h.gc->Health = 99.9f;
    // 99.9 + 18 * 0.1 = 101.7, so the raw opacity would be slightly negative.
    h.frames(1, 0.1f);
    EXPECT_FLOAT_EQ(h.blood->color.a, 0);
    EXPECT_FLOAT_EQ(h.gc->Health, 100);
}

// ---- death ---------------------------------------------------------------------------------

struct GameOverCounter : ash::Behaviour {
    ASH_COMPONENT(GameOverCounter, ash::Behaviour)
    int count = 0;
    // Subscribed only while enabled, so the counter leaves the shared event together with its
    // scene.
    void onEnabled() override { ashgrove::EventManager::OnGameOverEvent.subscribe(this, [this] { ++count; }); }
    void onDisabled() override { ashgrove::EventManager::OnGameOverEvent.unsubscribe(this); }
};
void GameOverCounter::describe(ash::TypeBuilder<GameOverCounter>&) {}

// A house with a counter on the game-over event and a note of whether the death screen was showing
// when a scene was loaded.
struct Death : ::testing::Test {
    House h;
    GameOverCounter* counter{};
    bool gameOverShownAtLoad = false;
    void SetUp() override {
        // The component type is registered before the first object asks for it.
        ash::Registry::global().add<GameOverCounter>();
        counter = &h.scene().create("Listener").addComponent<GameOverCounter>();
        // Read inside the callback, because only there is it certain what was on screen at the
        // moment of loading.
        h.onLoad = [this](const std::string&) { gameOverShownAtLoad = h.gameOver->activeSelf(); };
        h.frames(1);
    }
    // Runs frames of `dt` until `seconds` of real time have passed.
    void run(float seconds, float dt = 0.1f) {
        // Adding 0.5 rounds to the nearest frame count. 7.8 / 0.1 may come out just under 78 in
        // floating point, and cutting it off would lose a frame.
        for (int i = 0, n = int(seconds / dt + 0.5f); i < n; ++i) h.rt.frame(dt);
    }
};

TEST_F(Death, RunsOnceWithTheRagdollAtThePlayersPose) {
    // The pose is copied before the blow, as the ragdoll must appear where the player stood while
    // alive.
    const ash::Vec3 pos = h.player->transform().position();
    const ash::Quat rot = h.player->transform().rotation();
    h.gc->Health = -3;
    h.frames(1);
    EXPECT_FALSE(h.ui->activeSelf());
    EXPECT_TRUE(h.ragdoll->activeSelf());
    EXPECT_FALSE(h.player->activeSelf());
    EXPECT_NEAR(glm::distance(h.ragdoll->transform().position(), pos), 0, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(h.ragdoll->transform().rotation(), rot)), 1, 1e-5f);
    // The health of -3 is raised to 0 in the frame of the death.
    EXPECT_FLOAT_EQ(h.gc->Health, 0);
    for (auto* w : h.mobileUi) EXPECT_FALSE(w->activeSelf());
    EXPECT_EQ(counter->count, 1);
    EXPECT_FLOAT_EQ(h.blood->color.a, 1);

    // Health falls below zero again, but the sequence may not restart: the counter stays at 1.
    h.gc->Health = -10;  // a later blow on the dead player
    h.frames(3);
    EXPECT_EQ(counter->count, 1);
    EXPECT_TRUE(h.loads.empty());
}

TEST_F(Death, MenuLoadsEightSecondsLater) {
    h.gc->Health = -1;
    // This frame handles the death. The next 7.8 s stay just short of the eight and 0.3 s more go
    // past them, which leaves room for rounding in the added steps.
    h.rt.frame(0.1f);
    run(7.8f);
    EXPECT_TRUE(h.loads.empty());
    EXPECT_TRUE(h.gameOver->activeSelf()) << "the death screen shows for the whole wait";
    run(0.3f);
    ASSERT_EQ(h.loads, std::vector<std::string>{"Menu"});
    EXPECT_TRUE(gameOverShownAtLoad);
    // The menu's buttons answer the pointer only with the cursor free.
    EXPECT_FALSE(h.rt.input().cursorLocked());
    EXPECT_TRUE(h.rt.input().cursorVisible());
}

TEST_F(Death, PauseStopsTheDelay) {
    h.gc->Health = -1;
    h.rt.frame(0.1f);
    run(4);
    h.tap(ash::Key::Escape, 0.1f);
    run(20);
    EXPECT_TRUE(h.loads.empty());
    h.tap(ash::Key::Escape, 0.1f);
    // 4 s before the pause and 3.7 s after it fall short of eight, and 0.4 s more pass it. Had the
    // 20 paused seconds counted, the menu would have loaded long ago.
    run(3.7f);
    EXPECT_TRUE(h.loads.empty());
    run(0.4f);
    EXPECT_EQ(h.loads, std::vector<std::string>{"Menu"});
}

TEST_F(Death, DropsTheHeldTool) {
    auto& tool = h.scene().create("Crowbar");
    tool.setTag("crowbar");
    tool.addComponent<ash::BoxShape>();
    tool.addComponent<ash::PhysicsBody>();
    // Hidden, flagged and recorded in heldObject: the state a pick-up leaves behind.
    tool.setActive(false);
    auto& dropPoint = h.scene().create("DropSP");
    dropPoint.transform().setPosition({1, 1, 1});
    h.drop->DropSP = &dropPoint.transform();
    h.drop->heldObject = &tool;
    h.inventory->HaveCrowbar = true;
    // Lets the inventory derive from the flag that something is carried; the drop depends on it.
    h.frames(1);
    h.gc->Health = -1;
    // No key is pressed, so the drop can only come from the death itself.
    h.frames(1);
    EXPECT_TRUE(tool.activeSelf());
    EXPECT_FALSE(h.inventory->HaveCrowbar);
    EXPECT_FALSE(h.drop->heldObject);
}

TEST(GameControllerMenu, MainMenuFreesTheCursorAndLoadsTheMenu) {
    House h;
    h.frames(1);
    h.gc->MainMenu();
    EXPECT_FALSE(h.rt.input().cursorLocked());
    EXPECT_TRUE(h.rt.input().cursorVisible());
    // The cursor is free at once, while the load is checked after a frame has run.
    h.frames(1);
    EXPECT_EQ(h.loads, std::vector<std::string>{"Menu"});
}

// ---- the interaction ray -----------------------------------------------------------------

struct RayWorld : ::testing::Test {
    House h;
    ash::SceneObject* box{};
    ash::BoxShape* collider{};
    std::vector<std::pair<bool, ash::SceneObject*>> seen;  // isHit and Obj at each interaction
    ash::SceneObject* listener{};

    void SetUp() override {
        box = &h.scene().create("Box");
        // Straight ahead at eye height. The box reaches 0.5 m towards the player, so its near face
        // is 1.5 m away, well within the reach of 3.
        box->transform().setPosition({0, 1.6f, 2});
        // A layer of its own, so that a test can take just this box out of the ray's mask.
        box->setLayer(5);
        collider = &box->addComponent<ash::BoxShape>();
        listener = &h.scene().create("Listener");
        // The handler asks the controller through Instance while the event is being raised, and so
        // records the ray result that listeners get to see.
        ashgrove::EventManager::OnInteractEvent.subscribe(listener, [this] {
            auto* gc = GameController::Instance.get();
            seen.emplace_back(gc->isHit(), gc->Obj());
        });
        h.frames(1);
    }
};

TEST_F(RayWorld, HitWithinDistanceAndLayer) {
    EXPECT_TRUE(h.gc->isHit());
    EXPECT_EQ(h.gc->Obj(), box);

    box->transform().setPosition({0, 1.6f, 3.6f});  // face at 3.1 m, beyond the reach of 3
    h.frames(2);
    EXPECT_FALSE(h.gc->isHit());
    EXPECT_EQ(h.gc->Obj(), nullptr);
    // The same box at 3.1 m is hit again, so distance alone was the reason for the miss.
    h.gc->Distance = 4;
    h.frames(1);
    EXPECT_TRUE(h.gc->isHit());

    // Distance is still 4 here, which leaves the layer mask as the only cause of this miss.
    h.gc->rayLayer = ash::LayerMask::all().without(5);
    h.frames(1);
    EXPECT_FALSE(h.gc->isHit());
}

TEST_F(RayWorld, TriggersAreIgnoredByDefault) {
    collider->isTrigger = true;
    h.frames(2);
    EXPECT_FALSE(h.gc->isHit());
}

TEST_F(RayWorld, ObjIsTheColliderObjectNotTheBodyObject) {
    box->addComponent<ash::PhysicsBody>().isKinematic = true;
    // With the parent's own collider off, the ray can only strike the child, which has a collider
    // but no body. Obj must name that child and not the parent with the body.
    collider->setEnabled(false);
    auto& part = h.scene().create("Handle", box);
    part.addComponent<ash::BoxShape>();
    h.frames(2);
    EXPECT_EQ(h.gc->Obj(), &part);
}

TEST_F(RayWorld, EraisesTheEventWithThisFramesRay) {
    // The frame in SetUp left the ray on the box, so an event raised with an old result would
    // report a hit here.
    box->transform().setPosition({0, 1.6f, 40});
    h.tap(ash::Key::E);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].first);
    EXPECT_EQ(seen[0].second, nullptr);
    box->transform().setPosition({0, 1.6f, 2});
    h.frames(1);  // the moved box reaches the physics world at the next step
    h.tap(ash::Key::E);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[1].first);
    EXPECT_EQ(seen[1].second, box);
    h.frames(3);
    EXPECT_EQ(seen.size(), 2u) << "one press, one event";

    // While paused the ray is cast and E still raises the event.
    h.gc->StopMenu();
    box->transform().setPosition({0, 1.6f, 40});
    h.frames(1);
    h.tap(ash::Key::E);
    ASSERT_EQ(seen.size(), 3u);
    // Raises the event directly, with neither a key nor a frame.
    h.gc->Interact();
    EXPECT_EQ(seen.size(), 4u);
}

// ---- bad scenes ----------------------------------------------------------------------------

TEST(GameControllerMissing, RunsWithoutReferencesAndReportsEachOnce) {
    Bench b;
    ash::log::Capture log;
    GameController* gc = nullptr;
    {
        // Nothing is wired before the batch closes, so the controller starts with its references
        // empty.
        ash::Scene::Batch batch(b.scene());
        gc = &b.scene().create("GameController").addComponent<GameController>();
    }
    b.frames(5);
    // Pause, resume, death and interaction follow one another, so each of these paths runs without
    // its references.
    b.tap(ash::Key::Escape);
    b.frames(2);
    b.tap(ash::Key::Escape);
    gc->Health = -5;
    b.tap(ash::Key::E);
    b.frames(3);
    // Many frames have passed by now, so a message repeated per frame would be counted more than
    // once.
    EXPECT_EQ(log.count("GameController on 'GameController': Camera is not set"), 1);
    EXPECT_EQ(log.count("GameController on 'GameController': SensMenu is not set"), 1);
    EXPECT_EQ(log.count("GameController on 'GameController': Mom is not set"), 1);
    EXPECT_EQ(log.count("GameController on 'GameController': Player is not set"), 1);
    EXPECT_FALSE(gc->isHit());
    EXPECT_TRUE(b.loads.empty());
}

}  // namespace

// The first start: with no stored quality the house's first timed frames pick the level (each
// frame's work time here stands for the runner's, by the level in force); a stored level, or
// frames nobody timed (headless), leave the store alone.
struct FirstRunCase {
    const char* name;
    std::map<std::string, int> stored;
    std::array<float, 6> levelMs;  // a frame's work at each level; 0: frames are not timed
    int quality;                   // stored afterwards (-1: still absent)
    int renderScale;               // stored afterwards (-1: absent)
    int levelInForce;
};

class FirstRun : public ::testing::TestWithParam<FirstRunCase> {};

TEST_P(FirstRun, PicksAndStoresTheLevelThatHoldsTheBudget) {
    using ash::render::Quality;
    using ash::render::RenderScale;
    const FirstRunCase& c = GetParam();
    House h(c.stored, false, false);
    RenderScale::setSetting(h.rt.prefs().getInt("RenderScale", 0));  // as the runner does before the scene
    h.build();
    for (int i = 0; i < 600; ++i) {
        h.frames(1);
        if (c.levelMs[0] > 0) RenderScale::reportFrame(c.levelMs[std::size_t(Quality::level())] * RenderScale::inForce() / 100.0f);
    }
    auto& p = h.rt.prefs();
    EXPECT_EQ(p.hasKey("Quality") ? p.getInt("Quality", 0) : -1, c.quality);
    EXPECT_EQ(p.hasKey("RenderScale") ? p.getInt("RenderScale", 0) : -1, c.renderScale);
    EXPECT_EQ(Quality::level(), c.levelInForce);
    // Measured at full scale, then the player's setting (automatic unless stored) is back.
    EXPECT_EQ(RenderScale::setting(), c.stored.count("RenderScale") ? c.stored.at("RenderScale") : 0);
}

INSTANTIATE_TEST_SUITE_P(
    FirstStart, FirstRun,
    ::testing::Values(FirstRunCase{"FastMachine", {}, {2, 3, 4, 6, 9, 20}, 4, 0, 4},
                      FirstRunCase{"HoldsTheDefault", {}, {3, 4, 6, 13, 25, 50}, 3, 0, 3},
                      FirstRunCase{"SlowMachine", {}, {8, 14, 25, 40, 80, 160}, 2, 0, 2},
                      FirstRunCase{"KeepsAChosenScale", {{"RenderScale", 80}}, {8, 14, 25, 40, 80, 160}, 2, 80, 2},
                      FirstRunCase{"StoredLevelIsKept", {{"Quality", 1}}, {1, 1, 1, 1, 1, 1}, 1, -1, 1},
                      FirstRunCase{"UntimedFramesStoreNothing", {}, {0, 0, 0, 0, 0, 0}, -1, -1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The player's own choice during the first seconds wins, and a house left before the pick does
// not leave the render scale fixed at the full scale it measured at.
TEST(FirstRunInterrupted, ThePlayersChoiceWinsAndLeavingRestoresTheScale) {
    using ash::render::Quality;
    using ash::render::RenderScale;
    struct Case {
        const char* name;
        bool choose;       // the player stores a level and a scale after 30 timed frames
        bool leave;        // the house goes after 30 timed frames
        int quality;       // stored afterwards (-1: absent)
        int setting;       // the render scale setting afterwards
    };
    const Case cases[] = {{"ChoosesALevel", true, false, 1, 70}, {"LeavesTheHouse", false, true, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        House h({}, false, false);
        h.build();
        for (int i = 0; i < 30; ++i) {
            h.frames(1);
            RenderScale::reportFrame(40);  // slow: the probe would go down a level
        }
        EXPECT_EQ(RenderScale::setting(), 100);  // measuring at full scale
        if (c.choose) {
            h.rt.prefs().setInt("Quality", 1);
            Quality::set(1, true);
            h.rt.prefs().setInt("RenderScale", 70);
            RenderScale::setSetting(70);
        }
        if (c.leave) h.rt.setScene(std::make_unique<ash::Scene>(h.rt, "elsewhere"));
        for (int i = 0; i < 400; ++i) {
            h.frames(1);
            RenderScale::reportFrame(40);
        }
        auto& p = h.rt.prefs();
        EXPECT_EQ(p.hasKey("Quality") ? p.getInt("Quality", 0) : -1, c.quality);
        EXPECT_EQ(RenderScale::setting(), c.setting);
        if (c.choose) {
            EXPECT_EQ(Quality::level(), 1);
        }
    }
}
