// Rectangle layout, canvas scaling and screen-to-local conversion.
#include "UiKit.h"

#include <ash/render/Camera.h>
#include <ash/render/Render.h>
#include <ash/ui/ScreenMetrics.h>

#include <gtest/gtest.h>

#include <cmath>

using ash::UiRect;
using ash::Vec2;

namespace {

void expectRect(const UiRect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

struct PlaceCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    UiRect inParent;  // the result in the parent's space
};

class Place : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Place, PutsTheChildInsideTheParentRectangle) {
    const PlaceCase& c = GetParam();
    ash::Runtime rt;
    rt.setScene(std::make_unique<ash::Scene>(rt, "t"));
    auto& r0 = rt.scene().create("r").addComponent<ash::RectLayout>();
    r0.anchorMin = c.anchorMin;
    r0.anchorMax = c.anchorMax;
    r0.pivot = c.pivot;
    r0.anchoredPosition = c.position;
    r0.sizeDelta = c.sizeDelta;
    const UiRect parent{{-50, -50}, {50, 50}};
    ash::UiAffine toParent;
    const ash::UiPlacement p = ash::RectLayout::place(parent, &r0, toParent);
    const UiRect r = toParent.apply(p.rect);
    expectRect(r, c.inParent.min, c.inParent.max);
    // The pivot is the origin of the child's own space.
    const Vec2 pivotInParent = r.min + r.size() * c.pivot;
    EXPECT_NEAR(toParent.offset.x, pivotInParent.x, 1e-3f);
    EXPECT_NEAR(toParent.offset.y, pivotInParent.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Place,
    ::testing::Values(
        PlaceCase{"pinnedCentre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {20, 20}, {{0, -10}, {20, 10}}},
        PlaceCase{"stretchedWithInsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {{-40, -40}, {40, 40}}},
        PlaceCase{"topRightCorner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 10}, {{15, 35}, {45, 45}}},
        PlaceCase{"bottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {30, 10}, {{-45, -45}, {-15, -35}}},
        PlaceCase{"horizontalBand", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 10}, {0, 40}, {{-50, -10}, {50, 30}}},
        PlaceCase{"leftHalf", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {{-50, -50}, {0, 50}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, ChildrenFollowTheirParentsSizeAndScale) {
    uitest::Ui u;
    auto& panel = u.box("Panel", {100, 100}, {200, 100});
    auto& half = u.scene().create("Right", &panel);
    auto& r = half.addComponent<ash::RectLayout>();
    r.anchorMin = {0.5f, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    expectRect(panel.getComponent<ash::RectLayout>()->screenRect(), {100, 100}, {300, 200});
    expectRect(r.screenRect(), {200, 100}, {300, 200});
    // An object without a RectLayout fills its parent.
    auto& plain = u.scene().create("Plain", &half);
    const ash::UiPlacement pp = ash::placementOf(plain);
    expectRect(u.canvas->canvasToScreen().apply(pp.toCanvas.apply(pp.rect)), {200, 100}, {300, 200});
    panel.getComponent<ash::RectLayout>()->scale = {2, 2, 1};  // about its pivot, the bottom-left corner
    expectRect(r.screenRect(), {300, 100}, {500, 300});
    EXPECT_EQ(r.canvas(), u.canvas);
}

struct ScaleCase {
    const char* name;
    int width, height;
    float match;
    float expected;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, BlendsWidthAndHeightRatios) {
    uitest::Ui u;
    u.canvas->scaleWithScreen = true;
    u.canvas->referenceResolution = {1280, 720};
    u.canvas->matchWidthOrHeight = GetParam().match;
    ash::render::Screen::setSize(GetParam().width, GetParam().height);
    EXPECT_NEAR(u.canvas->scaleFactor(), GetParam().expected, 1e-4f);
    // The canvas covers the whole screen at that scale.
    const UiRect root = u.canvas->rootRect();
    EXPECT_NEAR(root.width() * GetParam().expected, float(GetParam().width), 1e-2f);
    EXPECT_NEAR(root.height() * GetParam().expected, float(GetParam().height), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasScale,
    ::testing::Values(ScaleCase{"Reference", 1280, 720, 0.5f, 1}, ScaleCase{"DoubleBoth", 2560, 1440, 0.5f, 2},
                      ScaleCase{"TallFollowingWidth", 1280, 1440, 0, 1}, ScaleCase{"TallFollowingHeight", 1280, 1440, 1, 2},
                      ScaleCase{"TallHalfway", 1280, 1440, 0.5f, std::sqrt(2.0f)},
                      ScaleCase{"NarrowHalfway", 640, 720, 0.5f, std::sqrt(0.5f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, AnchoredWidgetsKeepTheirCornerWhenTheScreenChanges) {
    uitest::Ui u;
    u.canvas->scaleWithScreen = true;
    u.canvas->referenceResolution = {1280, 720};
    u.canvas->matchWidthOrHeight = 1;  // follow the height
    auto& o = u.scene().create("TopRight", &u.root());
    auto& r = o.addComponent<ash::RectLayout>();
    r.anchorMin = r.anchorMax = r.pivot = {1, 1};
    r.anchoredPosition = {-10, -10};
    r.sizeDelta = {100, 50};
    expectRect(r.screenRect(), {1170, 660}, {1270, 710});
    ash::render::Screen::setSize(1920, 1440);  // twice as tall: scale 2
    expectRect(r.screenRect(), {1920 - 220, 1440 - 120}, {1900, 1420});
    EXPECT_EQ(u.canvas->mode, ash::CanvasMode::Screen);
    EXPECT_EQ(u.canvas->camera(), nullptr);
}

TEST(Layout, ScreenToLocalIsRelativeToThePivotAndFailsWhenItCannot) {
    uitest::Ui u;
    auto& o = u.box("Box", {100, 100}, {200, 100});
    auto& r = *o.getComponent<ash::RectLayout>();
    r.pivot = {0.5f, 0.5f};  // now centred on (100, 100)
    auto p = r.screenToLocal({150, 120});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 50, 1e-3f);
    EXPECT_NEAR(p->y, 20, 1e-3f);
    EXPECT_TRUE(r.containsScreenPoint({199, 149}));
    EXPECT_TRUE(r.containsScreenPoint({200, 150}));  // edges count
    EXPECT_FALSE(r.containsScreenPoint({201, 100}));
    auto back = r.localToScreen(*p);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->x, 150, 1e-3f);
    r.scale = {0, 1, 1};
    EXPECT_FALSE(r.screenToLocal({150, 120}));
    // Outside any canvas there is no screen.
    auto& loose = u.scene().create("Loose").addComponent<ash::RectLayout>();
    EXPECT_FALSE(loose.screenToLocal({10, 10}));
    EXPECT_EQ(loose.canvas(), nullptr);
}

TEST(Layout, WorldCanvasConvertsThroughTheCameraRay) {
    uitest::Ui u;
    ash::render::install(u.rt);
    auto& camObj = u.scene().create("Camera");
    auto& cam = camObj.addComponent<ash::render::Camera>();
    cam.isMain = true;
    auto& wc = u.scene().create("Sign");
    wc.transform().setPosition({0, 0, 10});
    auto& canvas = wc.addComponent<ash::Canvas>();
    canvas.mode = ash::CanvasMode::World;
    auto& cr = wc.addComponent<ash::RectLayout>();
    cr.sizeDelta = {4, 2};
    auto& child = u.scene().create("Label", &wc);
    auto& lr = child.addComponent<ash::RectLayout>();
    lr.sizeDelta = {1, 1};
    lr.anchoredPosition = {1, 0.5f};
    EXPECT_EQ(canvas.camera(), &cam);
    // The centre of the screen looks at the canvas centre.
    auto c = cr.screenToLocal({640, 360});
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->x, 0, 1e-3f);
    EXPECT_NEAR(c->y, 0, 1e-3f);
    // A world point on the canvas, seen through the camera, comes back as its local point.
    const ash::Vec3 s = cam.worldToScreen({1.5f, 0.25f, 10});
    auto q = lr.screenToLocal({s.x, s.y}, &cam);
    ASSERT_TRUE(q);
    EXPECT_NEAR(q->x, 0.5f, 1e-3f);
    EXPECT_NEAR(q->y, -0.25f, 1e-3f);
    EXPECT_TRUE(lr.containsScreenPoint({s.x, s.y}));
    // Behind the camera the ray never reaches it.
    wc.transform().setPosition({0, 0, -10});
    EXPECT_FALSE(cr.screenToLocal({640, 360}));
}

}  // namespace

// A small phone's notches and home bar cut off: the page keeps to the safe area, its shade goes on
// to the screen's edges, and is hit there too.
TEST(Layout, AShadeReachesTheScreensEdgesWhileThePageKeepsToTheSafeArea) {
    uitest::Ui u;
    u.canvas->scaleWithScreen = true;
    u.canvas->referenceResolution = {1280, 720};
    u.canvas->fitReference = true;
    u.canvas->insideSafeArea = true;
    ash::render::Screen::setSize(2532, 1170);
    ash::ui::setSafeInsets({141, 141, 63, 0});
    auto fill = [&](const char* name, ash::SceneObject& parent, bool edges) -> ash::RectLayout& {
        auto& o = u.scene().create(name, &parent);
        auto& r = o.addComponent<ash::RectLayout>();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
        r.reachScreenEdges = edges;
        o.addComponent<ash::Image>();
        return r;
    };
    auto& page = fill("Page", u.root(), false);
    auto& shade = fill("Shade", page.object(), true);
    auto& body = fill("Body", page.object(), false);
    body.object().getComponent<ash::Image>()->raycastTarget = false;
    expectRect(page.screenRect(), {141, 63}, {2391, 1170});
    expectRect(body.screenRect(), {141, 63}, {2391, 1170});
    expectRect(shade.screenRect(), {0, 0}, {2532, 1170});
    // Beside the notch only the shade is there to hit; the page is not.
    u.frame();
    EXPECT_EQ(u.ui().raycast({30, 600}).object, &shade.object());
    EXPECT_EQ(u.ui().raycast({1200, 20}).object, &shade.object());
    // Under a group moved and scaled, still the whole screen.
    page.anchorMin = page.anchorMax = {0.5f, 0.5f};
    page.sizeDelta = {400, 200};
    page.scale = {0.5f, 0.5f, 1};
    page.anchoredPosition = {30, -20};
    expectRect(shade.screenRect(), {0, 0}, {2532, 1170});
    // Without insets the safe area is the screen: nothing changes.
    ash::ui::setSafeInsets({});
    expectRect(shade.screenRect(), {0, 0}, {2532, 1170});
}
