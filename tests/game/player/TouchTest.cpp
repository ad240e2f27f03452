// The touch controls driven through real pointer events and the widget system's routing.
#include "PlayerKit.h"

#include "Scripts/CrouchButtons.h"
#include "Scripts/ObjectTransformByMobile.h"
#include "Scripts/PCTexts.h"
#include "Scripts/PrefKeys.h"
#include "Scripts/Touchpad.h"
#include "Vorna/ButtonHoldDetector.h"

#include <gtest/gtest.h>

using playertest::Kit;
using playertest::kDt;
constexpr float kSen = ashgrove::PrefKeys::Sen.fallback;  // no stored sensitivity
using playertest::Vec2;
using playertest::Vec3;

namespace {

constexpr Vec2 kStickCentre{200, 200};

Vec2 knob(const ashgrove::SimpleJoystick& js) { return js.handle->anchoredPosition; }

// Joystick

struct StickCase {
    const char* name;
    Vec2 offset;  // of the finger from the base's centre, in canvas units
    Vec2 input;
};
class Stick : public ::testing::TestWithParam<StickCase> {};

TEST_P(Stick, DeflectionDeadZoneAndKnob) {
    const StickCase& c = GetParam();
    Kit k;
    auto& js = k.joystick();
    k.frames(1);
    EXPECT_EQ(knob(js), Vec2(0)) << "start puts the knob home";
    k.press(3, kStickCentre);
    k.frames(1);
    EXPECT_EQ(js.activePointerId(), 3);
    EXPECT_EQ(js.inputDirection, Vec2(0));
    k.drag(3, kStickCentre + c.offset * 0.5f + Vec2(1));
    k.drag(3, kStickCentre + c.offset);  // the finger may leave the stick's area
    k.frames(1);
    EXPECT_NEAR(js.inputDirection.x, c.input.x, 1e-5f);
    EXPECT_NEAR(js.inputDirection.y, c.input.y, 1e-5f);
    EXPECT_EQ(js.GetInputDirection(), js.inputDirection);
    EXPECT_NEAR(knob(js).x, c.input.x * 100, 1e-3f);
    EXPECT_NEAR(knob(js).y, c.input.y * 100, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, Stick,
                         ::testing::Values(StickCase{"HalfWay", {50, 0}, {0.5f, 0}},
                                           StickCase{"Beyond", {0, 300}, {0, 1}},  // the knob rests at 100
                                           StickCase{"InsideTheDeadZone", {9, 0}, {0, 0}},
                                           StickCase{"JustOutsideTheDeadZone", {11, 0}, {0.11f, 0}},
                                           StickCase{"DownLeft", {-30, -40}, {-0.3f, -0.4f}},
                                           StickCase{"BeyondDiagonally", {300, 400}, {0.6f, 0.8f}},
                                           StickCase{"Centre", {0, 0}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StickOwnership, ASecondFingerChangesNothingAndLiftingTheOwnerRecentres) {
    Kit k;
    auto& js = k.joystick();
    k.frames(1);
    k.press(0, kStickCentre + Vec2(50, 0));
    k.frames(1);
    k.press(1, kStickCentre + Vec2(-80, 0));
    k.frames(1);
    EXPECT_EQ(js.activePointerId(), 0);
    EXPECT_NEAR(js.inputDirection.x, 0.5f, 1e-5f);
    k.drag(1, kStickCentre + Vec2(0, -90));
    k.frames(1);
    EXPECT_NEAR(js.inputDirection.x, 0.5f, 1e-5f);
    k.release(1, kStickCentre + Vec2(0, -90));  // does not release the stick
    k.frames(1);
    EXPECT_EQ(js.activePointerId(), 0);
    EXPECT_NEAR(js.inputDirection.x, 0.5f, 1e-5f);
    EXPECT_NEAR(knob(js).x, 50, 1e-3f);
    // The owner wanders far off the stick: still its finger, clamped to the rim.
    k.drag(0, {900, 200});
    k.frames(1);
    EXPECT_NEAR(js.inputDirection.x, 1, 1e-5f);
    k.release(0, {900, 200});
    k.frames(1);
    EXPECT_EQ(js.activePointerId(), -1);
    EXPECT_EQ(js.inputDirection, Vec2(0));
    EXPECT_EQ(knob(js), Vec2(0));
    // Free again for the next finger.
    k.press(1, kStickCentre + Vec2(0, 20));
    k.frames(1);
    EXPECT_EQ(js.activePointerId(), 1);
    EXPECT_NEAR(js.inputDirection.y, 0.2f, 1e-5f);
}

TEST(StickLayout, TheKnobFollowsTheFingerWhereverTheBaseIsAnchored) {
    Kit k;
    auto& js = k.joystick();
    // The base moved off its anchor: its centre is now at screen (240, 170).
    js.background->anchoredPosition = {40, -30};
    // And a stick whose touch area is centred on its pivot, anchored at the area's corner.
    auto& area2 = k.rect("Area2", {950, 250}, {300, 300});  // 800..1100 x 100..400
    auto& a2 = *area2.getComponent<ash::RectLayout>();
    a2.pivot = {0.5f, 0.5f};
    auto& base2 = k.scene().create("Base2", &area2);
    auto& b2 = base2.addComponent<ash::RectLayout>();
    b2.anchorMin = b2.anchorMax = {0, 0};
    b2.anchoredPosition = {60, 60};  // centre at screen (860, 160)
    b2.sizeDelta = {100, 100};
    base2.addComponent<ash::Image>();
    auto& knob2 = k.scene().create("Knob2", &base2);
    auto& kn2 = knob2.addComponent<ash::RectLayout>();
    auto& js2 = area2.addComponent<ashgrove::SimpleJoystick>();
    js2.background = &b2;
    js2.handle = &kn2;
    k.frames(1);

    k.press(0, Vec2(240, 170) + Vec2(0, 60));
    k.press(1, Vec2(860, 160) + Vec2(-25, 0));
    k.frames(1);
    EXPECT_NEAR(js.inputDirection.x, 0, 1e-5f);
    EXPECT_NEAR(js.inputDirection.y, 0.6f, 1e-5f);
    EXPECT_NEAR(js2.inputDirection.x, -0.25f, 1e-5f);
    EXPECT_NEAR(js2.inputDirection.y, 0, 1e-5f);
    // The knob's centre lands under the finger.
    const ash::UiRect r = kn2.screenRect();
    EXPECT_NEAR(r.center().x, 835, 1e-3f);
    EXPECT_NEAR(r.center().y, 160, 1e-3f);
}

TEST(StickLayout, NoBackgroundIsReportedOnceAndGivesNoInput) {
    Kit k;
    ash::log::Capture logs;
    auto& js = k.joystick();
    js.background = nullptr;
    k.frames(1);
    k.press(0, kStickCentre + Vec2(50, 0));
    k.frames(1);
    k.drag(0, kStickCentre + Vec2(60, 0));
    k.frames(1);
    EXPECT_EQ(js.inputDirection, Vec2(0));
    EXPECT_EQ(logs.count(ash::log::Level::Error), 1);
}

// The stick moving a real player in the touch build, and the mouse acting as the finger.

TEST(TouchBuild, AHalfDeflectedStickWalksAtHalfSpeed) {
    Kit k;
    k.rt.platform().touch = true;
    auto& fps = k.makePlayer();
    auto& js = k.joystick();
    fps.joystick = &js;
    k.frames(10);
    k.rt.input().setAxis("Vertical", 1);  // keys do nothing in the touch build
    k.frames(1);
    EXPECT_NEAR(k.measureSpeed(30), 0, 1e-4f);
    EXPECT_FALSE(fps.isWalking());

    k.press(0, kStickCentre + Vec2(0, 50));
    k.frames(1);
    EXPECT_NEAR(k.measureSpeed(60), 5.25f / 2, 0.03f);
    EXPECT_TRUE(fps.isWalking());
    // A deflection inside the dead zone neither moves nor counts as walking.
    k.drag(0, kStickCentre + Vec2(6, 6));
    k.frames(1);
    EXPECT_NEAR(k.measureSpeed(30), 0, 1e-4f);
    EXPECT_FALSE(fps.isWalking());
    k.drag(0, kStickCentre + Vec2(300, 0));
    k.frames(1);
    const Vec3 a = k.feet();
    k.frames(60);
    EXPECT_NEAR(k.feet().x - a.x, 5.25f, 0.05f);  // full right
}

TEST(TouchBuild, TheMouseDrivesTheStickAsOneFinger) {
    Kit k;
    k.rt.platform().touch = true;
    auto& fps = k.makePlayer();
    auto& js = k.joystick();
    fps.joystick = &js;
    k.frames(2);  // the controller has freed the cursor
    ASSERT_FALSE(k.rt.input().cursorLocked());
    k.rt.input().mouseMove(kStickCentre + Vec2(-50, 0));
    k.rt.input().mouseButton(0, true);
    k.frames(1);
    EXPECT_EQ(js.activePointerId(), -1);  // the mouse is pointer -1
    EXPECT_TRUE(js.isHeld());
    EXPECT_NEAR(js.inputDirection.x, -0.5f, 1e-5f);
    k.press(0, kStickCentre + Vec2(0, -60));  // a finger cannot take the stick from the mouse
    k.frames(1);
    EXPECT_EQ(js.activePointerId(), -1);
    EXPECT_NEAR(js.inputDirection.x, -0.5f, 1e-5f);
    k.release(0, kStickCentre + Vec2(0, -60));
    k.rt.input().mouseMove(kStickCentre + Vec2(0, 80));
    k.frames(1);
    EXPECT_NEAR(js.inputDirection.y, 0.8f, 1e-5f);
    k.rt.input().mouseButton(0, false);
    k.frames(1);
    EXPECT_FALSE(js.isHeld());
    EXPECT_EQ(js.inputDirection, Vec2(0));
}

TEST(TouchBuild, NoJoystickSetIsReportedOnceAndStandsStill) {
    Kit k;
    k.rt.platform().touch = true;
    ash::log::Capture logs;
    k.makePlayer();
    k.frames(10);
    EXPECT_NEAR(k.measureSpeed(10), 0, 1e-4f);
    EXPECT_EQ(logs.count(ash::log::Level::Error), 1);
}

// Look pad

struct Pad {
    Kit k;
    ashgrove::SimpleTouchPad* pad = nullptr;
    Pad() {
        k.rt.platform().touch = true;
        k.makePlayer();
        ash::Scene::Batch b(k.scene());
        auto& o = k.rect("LookPad", {640, 0}, {640, 720});
        pad = &o.addComponent<ashgrove::SimpleTouchPad>();
        pad->playerTransform = &k.player->transform();
        pad->cameraTransform = &k.camera->transform();
    }
};

// The pad turns by the distance the finger moved: pixels x sensitivity / 60 degrees (what a
// drag gave at 60 frames per second when the turn was scaled by the frame time).
constexpr float kPerPixel = ashgrove::SimpleTouchPad::kDegreesPerPixel;

TEST(LookPad, ADragTurnsOnceByDistanceTimesSensitivity) {
    Pad p;
    Kit& k = p.k;
    k.frames(1);
    k.press(1, {900, 300});
    k.frames(1);
    EXPECT_TRUE(p.pad->isDragging());
    EXPECT_EQ(p.pad->touchId(), 1);
    EXPECT_NEAR(k.yaw(), 0, 1e-4f);
    k.drag(1, {950, 320});
    k.frames(1);
    EXPECT_NEAR(k.yaw(), 50 * kSen * kPerPixel, 1e-3f);
    EXPECT_NEAR(k.pitch(), -20 * kSen * kPerPixel, 1e-3f);  // finger up looks up
    // The finger stays down but does not move: no further turn.
    k.frames(5);
    EXPECT_NEAR(k.yaw(), 50 * kSen * kPerPixel, 1e-3f);
    EXPECT_NEAR(k.pitch(), -20 * kSen * kPerPixel, 1e-3f);
    // Two drags in one frame: both distances count.
    k.drag(1, {960, 320});
    k.drag(1, {980, 320});
    k.frames(1);
    EXPECT_NEAR(k.yaw(), (50 + 30) * kSen * kPerPixel, 1e-3f);
}

// The same 100 px swipe over a third of a second, at several frame rates.
class LookPadFrameRate : public ::testing::TestWithParam<int> {};

TEST_P(LookPadFrameRate, TheSameSwipeTurnsTheSameWhateverTheFrameRate) {
    const int fps = GetParam();
    Pad p;
    Kit& k = p.k;
    const float dt = 1.0f / float(fps);
    k.frames(1, dt);
    k.press(1, {900, 300});
    k.frames(1, dt);
    const int steps = fps / 3;
    for (int i = 1; i <= steps; ++i) {
        k.drag(1, {900 + 100.0f * float(i) / float(steps), 300});
        k.frames(1, dt);
    }
    EXPECT_NEAR(k.yaw(), 100 * kSen * kPerPixel, 1e-2f);  // 5.83 degrees
}

INSTANTIATE_TEST_SUITE_P(Fps, LookPadFrameRate, ::testing::Values(30, 60, 120),
                         [](const auto& info) { return "At" + std::to_string(info.param) + "Fps"; });

TEST(LookPad, OneFingerOwnsThePad) {
    Pad p;
    Kit& k = p.k;
    k.frames(1);
    k.press(1, {900, 300});
    k.press(2, {1000, 300});
    k.frames(1);
    EXPECT_EQ(p.pad->touchId(), 1);
    k.drag(2, {1100, 500});
    k.frames(1);
    EXPECT_NEAR(k.yaw(), 0, 1e-4f);
    k.release(2, {1100, 500});
    k.frames(1);
    EXPECT_TRUE(p.pad->isDragging());
    k.release(1, {900, 300});
    k.frames(1);
    EXPECT_FALSE(p.pad->isDragging());
    EXPECT_EQ(p.pad->touchId(), -1);
}

TEST(LookPad, TakesTheStoredSensitivityWhileDragging) {
    Pad p;
    Kit& k = p.k;
    ashgrove::PrefKeys::Sen.write(k.rt.prefs(), 2);
    k.frames(1);
    EXPECT_FLOAT_EQ(p.pad->Xsensitivity, kSen) << "only while dragging";
    k.press(1, {900, 300});
    k.drag(1, {930, 300});
    k.frames(1);
    EXPECT_FLOAT_EQ(p.pad->Xsensitivity, 2);
    EXPECT_FLOAT_EQ(p.pad->Ysensitivity, 2);
    EXPECT_NEAR(k.yaw(), 30 * 2 * kPerPixel, 1e-3f);
    ashgrove::PrefKeys::Sen.write(k.rt.prefs(), 5);
    k.drag(1, {960, 300});
    k.frames(1);
    EXPECT_NEAR(k.yaw(), (30 * 2 + 30 * 5) * kPerPixel, 1e-3f);
}

TEST(LookPad, PitchStopsAtEightyAndTheMouseLooksNoMore) {
    Pad p;
    Kit& k = p.k;
    k.frames(1);
    k.press(1, {900, 700});
    k.frames(1);
    // 700 px down turns 700 x 3.5 / 60 = 41 degrees: three such swipes pass the limit.
    for (int swipe = 0; swipe < 3; ++swipe) {
        k.release(1, {900, 0});
        k.press(1, {900, 700});
        for (int i = 0; i < 10; ++i) {
            k.drag(1, {900, 700.0f - 70 * float(i + 1)});
            k.rt.input().mouseMotion({0, 500});  // ignored in the touch build
            k.frames(1, 0.1f);
        }
    }
    EXPECT_FLOAT_EQ(p.pad->cameraRotationX(), 80);
    EXPECT_NEAR(k.pitch(), 80, 0.01f);
    for (int swipe = 0; swipe < 5; ++swipe) {
        k.release(1, {900, 700});
        k.press(1, {900, 0});
        for (int i = 0; i < 10; ++i) {
            k.drag(1, {900, 70.0f * float(i + 1)});
            k.frames(1, 0.1f);
        }
    }
    EXPECT_FLOAT_EQ(p.pad->cameraRotationX(), -80);
}

// Trap button

TEST(HoldDetector, HoldingTheTrapButtonTriesFreeAndLogsEveryFrame) {
    Kit k;
    auto& fps = k.makePlayer();
    ashgrove::ButtonHoldDetector* detector = nullptr;
    {
        ash::Scene::Batch batch(k.scene());
        auto& button = k.rect("RemoveTrap", {1000, 100}, {120, 120}).addComponent<ash::Button>();
        detector = &k.scene().create("Holder").addComponent<ashgrove::ButtonHoldDetector>();
        detector->targetButton = &button;
        detector->FPS = &fps;
        button.onPress.push_back({detector, "ODown"});
        button.onRelease.push_back({detector, "OUp"});
    }
    auto& det = *detector;
    const std::string msg = "RemoveTrap butonuna basılı tutuluyor...";

    ash::log::Capture logs;
    k.frames(2);
    EXPECT_FALSE(fps.isTryFree);
    k.press(4, {1050, 150});
    k.frames(1);
    EXPECT_TRUE(det.isHolding);
    EXPECT_TRUE(fps.isTryFree);
    EXPECT_EQ(logs.count(msg), 1);
    k.frames(3);
    EXPECT_EQ(logs.count(msg), 4);
    EXPECT_TRUE(logs.contains(ash::log::Level::Debug, msg));
    k.release(4, {1300, 700});  // let go anywhere
    k.frames(1);
    EXPECT_FALSE(det.isHolding);
    EXPECT_FALSE(fps.isTryFree);
    k.frames(3);
    EXPECT_EQ(logs.count(msg), 4);
    EXPECT_EQ(logs.count(ash::log::Level::Error), 0);
}

// Crouch button

struct Buttons {
    Kit k;
    ashgrove::FirstPersonController* fps = nullptr;
    ash::SceneObject *stand = nullptr, *crouch = nullptr, *parent = nullptr;
    ash::Button* button = nullptr;
    Buttons() {
        k.box("Bed", {0, 2.1f, 0}, {3, 0.2f, 3});
        fps = &k.makePlayer({0, 0, -3});
        ash::Scene::Batch b(k.scene());
        parent = &k.rect("CrouchButtonParent", {1100, 300}, {100, 100}, nullptr, false);
        auto& bo = k.rect("CrouchButton", {0, 0}, {100, 100}, parent);
        button = &bo.addComponent<ash::Button>();
        button->onClick.push_back({fps, "C"});
        stand = &k.rect("Stand", {0, 0}, {100, 100}, &bo, false);
        crouch = &k.rect("Crouch", {0, 0}, {100, 100}, &bo, false);
        auto& cb = k.scene().create("CrouchButtons").addComponent<ashgrove::CrouchButtons>();
        cb.Stand = stand;
        cb.Crouch = crouch;
        cb.CrouchButton = button;
        cb.CrouchButtonParent = parent;
        cb.Player = fps;
    }
    void tap() {
        k.press(0, {1150, 350});
        k.release(0, {1150, 350});
    }
};

TEST(CrouchButton, StatesFollowThePlayer) {
    Buttons b;
    Kit& k = b.k;
    k.frames(2);
    EXPECT_TRUE(b.stand->activeSelf());
    EXPECT_FALSE(b.crouch->activeSelf());
    EXPECT_TRUE(b.button->interactable);
    EXPECT_TRUE(b.parent->activeSelf());

    b.tap();  // the button's click crouches
    k.frames(1);
    EXPECT_TRUE(b.fps->isCrouching);
    EXPECT_FALSE(b.stand->activeSelf());
    EXPECT_TRUE(b.crouch->activeSelf());
    EXPECT_FALSE(b.parent->activeSelf()) << "gone during the lock-out";
    k.seconds(0.25f);
    EXPECT_TRUE(b.parent->activeSelf());
    EXPECT_TRUE(b.button->interactable);

    // Crawl under the bed: the button shows crouching and cannot be pressed.
    k.rt.input().setAxis("Vertical", 1);
    while (k.feet().z < -0.5f) k.frames(1);
    k.rt.input().setAxis("Vertical", 0);
    k.frames(1);
    ASSERT_TRUE(b.fps->PlayerInHole);
    EXPECT_FALSE(b.button->interactable);
    EXPECT_TRUE(b.crouch->activeSelf());
    b.tap();
    k.frames(1);
    EXPECT_TRUE(b.fps->isCrouching);

    b.fps->canControl = false;
    k.frames(1);
    EXPECT_FALSE(b.parent->activeSelf());
}

// Touch layouts

TEST(TouchLayout, MobileOnlyWidgetsTakeTheirTouchLayoutAndWording) {
    for (bool touch : {false, true}) {
        Kit k;
        k.rt.platform().touch = touch;
        auto& w = k.rect("Hint", {10, 20}, {200, 50});
        ash::Text* labelPtr = nullptr;
        {
            ash::Scene::Batch batch(k.scene());
            auto& alt = k.rect("HintTouch", {300, 400}, {10, 10}, nullptr, false);
            alt.getComponent<ash::RectLayout>()->scale = {1.5f, 1.5f, 1};
            w.addComponent<ashgrove::ObjectTransformByMobile>().rect2 = alt.getComponent<ash::RectLayout>();
            labelPtr = &k.rect("Label", {0, 0}, {200, 50}, &w, false).addComponent<ash::Text>();
            labelPtr->text = "Press E";
            auto& pc = labelPtr->object().addComponent<ashgrove::PCTexts>();
            pc.text = labelPtr;
            pc.textMobile = "Dokun";
        }
        auto& label = *labelPtr;
        k.frames(1);
        auto& r = *w.getComponent<ash::RectLayout>();
        EXPECT_EQ(r.anchoredPosition, touch ? Vec2(300, 400) : Vec2(10, 20));
        EXPECT_EQ(r.scale, touch ? Vec3(1.5f, 1.5f, 1) : Vec3(1));
        EXPECT_EQ(r.sizeDelta, Vec2(200, 50)) << "only scale and position move";
        EXPECT_EQ(label.text, touch ? "Dokun" : "Press E");
    }
}

}  // namespace
