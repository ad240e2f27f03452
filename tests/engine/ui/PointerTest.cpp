// Pointer routing: top-most targets, capture while held, two fingers on two controls, the
// mouse as a pointer, keyboard focus, and a stick built on the routing as the game builds one.
#include "UiKit.h"

#include <gtest/gtest.h>

using ash::Vec2;
using uitest::Recorder;
using uitest::Ui;

namespace {

// An on-screen stick as the game makes one: the owning finger's offset from the base's centre,
// in the units of the base's parent rectangle, with a dead zone.
class Stick : public ash::Behaviour, public ash::PointerHandler {
    ASH_COMPONENT(Stick, ash::Behaviour)
public:
    // Both references must be set before the first press, because the drag handler uses them
    // without a check. The background also needs a parent that has a RectLayout.
    ash::Ref<ash::RectLayout> background, handle;
    // maxOffset is in the units of the parent rectangle, while deadZone is a fraction of it. With
    // these values the first 10 units around the centre count as no input.
    float maxOffset = 100, deadZone = 0.1f;
    Vec2 input{0};
    int active = -1;
    // A second finger that lands while the first one holds the stick is ignored. The press is
    // passed on as a drag, so the knob moves at once to the finger and does not wait for it to
    // move.
    void onPointerPress(const ash::PointerInfo& e) override {
        if (active != -1) return;
        active = e.pointerId;
        onPointerDrag(e);
    }
    void onPointerDrag(const ash::PointerInfo& e) override {
        if (e.pointerId != active) return;
        auto* parent = background->object().parent()->getComponent<ash::RectLayout>();
        // The parent's space is used because anchoredPosition is measured there too. The
        // subtraction below gives the offset from the centre only if the base is anchored at the
        // parent's pivot and has its own pivot in its middle, as StickRig arranges.
        const Vec2 p = parent->screenToLocal(e.position, e.camera).value_or(Vec2(0));
        Vec2 off = p - background->anchoredPosition;
        // Normalizing happens only for offsets longer than the limit, so a zero vector never gets
        // there. An offset of (0, 300) becomes (0, 100) and then an input of (0, 1).
        if (glm::length(off) > maxOffset) off = glm::normalize(off) * maxOffset;
        input = off / maxOffset;
        // The dead zone cuts off and does not rescale: 9 units give 0, while 11 units give 0.11
        // and not a value close to zero.
        if (glm::length(input) < deadZone) input = Vec2(0);
        // The knob is placed from the final input, not from the finger. It therefore rests in the
        // centre inside the dead zone and stops at the limit outside it.
        handle->anchoredPosition = input * maxOffset;
    }
    // The owner check keeps another finger's release from recentring a stick that is still held.
    void onPointerRelease(const ash::PointerInfo& e) override {
        if (e.pointerId != active) return;
        active = -1;
        input = Vec2(0);
        handle->anchoredPosition = Vec2(0);
    }
};
void Stick::describe(ash::TypeBuilder<Stick>&) {}

// The label becomes the prefix of this recorder's lines in the shared journal, for example
// "stick:press 0 over". The number is the pointer, and "over" is present when the pointer is on
// the recorder's own object at that moment.
Recorder& recorder(ash::SceneObject& o, const std::string& label) {
    auto& r = o.addComponent<Recorder>();
    r.label = label;
    return r;
}

TEST(Routing, TheTopMostRaycastTargetGetsThePress) {
    Ui u;
    auto& back = u.box("Back", {100, 100}, {300, 300});
    auto& front = u.box("Front", {150, 150}, {100, 100});  // a later sibling draws on top
    auto& ghost = u.box("Ghost", {150, 150}, {100, 100});
    ghost.getComponent<ash::Image>()->raycastTarget = false;
    auto& hidden = u.box("Hidden", {150, 150}, {100, 100});
    hidden.setActive(false);
    recorder(back, "back");
    recorder(front, "front");
    recorder(ghost, "ghost");
    recorder(hidden, "hidden");
    u.frame();
    // This point lies in all four boxes. The ghost is passed over because it is no raycast target
    // and the hidden box because it is inactive, although both come later than the front one.
    EXPECT_EQ(u.ui().raycast({200, 200}).object, &front);
    EXPECT_EQ(u.ui().raycast({120, 120}).object, &back);
    EXPECT_FALSE(u.ui().raycast({50, 50}));
    u.tap(0, {200, 200});
    // The back box reaches up to 400 and the front one only to 250, so this point touches the back
    // box alone.
    u.tap(1, {120, 380});
    u.frame();
    EXPECT_EQ(u.j.lines, (std::vector<std::string>{"front:press 0 over", "front:release 0 over", "back:press 1 over", "back:release 1 over"}));
}

TEST(Routing, AHigherSortOrderCanvasLiesOnTop) {
    Ui u;
    auto& low = u.box("Low", {0, 0}, {500, 500});
    auto& top = u.scene().create("Top");
    auto& c2 = top.addComponent<ash::Canvas>();
    c2.scaleWithScreen = false;
    c2.sortOrder = 5;
    auto& high = u.box("High", {0, 0}, {200, 200}, &top);
    recorder(low, "low");
    recorder(high, "high");
    // The canvas order is brought up to date by a frame, so raycasts and canvases() are read after
    // one. The same holds after the changes to sortOrder and enabled further down.
    u.frame();
    EXPECT_EQ(u.ui().raycast({100, 100}).object, &high);
    ASSERT_EQ(u.ui().canvases().size(), 2u);
    // The list runs from the bottom canvas to the top one, so the highest order is at the back.
    EXPECT_EQ(u.ui().canvases().back(), &c2);
    c2.sortOrder = -1;
    u.frame();
    EXPECT_EQ(u.ui().raycast({100, 100}).object, &low);
    c2.setEnabled(false);
    u.frame();
    EXPECT_EQ(u.ui().canvases().size(), 1u);
}

TEST(Routing, APressBubblesUpToTheNearestHandlerAndEveryHandlerThereGetsIt) {
    Ui u;
    auto& pad = u.box("Pad", {100, 100}, {300, 300});
    auto& icon = u.box("Icon", {10, 10}, {50, 50}, &pad);  // an image with no handler of its own
    recorder(pad, "a");
    recorder(pad, "b");
    u.tap(4, {130, 130});
    u.frame();
    // Both handlers on the object get the press before either gets the release, in the order in
    // which they were added.
    EXPECT_EQ(u.j.lines, (std::vector<std::string>{"a:press 4 over", "b:press 4 over", "a:release 4 over", "b:release 4 over"}));
    // The icon covers 110 to 160 on the screen and is still what the raycast finds. Only the
    // delivery of the event climbs to the pad.
    EXPECT_EQ(u.ui().raycast({130, 130}).object, &icon);
}

TEST(Routing, TwoFingersEachKeepTheirOwnControl) {
    Ui u;
    auto& stickArea = u.box("Stick", {0, 0}, {400, 400});
    auto& lookPad = u.box("Look", {640, 0}, {640, 720});
    Recorder& stick = recorder(stickArea, "stick");
    Recorder& look = recorder(lookPad, "look");
    u.press(0, {200, 200});
    u.press(1, {900, 300});
    u.frame();
    // Events wait until the next frame and are then handled in the order they came in, not by
    // pointer number. That is why the drag of finger 1 stands before that of finger 0 in the
    // journal.
    u.drag(1, {950, 320});
    u.drag(0, {700, 200});  // finger 0 wanders over the look pad: it still belongs to the stick
    u.frame();
    u.release(0, {700, 200});
    u.drag(1, {1000, 330});
    u.frame();
    u.release(1, {100, 100});  // finger 1 lifts over the stick
    u.frame();
    // Lines without "over" are those where the finger had left its own control. They still go to
    // the control that was pressed, since the capture decides and not the position.
    EXPECT_EQ(u.j.lines, (std::vector<std::string>{"stick:press 0 over", "look:press 1 over", "look:drag 1 over", "stick:drag 0",
                                                   "stick:release 0", "look:drag 1 over", "look:release 1"}));
    ASSERT_EQ(look.events.size(), 4u);
    // The delta counts from the previous event of the same finger: (950, 320) - (900, 300). The
    // next one is measured from (950, 320), while pressPosition stays at the start.
    EXPECT_EQ(look.events[1].delta, Vec2(50, 20));
    EXPECT_EQ(look.events[2].delta, Vec2(50, 10));
    EXPECT_EQ(look.events[2].pressPosition, Vec2(900, 300));
    // The hit field tells what lies under the finger now, which may differ from the object that
    // receives the event.
    EXPECT_EQ(look.events[3].hit, &stickArea);
    EXPECT_EQ(stick.events[1].hit, &lookPad);
    EXPECT_EQ(stick.events[0].camera, nullptr);  // a screen canvas
    EXPECT_EQ(stick.events[0].canvas, u.canvas);
    EXPECT_EQ(u.ui().capturedBy(0), nullptr);
}

TEST(Routing, PressesOverNothingAreNotCapturedAndHiddenTargetsStopReceiving) {
    Ui u;
    auto& b = u.box("B", {100, 100}, {100, 100});
    Recorder& r = recorder(b, "b");
    u.press(0, {600, 600});  // nothing there
    u.frame();
    // The target is chosen at the press. A finger that slides onto a widget later does not pick it
    // up, and its release there is not delivered either.
    u.drag(0, {150, 150});  // onto the widget: it was not pressed there
    u.release(0, {150, 150});
    u.frame();
    EXPECT_TRUE(r.events.empty());
    u.press(1, {150, 150});
    u.frame();
    EXPECT_EQ(u.ui().capturedBy(1), &b);
    // Hiding the object while it is held stops delivery, so the count stays at the single press.
    // The later press by the same pointer shows that no stale capture is left behind.
    b.setActive(false);
    u.drag(1, {160, 160});
    u.release(1, {160, 160});
    u.frame();
    EXPECT_EQ(r.events.size(), 1u);
    b.setActive(true);
    u.press(1, {150, 150});  // a fresh press works again
    u.frame();
    EXPECT_EQ(r.events.size(), 2u);
}

TEST(Routing, APressWithoutReleaseIsReleasedBeforeTheNextPressOfThatPointer) {
    Ui u;
    Recorder& a = recorder(u.box("A", {0, 0}, {100, 100}), "a");
    Recorder& b = recorder(u.box("B", {200, 0}, {100, 100}), "b");
    u.press(0, {50, 50});
    u.frame();
    u.press(0, {250, 50});  // the source lost the release
    u.frame();
    // The release that is filled in comes before the new press and has no "over", because the
    // pointer is no longer on A. Without it A would stay pressed for good.
    EXPECT_EQ(u.j.lines, (std::vector<std::string>{"a:press 0 over", "a:release 0", "b:press 0 over"}));
    (void)a, (void)b;
}

TEST(Routing, TheMouseIsPointerMinusOneWhileTheCursorIsFree) {
    Ui u;
    auto& b = u.box("B", {100, 100}, {100, 100});
    auto& button = b.addComponent<ash::Button>();
    int clicks = 0;
    button.clicked.add([&] { ++clicks; });
    Recorder& r = recorder(b, "b");
    auto& in = u.rt.input();
    in.mouseMove({150, 150});
    in.mouseButton(0, true);
    u.frame();
    in.mouseMove({170, 160});
    u.frame();
    in.mouseButton(0, false);
    u.frame();
    // The mouse takes the same path as a finger and uses -1 as its number, so it cannot be
    // confused with the fingers, which are numbered from 0 here.
    EXPECT_EQ(u.j.lines, (std::vector<std::string>{"b:press -1 over", "b:drag -1 over", "b:release -1 over"}));
    EXPECT_EQ(clicks, 1);
    // A locked cursor belongs to the game.
    in.setCursorLocked(true);
    in.mouseButton(0, true);
    u.frame();
    in.mouseButton(0, false);
    u.frame();
    EXPECT_EQ(clicks, 1);
    // Locking while held lets go of the widget.
    in.setCursorLocked(false);
    in.mouseButton(0, true);
    u.frame();
    // The cursor is still at (170, 160), inside the button, when the hold ends. The release is
    // therefore reported as "over" and counts as a second click.
    in.setCursorLocked(true);
    u.frame();
    // Three events from the first click plus the press and the forced release make five. The click
    // under the locked cursor added none.
    EXPECT_EQ(r.events.size(), 5u);
    EXPECT_EQ(u.j.lines.back(), "b:release -1 over");
    EXPECT_EQ(clicks, 2);
}

TEST(Routing, TabAndArrowsMoveTheFocusReturnActivates) {
    Ui u;
    auto& a = u.box("A", {100, 300}, {100, 40}).addComponent<ash::Button>();
    auto& t = u.box("T", {100, 200}, {40, 40}).addComponent<ash::Toggle>();
    auto& off = u.box("Off", {100, 100}, {100, 40}).addComponent<ash::Button>();
    off.interactable = false;  // skipped
    int clicks = 0;
    a.clicked.add([&] { ++clicks; });
    u.frame();
    u.key(ash::Key::Tab);
    u.frame();
    EXPECT_EQ(u.ui().focused(), &a);
    EXPECT_TRUE(a.isFocused());
    u.key(ash::Key::Return);
    u.frame();
    EXPECT_EQ(clicks, 1);
    // The widgets are stacked at y = 300, 200 and 100, so Down goes from the button to the toggle
    // below it.
    u.key(ash::Key::Down);
    u.frame();
    EXPECT_EQ(u.ui().focused(), &t);
    EXPECT_FALSE(a.isFocused());
    u.key(ash::Key::Return);
    u.frame();
    EXPECT_TRUE(t.isOn());
    u.key(ash::Key::Tab);  // wraps past the disabled button
    u.frame();
    EXPECT_EQ(u.ui().focused(), &a);
    // The modifier is held with a plain key event and let go only after the frame, because it has
    // to be down while Tab is handled.
    u.rt.input().keyEvent(ash::Key::LeftShift, true);
    u.key(ash::Key::Tab);
    u.frame();
    EXPECT_EQ(u.ui().focused(), &t);
    u.rt.input().keyEvent(ash::Key::LeftShift, false);
    // Keys do nothing while the game holds the cursor.
    u.rt.input().setCursorLocked(true);
    u.key(ash::Key::Return);
    u.frame();
    // The toggle still has the focus and was on. Had the key been handled, it would have switched
    // off.
    EXPECT_TRUE(t.isOn());
}

// Holds one scene with a base and a knob wired to a Stick. The two pointers refer to components
// inside that scene, so they are valid only as long as the rig lives.
struct StickRig {
    Ui u;
    Stick* stick;
    ash::RectLayout* handle;
    explicit StickRig(bool scaled) {
        ash::Registry::global().add<Stick>("UiTestStick");
        if (scaled) {
            u.canvas->scaleWithScreen = true;
            u.canvas->referenceResolution = {1280, 720};
            ash::render::Screen::setSize(2560, 1440);  // two pixels per canvas unit
        }
        auto& panel = u.scene().create("Controls", &u.root());
        auto& pr = panel.addComponent<ash::RectLayout>();
        pr.anchorMin = {0, 0};
        pr.anchorMax = {0.5f, 1};
        // With the pivot in the bottom-left corner, local points of the panel count from the same
        // place as the positions of boxes inside it. The stick's subtraction needs this.
        pr.pivot = {0, 0};
        pr.sizeDelta = {0, 0};
        auto& base = u.box("Base", {200, 200}, {200, 200}, &panel);
        // Moves the base so that its centre, not its corner, lies at (200, 200). The presses in
        // the tests are aimed at that point.
        base.getComponent<ash::RectLayout>()->pivot = {0.5f, 0.5f};
        auto& knob = u.box("Knob", {0, 0}, {60, 60}, &base);
        handle = knob.getComponent<ash::RectLayout>();
        // Ties the knob to the centre of the base, so an anchoredPosition of zero means that the
        // stick is at rest.
        handle->anchorMin = handle->anchorMax = handle->pivot = {0.5f, 0.5f};
        stick = &base.addComponent<Stick>();
        stick->background = ash::Ref<ash::RectLayout>(base.getComponent<ash::RectLayout>());
        stick->handle = ash::Ref<ash::RectLayout>(handle);
        u.frame();
    }
};

TEST(Stick, DeflectionFromTheCentreWithLimitAndDeadZone) {
    StickRig r(false);
    r.u.press(0, {200, 200});
    r.u.frame();
    EXPECT_EQ(r.stick->input, Vec2(0));
    r.u.drag(0, {250, 200});
    r.u.frame();
    // 50 units of a limit of 100 give half deflection.
    EXPECT_NEAR(glm::length(r.stick->input), 0.5f, 1e-4f);
    r.u.drag(0, {200, 500});  // far beyond: length 1, knob at the limit
    r.u.frame();
    EXPECT_NEAR(r.stick->input.y, 1, 1e-4f);
    EXPECT_NEAR(r.handle->anchoredPosition.y, 100, 1e-3f);
    r.u.drag(0, {209, 200});  // inside the dead zone
    r.u.frame();
    EXPECT_EQ(r.stick->input, Vec2(0));
    EXPECT_EQ(r.handle->anchoredPosition, Vec2(0));
    r.u.drag(0, {211, 200});
    r.u.frame();
    // The offset is 211 - 200 = 11 units. This just passes the dead zone of 10 and is reported as
    // it is.
    EXPECT_NEAR(r.stick->input.x, 0.11f, 1e-4f);
}

TEST(Stick, ASecondFingerChangesNothing) {
    StickRig r(false);
    r.u.press(0, {250, 200});
    r.u.frame();
    // Lands on the base as well, so the event does reach the stick. It is the owner check and not
    // the routing that keeps the second finger out.
    r.u.press(1, {200, 150});
    r.u.drag(1, {200, 100});
    r.u.release(1, {200, 100});
    r.u.frame();
    EXPECT_EQ(r.stick->active, 0);
    EXPECT_NEAR(r.stick->input.x, 0.5f, 1e-4f);
    r.u.release(0, {250, 200});
    r.u.frame();
    EXPECT_EQ(r.stick->active, -1);
    EXPECT_EQ(r.stick->input, Vec2(0));
    EXPECT_EQ(r.handle->anchoredPosition, Vec2(0));
}

TEST(Stick, WorksInCanvasUnitsOnAScaledScreen) {
    StickRig r(true);
    r.u.press(2, {400, 400});  // the base centre: 200, 200 units
    r.u.drag(2, {500, 400});   // 100 pixels = 50 units
    r.u.frame();
    // Using raw pixels would give 100 / 100 = 1 here. A half shows that the finger's position was
    // converted to canvas units first.
    EXPECT_NEAR(r.stick->input.x, 0.5f, 1e-4f);
    EXPECT_NEAR(r.stick->input.y, 0, 1e-4f);
}

}  // namespace
