// The same walk reaches the same place at any frame rate, stairs included: the real house, the
// real player, holding W from the foot of the main stairs (climbing along +z from z = -2) at 4,
// 20, 60 and 240 frames a second. At 5 fps and fewer the mover once tried one step up with a
// whole frame's move and the player stayed downstairs.
#include "Modules.h"

#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace ashgrove;

namespace {

struct End {
    ash::Vec3 at;
    bool ok = false;
};

// Holds W for `hold` seconds from `from`, then stands a second; where the player is then.
End walk(float fps, ash::Vec3 from, float yaw, float hold) {
    ash::log::setEcho(false);
    ash::log::Capture log;
    ash::Runtime rt;
    installModules(rt);
    End end;
    if (!rt.loadSceneNow("Scene")) return end;
    ash::SceneObject* player = rt.scene().find("Player");
    if (!player) return end;
    const float dt = 1 / fps;
    for (int i = 0; i < 3; ++i) rt.frame(1 / 60.0f);
    player->transform().setPositionAndRotation(from, ash::angleAxisDegrees(yaw, ash::vec::up));
    rt.frame(1 / 60.0f);
    rt.input().keyEvent(ash::Key::W, true);
    const int frames = int(std::lround(hold * fps));
    for (int i = 0; i < frames; ++i) rt.frame(dt);
    rt.input().keyEvent(ash::Key::W, false);
    for (int i = 0; i < int(fps); ++i) rt.frame(dt);
    end.at = player->transform().position();
    end.ok = true;
    return end;
}

TEST(StairsAtAnyFrameRate, TheSameWalkEndsInTheSamePlace) {
    const struct {
        const char* what;
        ash::Vec3 from;
        float yaw, hold;
        float endY;  // the floor it must end on (below 0: somewhere up the flight)
        float near;  // how close to the walk at 60 fps
    } walks[] = {
        {"up the main stairs", {0.95f, 0, -3.0f}, 0, 2.0f, 3.1f, 0.1f},
        {"up and on along the landing", {0.95f, 0, -3.0f}, 0, 3.0f, 3.1f, 0.1f},
        // Sliding along the flight's side wall while climbing is the least even: each step's
        // edge meets the capsule at another point of its slide.
        {"onto the flight at a slant", {0.2f, 0, -3.2f}, 20, 1.5f, -1, 0.3f},
    };
    const float rates[] = {4, 20, 60, 240};
    for (const auto& w : walks) {
        SCOPED_TRACE(w.what);
        const End ref = walk(60, w.from, w.yaw, w.hold);
        ASSERT_TRUE(ref.ok);
        if (w.endY >= 0) {
            EXPECT_NEAR(ref.at.y, w.endY, 0.1f);
        }
        EXPECT_GT(ref.at.y, 0.5f) << "not on the stairs at all";
        for (float fps : rates) {
            SCOPED_TRACE(fps);
            const End e = walk(fps, w.from, w.yaw, w.hold);
            ASSERT_TRUE(e.ok);
            EXPECT_NEAR(e.at.y, ref.at.y, 0.1f);
            EXPECT_LT(glm::length(e.at - ref.at), w.near) << e.at.x << ", " << e.at.y << ", " << e.at.z << " against " << ref.at.x
                                                         << ", " << ref.at.y << ", " << ref.at.z;
        }
    }
}

}  // namespace
