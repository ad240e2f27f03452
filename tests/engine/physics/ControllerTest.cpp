// The character controller: grounded under constant fall, sliding, walls at speed, steps,
// slopes, hits reported, shape changes, triggers sensing it, ignored pairs.
#include "PhysicsFixture.h"

#include <cmath>

namespace ash::test {
namespace {

constexpr float kRadius = 0.3f;
constexpr float kHeight = 1.8f;
constexpr float kSpeed = 5.25f;
// Used as a constant downward speed in metres per second, not as an acceleration: at 60 fps each
// move asks for 0.1635 m down.
constexpr float kFall = -9.81f;

// Most tests place a player and some static boxes, sync, and then drive the controller through
// move(), which takes effect at once without a physics step. Steps are added just where trigger
// events are wanted. Each move joins a horizontal part with a steady fall, so the floor is pressed
// on all the time and grounding can be checked after any of them. `rec` follows the player made
// last and dies with its scene.
class ControllerTest : public PhysicsTest {
protected:
    // The player: origin at the feet, capsule centre 0.9 m up.
    CharacterMover& player(Vec3 feet) {
        SceneObject& o = object("Player", feet);
        auto& cc = o.addComponent<CharacterMover>();
        cc.height = kHeight;
        cc.radius = kRadius;
        cc.center = {0, kHeight / 2, 0};
        rec = &o.addComponent<Recorder>();
        return cc;
    }
    // `y` is the height of the walking surface; the box is 1 m thick and hangs below it.
    void floor(float y = 0) { box("Floor", {0, y - 0.5f, 0}, {60, 1, 60}); }
    // A wall whose face passes through the origin-side point `at`, facing -dir.
    BoxShape& wall(const std::string& name, Vec3 at, float yawDeg, float length = 20) {
        BoxShape& w = box(name, at, {length, 3, 0.2f});
        w.transform().setRotation(angleAxisDegrees(yawDeg, vec::up));
        return w;
    }
    // Moves like the player does: horizontal speed plus a constant fall, frame by frame.
    void walk(CharacterMover& cc, Vec3 dir, int n, float dt) {
        // `dir` is expected to be of unit length or zero; a zero vector leaves just the fall.
        for (int i = 0; i < n; ++i) cc.move((dir * kSpeed + Vec3(0, kFall, 0)) * dt);
    }
    Recorder* rec = nullptr;
};

TEST_F(ControllerTest, ConstantFallKeepsItOnTheFloorWithoutJitter) {
    floor();
    CharacterMover& cc = player({0, 0.5f, 0});
    sync();
    // Four moves of 0.1635 m cover the half metre, so the remaining ones already press against the
    // floor.
    walk(cc, Vec3(0), 30, 1 / 60.0f);  // falls 0.5 m onto the floor
    ASSERT_TRUE(cc.isGrounded());
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 300; ++i) {
        const ControllerFlags f = cc.move(Vec3(0, kFall / 60, 0));
        // Contact below has to be reported by each move, not just by the one that lands.
        EXPECT_TRUE(f.below);
        const float y = cc.transform().position().y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_LT(hi - lo, 1e-4f);
    EXPECT_NEAR(lo, 0, 0.03f);  // within the skin gap of the floor
}

TEST_F(ControllerTest, NeverPassesThroughAWallAtFullSpeed) {
    struct Case {
        // At 20 fps a move is 0.2625 m long, more than the wall's 0.2 m thickness, so testing end
        // positions alone could step past the wall.
        float yaw;  // wall turned from facing the walk
        float fps;
    } cases[] = {{0, 60}, {30, 60}, {60, 60}, {0, 20}, {30, 20}, {60, 20}};
    for (const Case& c : cases) {
        rt.setScene(std::make_unique<Scene>(rt, "t"));
        floor();
        wall("Wall", {0, 1.5f, 2}, c.yaw, 40);
        CharacterMover& cc = player({0, 0.02f, 0});
        sync();
        float closest = 1e9f;
        const Quat r = angleAxisDegrees(c.yaw, vec::up);
        const Vec3 n = r * Vec3(0, 0, -1);  // wall normal towards the player
        // The wall is centred on z = 2 and has a half thickness of 0.1, so this is a point on its
        // near face.
        const Vec3 face = Vec3(0, 0, 2) + n * 0.1f;
        for (int i = 0; i < int(c.fps) * 2; ++i) {
            cc.move((vec::forward * kSpeed + Vec3(0, kFall, 0)) / c.fps);
            const Vec3 p = cc.transform().position();
            // Signed distance from the player's axis to the plane of the face, smallest over the
            // whole run. It would go negative after a crossing, so even a brief one is caught.
            closest = std::min(closest, glm::dot(p - face, n));
        }
        EXPECT_GE(closest, kRadius - 1e-3f) << "yaw " << c.yaw << " fps " << c.fps;
        EXPECT_TRUE(cc.isGrounded());
    }
}

TEST_F(ControllerTest, SlidesAlongAWallItWalksInto) {
    floor();
    wall("Wall", {0, 1.5f, 2}, 0);
    CharacterMover& cc = player({0, 0.02f, 0});
    sync();
    const Vec3 dir = glm::normalize(Vec3(1, 0, 1));  // 45 degrees into the wall
    walk(cc, dir, 60, 1 / 60.0f);
    const Vec3 p = cc.transform().position();
    // The near face is at 1.9 and the capsule's axis stays one radius away, at z = 1.6.
    EXPECT_NEAR(p.z, 1.9f - kRadius, 0.03f);  // pressed against the face, not into it
    // Along the wall it keeps the tangential part of its speed.
    const float x0 = p.x;
    walk(cc, dir, 60, 1 / 60.0f);
    // One second of sliding should cover 5.25 * 0.707 = 3.71 m. Starting the measurement after the
    // first walk leaves out the approach, and the 20 m wall is long enough for both.
    EXPECT_NEAR(cc.transform().position().x - x0, kSpeed * dir.x, 0.1f);
    EXPECT_TRUE(cc.collisionFlags().sides);
}

TEST_F(ControllerTest, AcuteCornerHoldsItStill) {
    floor();
    // The two walls lean towards each other by 15 degrees each and would meet near z = 10.4. The
    // gap gets too narrow for the capsule at about z = 8.8, within reach of the first 10.5 m walk.
    wall("Left", {-1.9f, 1.5f, 3.3f}, -75);
    wall("Right", {1.9f, 1.5f, 3.3f}, 75);
    CharacterMover& cc = player({0, 0.02f, 0});
    sync();
    walk(cc, vec::forward, 120, 1 / 60.0f);
    const Vec3 a = cc.transform().position();
    walk(cc, vec::forward, 60, 1 / 60.0f);
    const Vec3 b = cc.transform().position();
    EXPECT_LT(glm::length(b - a), 0.01f);  // no jitter in the V
    for (const char* w : {"Left", "Right"}) {
        // Since tan 15° is about 0.27, this direction is perpendicular to the wall, and the hit
        // distance is the true gap from the capsule's axis. The ray is raised to the capsule's
        // centre height.
        auto hit = world().linecast(b + Vec3(0, 0.9f, 0), b + Vec3(0, 0.9f, 0) + glm::normalize(Vec3(w[0] == 'L' ? -1 : 1, 0, 0.27f)) * 2.0f);
        ASSERT_TRUE(hit) << w;
        EXPECT_GE(hit->distance, kRadius - 0.01f) << w;  // the wall is no closer than the radius
    }
}

TEST_F(ControllerTest, ClimbsLowStepsOnlyAndWalksUpGentleSlopes) {
    struct Case {
        // With a step offset of 0.3, the heights 0.28 and 0.35 bracket the limit from both sides.
        float step;
        bool climbs;
    } cases[] = {{0.1f, true}, {0.2f, true}, {0.28f, true}, {0.35f, false}, {0.5f, false}};
    for (const Case& c : cases) {
        rt.setScene(std::make_unique<Scene>(rt, "t"));
        floor();
        // The front of the step is at z = 2. The 5.25 m walk ends well past it when climbed, and
        // at 2 - 0.3 = 1.7 when blocked.
        box("Step", {0, c.step / 2, 7}, {4, c.step, 10});
        CharacterMover& cc = player({0, 0.02f, 0});
        cc.stepOffset = 0.3f;
        sync();
        walk(cc, vec::forward, 60, 1 / 60.0f);
        const Vec3 p = cc.transform().position();
        if (c.climbs) {
            EXPECT_GT(p.z, 2.5f) << c.step;
            EXPECT_NEAR(p.y, c.step, 0.03f) << c.step;
        } else {
            EXPECT_LT(p.z, 2 - kRadius + 0.01f) << c.step;
            EXPECT_NEAR(p.y, 0, 0.03f) << c.step;
        }
    }
    for (float deg : {30.0f, 60.0f}) {
        rt.setScene(std::make_unique<Scene>(rt, "t"));
        floor();
        // The ramp turns about a centre at floor level, so its lower half is buried and the slope
        // rises out of the floor just before z = 4, with no edge to step over.
        BoxShape& ramp = box("Ramp", {0, 0, 4}, {4, 0.2f, 6});
        ramp.transform().setRotation(angleAxisDegrees(-deg, vec::right));  // rising towards +Z
        CharacterMover& cc = player({0, 0.02f, 0});
        sync();
        walk(cc, vec::forward, 60, 1 / 60.0f);
        // The 45 just sorts the two test angles; the slope limit itself is left at the
        // controller's default.
        if (deg < 45)
            EXPECT_GT(cc.transform().position().y, 0.5f) << deg;
        else
            EXPECT_LT(cc.transform().position().y, 0.35f) << deg;
    }
}

TEST_F(ControllerTest, ReportsEveryTouchedColliderOncePerMove) {
    floor();
    BoxShape& w = wall("Wall", {0, 1.5f, 1}, 0);
    BoxShape& trap = box("Trap", {0.6f, 0.05f, 0.5f}, {0.3f, 0.1f, 0.3f});
    trap.object().setTag("beartrap");
    CharacterMover& cc = player({0, 0.02f, 0});
    sync();
    cc.move(Vec3(0, kFall / 60, 0));
    EXPECT_EQ(rec->count("hit", "Floor"), 1);
    // The log and the contact details are separate lists, and both must be emptied for the next
    // move to be judged alone.
    rec->log.clear();
    rec->hits.clear();
    // A single one-metre move that is cut short at the wall while also pressed down. However many
    // contacts are resolved on the way, each collider may be reported once.
    cc.move(Vec3(0, 0, 1) + Vec3(0, kFall / 60, 0));
    EXPECT_EQ(rec->count("hit", "Wall"), 1);
    EXPECT_EQ(rec->count("hit", "Floor"), 1);
    for (const ControllerHit& h : rec->hits) {
        EXPECT_EQ(h.controller, &cc);
        EXPECT_EQ(h.object, &h.collider->object());
        if (h.collider == &w) {
            EXPECT_NEAR(h.normal.z, -1, 1e-2f);
        }
    }
    rec->log.clear();
    walk(cc, vec::right, 20, 1 / 60.0f);
    EXPECT_GE(rec->count("hit", "Trap"), 1);  // stepped against (or onto) the trap
    EXPECT_EQ(rec->count("hit", "Volume"), 0);
}

TEST_F(ControllerTest, TriggersSenseItAndCastsHitItButItWalksThroughThem) {
    floor();
    BoxShape& v = box("Volume", {0, 1, 2}, {2, 2, 1});
    v.isTrigger = true;
    auto* vol = &v.object().addComponent<Recorder>();
    CharacterMover& cc = player({0, 0.02f, 0});
    frames(1);
    for (int i = 0; i < 40; ++i) {
        // A move of 0.02 s is paired with one frame, so the physics steps see the player at
        // intervals of 0.105 m and cannot miss the 1 m deep volume.
        cc.move(Vec3(0, 0, kSpeed) * 0.02f + Vec3(0, kFall * 0.02f, 0));
        frames(1);
    }
    EXPECT_GT(cc.transform().position().z, 3.5f);  // passed through
    EXPECT_EQ(vol->count("trigger+", "Player"), 1);
    EXPECT_EQ(rec->count("trigger+", "Volume"), 1);
    EXPECT_EQ(vol->count("trigger-", "Player"), 1);
    EXPECT_EQ(rec->count("hit", "Volume"), 0);
}

TEST_F(ControllerTest, IgnoredColliderDoesNotBlockIt) {
    floor();
    BoxShape& tool = box("Tool", {0, 0.25f, 1.5f}, {2, 0.5f, 0.5f}, false);
    CharacterMover& cc = player({0, 0.02f, 0});
    // The tool is 0.5 m high, so with this low step offset the player cannot get past by climbing
    // over it; just the ignored pair lets it through.
    cc.stepOffset = 0.1f;
    sync();
    world().ignoreCollision(cc, tool);
    walk(cc, vec::forward, 60, 1 / 60.0f);
    EXPECT_GT(cc.transform().position().z, 3);
    EXPECT_EQ(rec->count("hit", "Tool"), 0);
}

TEST_F(ControllerTest, ShapeChangesTakeEffectOnTheNextMove) {
    floor();
    box("Shelf", {0, 1.5f, 2}, {4, 0.2f, 2});  // underside at 1.4 m
    CharacterMover& cc = player({0, 0.02f, 0});
    sync();
    walk(cc, vec::forward, 40, 1 / 60.0f);
    EXPECT_LT(cc.transform().position().z, 1 - kRadius + 0.05f);  // standing: blocked
    cc.height = 1.0f;                                             // crouched, as a clip would set it
    // The centre is halved along with the height so that the bottom of the capsule stays at the
    // feet.
    cc.center = {0, 0.5f, 0};
    walk(cc, vec::forward, 20, 1 / 60.0f);
    EXPECT_GT(cc.transform().position().z, 1.5f);
    // Twenty moves add at most 1.75 m to the 0.7 m where it was blocked, giving about 2.45. That
    // is still under the shelf, which ends at z = 3, as the next ray needs.
    EXPECT_LT(cc.transform().position().z, 3);
    // The ray starts inside the player's own capsule and has to pass out of it. The shelf's
    // underside is 1.3 m above the start.
    auto up = world().raycast(cc.transform().position() + Vec3(0, 0.1f, 0), vec::up, 1.75f);
    ASSERT_TRUE(up);  // the head-room ray sees the shelf
    EXPECT_EQ(up->object->name(), "Shelf");
}

}  // namespace
}  // namespace ash::test
