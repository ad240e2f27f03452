// What a frame draws, planned without a GPU: culling, batching, lights, statistics.
#include "RenderKit.h"

#include <ash/render/Light.h>
#include <ash/render/OutlineHighlight.h>
#include <ash/render/Overlay.h>
#include <ash/render/PostEffects.h>

#include <gtest/gtest.h>

#include <optional>

using namespace ash;
using namespace ash::render;

namespace {

// The final pass to the window is one draw call and one triangle in every frame.
constexpr int kFinalPass = 1;

struct Planned : rtest::RenderWorld {
    Renderer& renderer = installNull(rt);
    const FrameStats& run() {
        frame();
        return renderer.stats();
    }
};

TEST(FramePlan, RenderersSharingMeshAndMaterialAreOneDraw) {
    Planned w;
    w.camera({0, 1, -10});
    auto wood = w.material("wood"), stone = w.material("stone");
    for (int i = 0; i < 10; ++i) w.mesh("Crate" + std::to_string(i), "cube", {float(i) - 5, 0, 5}, wood);
    w.mesh("Ball", "sphere", {0, 0, 5}, wood);
    w.mesh("Block", "cube", {1, 0, 5}, stone);
    const FrameStats& s = w.run();
    EXPECT_EQ(s.renderers, 12);
    EXPECT_EQ(s.visible, 12);
    EXPECT_EQ(s.drawCalls, 3 + kFinalPass);  // cubes of wood, the ball, the stone cube
    EXPECT_EQ(s.triangles, 11 * 12 + makePrimitive("sphere")->triangleCount() + kFinalPass);
    EXPECT_FALSE(w.renderer.drawsPictures());
}

// The background is finished like the scene: cleared when the finishing is the same on every
// pixel, one more triangle when vignette, grain or dither make it vary.
struct BackgroundCase {
    const char* name;
    bool volume;
    float vignette, grain;
    bool dither;
    int extraDraws;
};
void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << c.name; }

class BackgroundDraw : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(BackgroundDraw, CountsOnlyWhenTheFinishingVariesByPixel) {
    const BackgroundCase c = GetParam();
    Planned w;
    w.camera({0, 1, -10});
    w.mesh("Crate", "cube", {0, 0, 5}, w.material("wood"));
    const int plain = w.run().drawCalls;
    auto& fx = w.scene->create("Volume").addComponent<PostEffects>();
    fx.vignette = c.vignette;
    fx.grain = c.grain;
    fx.dither = c.dither;
    fx.setEnabled(c.volume);
    EXPECT_EQ(w.run().drawCalls, plain + c.extraDraws);
}

INSTANTIATE_TEST_SUITE_P(Finishings, BackgroundDraw,
                         ::testing::Values(BackgroundCase{"NoVolume", false, 0.5f, 0.1f, true, 0},
                                           BackgroundCase{"GradingOnly", true, 0, 0, false, 0},
                                           BackgroundCase{"Vignette", true, 0.5f, 0, false, 1},
                                           BackgroundCase{"Grain", true, 0, 0.1f, false, 1},
                                           BackgroundCase{"Dither", true, 0, 0, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FramePlan, OnlyLiveRenderersInsideTheViewAreDrawn) {
    Planned w;
    w.camera({0, 0, 0});
    auto m = w.material("m");
    w.mesh("Seen", "cube", {0, 0, 5}, m);
    w.mesh("Behind", "cube", {0, 0, -5}, m);
    w.mesh("TooFar", "cube", {0, 0, 2000}, m);
    w.mesh("Off", "cube", {1, 0, 5}, m).setEnabled(false);
    w.mesh("Hidden", "cube", {-1, 0, 5}, m).object().setActive(false);
    auto& noMaterial = w.mesh("Bare", "cube", {0, 1, 5}, nullptr);
    noMaterial.materials.clear();
    const FrameStats& s = w.run();
    EXPECT_EQ(s.renderers, 3);  // seen, behind, too far: the rest are off or have nothing to draw
    EXPECT_EQ(s.visible, 1);
    EXPECT_EQ(s.triangles, 12 + kFinalPass);
}

TEST(FramePlan, WithoutAMainCameraOnlyTheOverlayIsDrawn) {
    Planned w;
    w.mesh("Crate", "cube", {0, 0, 5}, w.material("m"));
    auto& overlay = w.scene->service<Overlay>();
    OverlayQuad q;
    q.max = {100, 20};
    overlay.screen = {q, q};
    const FrameStats& s = w.run();
    EXPECT_EQ(s.visible, 0);
    EXPECT_EQ(s.overlayQuads, 2);
    EXPECT_EQ(s.drawCalls, 1 + kFinalPass);  // two quads with one texture: one batch
}

TEST(FramePlan, OverlayBatchesBreakWhereTextureOrClipChanges) {
    Planned w;
    w.camera();
    Texture font;
    OverlayQuad plain, text, clipped;
    plain.max = text.max = clipped.max = {10, 10};
    text.texture = &font;
    clipped.texture = &font;
    clipped.clip = Vec4(0, 0, 5, 5);
    OverlayQuad invisible = plain;
    invisible.color.a = 0;
    w.scene->service<Overlay>().screen = {plain, plain, text, text, invisible, clipped, plain};
    const FrameStats& s = w.run();
    EXPECT_EQ(s.overlayQuads, 6);
    EXPECT_EQ(s.drawCalls, 4 + kFinalPass);
}

TEST(FramePlan, LightsUpToTheLevelsCountDirectionalFirstThenNearest) {
    Planned w;
    w.camera({0, 0, 0});
    auto light = [&](const char* name, LightType type, Vec3 pos, float range = 5) -> Light& {
        auto& o = w.scene->create(name);
        o.transform().setPosition(pos);
        auto& l = o.addComponent<Light>();
        l.lightType = type;
        l.range = range;
        return l;
    };
    for (int i = 0; i < 10; ++i) light("Lamp", LightType::Point, {0, 0, 3.0f + float(i) * 4});
    light("Moon", LightType::Directional, {0, 0, 0});
    light("BehindWall", LightType::Point, {0, 0, -50}, 3);  // cannot reach the view
    Quality::set(0, true);
    EXPECT_EQ(w.run().lights, Quality::levels()[0].maxLights);
    Quality::set(5, true);
    EXPECT_EQ(w.run().lights, Quality::levels()[5].maxLights);
    Quality::set(3, true);
    EXPECT_EQ(w.run().lights, Quality::levels()[3].maxLights);
}

// A light kept to a box counts only when its box is in view and within its reach: a lamp in
// the next room, whose light reaches into the view, takes no slot from the lamps that light it.
TEST(FramePlan, LightsKeptToABoxCountOnlyWhereTheBoxIsSeen) {
    Planned w;
    w.camera({0, 0, 0});  // looking along +z
    auto light = [&](Vec3 pos, float range, std::optional<Bounds> box) {
        auto& l = w.scene->create("Lamp").addComponent<Light>();
        l.transform().setPosition(pos);
        l.range = range;
        if (box) {
            l.limitToBox = true;
            l.boxMin = box->max;  // either corner order
            l.boxMax = box->min;
        }
    };
    Quality::set(5, true);
    light({0, 0, 4}, 6, std::nullopt);
    EXPECT_EQ(w.run().lights, 1);
    light({1, 0, 4}, 6, Bounds{{-3, -1, 2}, {3, 3, 8}});      // its room is in view
    EXPECT_EQ(w.run().lights, 2);
    light({0, 0, -2}, 8, Bounds{{-3, -1, -6}, {3, 3, -0.5f}});  // the room behind: reaches the view, its box does not
    light({0, 0, 6}, 2, Bounds{{20, -1, 20}, {24, 3, 24}});     // a box far outside its own reach
    EXPECT_EQ(w.run().lights, 2);
    Quality::set(Quality::kDefault, true);
}

TEST(FramePlan, ShadowsOnlyAtLevelsThatHaveThem) {
    Planned w;
    w.camera({0, 1, -5});
    auto m = w.material("m");
    w.mesh("Floor", "plane", {0, 0, 0}, m);
    w.mesh("Crate", "cube", {0, 0.5f, 0}, m);
    auto& sun = w.scene->create("Sun");
    sun.transform().setRotation(eulerDegrees({60, 20, 0}));
    auto& l = sun.addComponent<Light>();
    l.lightType = LightType::Directional;
    l.shadows = true;
    Quality::set(0, true);
    const FrameStats lo = w.run();
    EXPECT_EQ(lo.shadowCasters, 0);
    Quality::set(3, true);
    const FrameStats hi = w.run();
    EXPECT_EQ(hi.shadowCasters, 2);
    EXPECT_EQ(hi.drawCalls, lo.drawCalls + 2);  // the plane and the cube into the shadow map
    EXPECT_EQ(hi.triangles, lo.triangles + 200 + 12);
    EXPECT_EQ(hi.shadowDrawCalls, 2);
    EXPECT_EQ(hi.shadowTriangles, 200 + 12);
    EXPECT_EQ(lo.shadowDrawCalls, 0);
    EXPECT_LT(lo.targetWidth, hi.targetWidth);  // the cheap level renders smaller
    // A camera held to the per-vertex path has no shadows at any level.
    Camera::main(*w.scene)->renderingPath = RenderingPath::PerVertex;
    EXPECT_EQ(w.run().shadowCasters, 0);
}

TEST(FramePlan, OutlinesCoverTheObjectAndItsChildrenWhileVisible) {
    Planned w;
    w.camera({0, 0, -5});
    auto m = w.material("m");
    auto& body = w.mesh("Body", "cube", {0, 0, 0}, m);
    auto& head = w.mesh("Head", "sphere", {0, 1, 0}, m);
    head.transform().setParent(&body.transform());
    auto& outline = body.object().addComponent<OutlineHighlight>();
    const int before = [&] {
        outline.setColor(Color(1, 1, 1, 0));  // transparent: nothing to draw
        return w.run().drawCalls;
    }();
    outline.setColor(Color(1, 0.5f, 0, 0.7f));
    EXPECT_EQ(outline.color().a, 0.7f);
    EXPECT_EQ(w.run().drawCalls, before + 4);  // mask and shell for each of the two meshes
    outline.setEnabled(false);
    EXPECT_EQ(w.run().drawCalls, before);
}

}  // namespace
