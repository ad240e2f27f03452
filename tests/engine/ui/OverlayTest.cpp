// What the widget system hands the renderer: screen quads in pixels, in drawing order, with
// fills, tints and text; world canvases as batches with their matrix.
#include "UiKit.h"

#include <ash/render/Overlay.h>

#include <gtest/gtest.h>

using ash::Vec2;
using ash::render::OverlayQuad;
using uitest::Ui;

namespace {

// Hands out the live list, not a copy. A new frame refills it, so anything needed from an earlier
// frame, such as a count, must be copied before the next call to frame().
const std::vector<OverlayQuad>& screenQuads(Ui& u) { return u.scene().service<ash::render::Overlay>().screen; }

void expectQuad(const OverlayQuad& q, Vec2 min, Vec2 max) {
    EXPECT_NEAR(q.min.x, min.x, 1e-3f);
    EXPECT_NEAR(q.min.y, min.y, 1e-3f);
    EXPECT_NEAR(q.max.x, max.x, 1e-3f);
    EXPECT_NEAR(q.max.y, max.y, 1e-3f);
}

// Adds up the boxes without looking for overlaps. The sum equals the covered area only if the
// quads do not overlap, so overlapping pieces would show up as too large a share.
float area(const std::vector<OverlayQuad>& qs) {
    float a = 0;
    for (auto& q : qs) a += (q.max.x - q.min.x) * (q.max.y - q.min.y);
    return a;
}

TEST(Overlay, ImagesBecomePixelQuadsWithTheirColour) {
    Ui u;
    auto& img = *u.box("Red", {100, 100}, {200, 100}).getComponent<ash::Image>();
    img.color = {1, 0, 0, 0.5f};
    u.frame();
    // The size is asserted before indexing, so a missing quad ends the test here instead of
    // reading past the end of the list.
    ASSERT_EQ(screenQuads(u).size(), 1u);
    expectQuad(screenQuads(u)[0], {100, 100}, {300, 200});
    EXPECT_EQ(screenQuads(u)[0].color, (ash::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(screenQuads(u)[0].texture, nullptr);
    // A scaled canvas draws the same layout bigger.
    u.canvas->scaleWithScreen = true;
    // The new screen is twice the reference in both directions, so the scale is 2 whatever the
    // blend between width and height is. The box at (100, 100) moves to (200, 200) and its size
    // doubles too.
    u.canvas->referenceResolution = {1280, 720};
    ash::render::Screen::setSize(2560, 1440);
    u.frame();
    ASSERT_EQ(screenQuads(u).size(), 1u);
    expectQuad(screenQuads(u)[0], {200, 200}, {600, 400});
}

// The rectangles and texture coordinates matter only where a quad is expected. The case with zero
// quads leaves them empty and the test returns before reading them.
struct FillCase {
    const char* name;
    ash::FillMethod method;
    bool reversed;
    float amount;
    int quads;
    Vec2 min, max, uvMin, uvMax;
};

class Fill : public ::testing::TestWithParam<FillCase> {};

TEST_P(Fill, CutsTheQuadAndItsTexture) {
    const FillCase& c = GetParam();
    Ui u;
    auto& img = *u.box("Gauge", {100, 100}, {200, 100}).getComponent<ash::Image>();
    img.fillMethod = c.method;
    img.fillReversed = c.reversed;
    img.fillAmount = c.amount;
    u.frame();
    ASSERT_EQ(int(screenQuads(u).size()), c.quads);
    if (c.quads == 0) return;
    const OverlayQuad& q = screenQuads(u)[0];
    expectQuad(q, c.min, c.max);
    // The texture has to be cut by the same share as the quad, or the picture would be squeezed
    // into the smaller box. A quarter of 200 pixels ends at x = 150, and u ends at 0.25.
    EXPECT_NEAR(q.uvMin.x, c.uvMin.x, 1e-4f);
    EXPECT_NEAR(q.uvMin.y, c.uvMin.y, 1e-4f);
    EXPECT_NEAR(q.uvMax.x, c.uvMax.x, 1e-4f);
    EXPECT_NEAR(q.uvMax.y, c.uvMax.y, 1e-4f);
}

using FM = ash::FillMethod;
// Reversed fills keep the far end: a quarter from the right starts at 100 + 0.75 * 200 = 250 with
// u = 0.75. An amount of 3 counts as 1, and a full radial fill is expected as one plain quad
// rather than as pieces.
INSTANTIATE_TEST_SUITE_P(Cases, Fill,
    ::testing::Values(FillCase{"horizontalQuarter", FM::Horizontal, false, 0.25f, 1, {100, 100}, {150, 200}, {0, 0}, {0.25f, 1}},
                      FillCase{"horizontalFromTheRight", FM::Horizontal, true, 0.25f, 1, {250, 100}, {300, 200}, {0.75f, 0}, {1, 1}},
                      FillCase{"verticalHalf", FM::Vertical, false, 0.5f, 1, {100, 100}, {300, 150}, {0, 0}, {1, 0.5f}},
                      FillCase{"verticalFromTheTop", FM::Vertical, true, 0.5f, 1, {100, 150}, {300, 200}, {0, 0.5f}, {1, 1}},
                      FillCase{"emptyDrawsNothing", FM::Horizontal, false, 0, 0, {}, {}, {}, {}},
                      FillCase{"aboveOneIsFull", FM::Radial, false, 3, 1, {100, 100}, {300, 200}, {0, 0}, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Overlay, RadialFillCoversItsShareOfTheImage) {
    for (float f : {0.1f, 0.25f, 0.5f, 0.8f}) {
        for (bool reversed : {false, true}) {
            // Names the share and the direction in a failure message, since all eight combinations
            // run inside one test.
            SCOPED_TRACE(std::to_string(f) + (reversed ? " anticlockwise" : " clockwise"));
            Ui u;
            auto& img = *u.box("Pie", {100, 100}, {200, 200}).getComponent<ash::Image>();
            img.fillMethod = ash::FillMethod::Radial;
            img.fillAmount = f;
            img.fillReversed = reversed;
            u.frame();
            const auto& qs = screenQuads(u);
            ASSERT_FALSE(qs.empty());
            // The allowed error is 0.02 of the image, or 800 of its 40000 square pixels. That
            // leaves room for a slanted pie edge that is approximated by upright boxes.
            EXPECT_NEAR(area(qs) / (200.0f * 200.0f), f, 0.02f);
            for (auto& q : qs) {
                EXPECT_GE(q.min.x, 100 - 1e-3f);
                EXPECT_LE(q.max.x, 300 + 1e-3f);
                EXPECT_GE(q.min.y, 100 - 1e-3f);
                EXPECT_LE(q.max.y, 300 + 1e-3f);
                // Up to a quarter, the pie stays in the quadrant it starts from: clockwise from
                // twelve o'clock is the top right, anticlockwise the top left.
                if (f <= 0.25f) {
                    // The image runs from 100 to 300, so its centre is at 200. Because y grows
                    // upwards, the upper half is where y is at least 200.
                    EXPECT_GE(q.min.y, 200 - 1e-3f);
                    if (reversed)
                        EXPECT_LE(q.max.x, 200 + 1e-3f);
                    else
                        EXPECT_GE(q.min.x, 200 - 1e-3f);
                }
            }
        }
    }
}

TEST(Overlay, DrawingOrderFollowsTheHierarchyAndTheCanvasOrder) {
    Ui u;
    auto& parent = u.box("Parent", {0, 0}, {100, 100});
    u.box("Child", {10, 10}, {10, 10}, &parent);
    u.box("Sibling", {200, 0}, {100, 100});
    // An inactive object and, below it, a disabled image must leave no quad at all. That is why
    // four quads are expected although six boxes are made.
    u.box("Hidden", {400, 0}, {10, 10}).setActive(false);
    u.box("Off", {500, 0}, {10, 10}).getComponent<ash::Image>()->setEnabled(false);
    auto& top = u.scene().create("TopCanvas");
    // Without scaling, one canvas unit is one pixel, so the sizes given here can be compared
    // directly with the quads.
    top.addComponent<ash::Canvas>().scaleWithScreen = false;
    top.getComponent<ash::Canvas>()->sortOrder = 3;
    auto& topCanvas = *top.getComponent<ash::Canvas>();
    auto& over = u.box("Over", {0, 0}, {50, 50}, &top);
    (void)over;
    // Made before the others but ordered below them.
    u.frame();
    const auto& qs = screenQuads(u);
    ASSERT_EQ(qs.size(), 4u);
    EXPECT_NEAR(qs[0].min.x, 0, 1e-3f);    // parent
    EXPECT_NEAR(qs[1].min.x, 10, 1e-3f);   // its child over it
    EXPECT_NEAR(qs[2].min.x, 200, 1e-3f);  // the next sibling
    // This box starts at x = 0 just as the first parent does, so its left edge would not tell them
    // apart. Its right edge at 50 does, since the parent's is at 100.
    EXPECT_NEAR(qs[3].max.x, 50, 1e-3f);   // the canvas with the higher order last
    // The new order takes effect with the next frame, which moves this canvas from the last place
    // to the first.
    topCanvas.sortOrder = -3;
    u.frame();
    EXPECT_NEAR(screenQuads(u)[0].max.x, 50, 1e-3f);
}

TEST(Overlay, WidgetsTintTheirImageByState) {
    Ui u;
    auto& o = u.box("Button", {100, 100}, {100, 50});
    auto& b = o.addComponent<ash::Button>();
    b.pressedTint = {0.5f, 0.5f, 0.5f, 1};
    b.disabledTint = {1, 1, 1, 0.25f};
    u.frame();
    // The image itself is left white, so the colour of the quad is simply the tint of the current
    // state.
    EXPECT_EQ(screenQuads(u).at(0).color, (ash::Color{1, 1, 1, 1}));
    u.press(0, {120, 120});
    u.frame();
    EXPECT_EQ(screenQuads(u).at(0).color, (ash::Color{0.5f, 0.5f, 0.5f, 1}));
    u.release(0, {120, 120});
    // The release and the change to disabled are both in place before the frame is drawn, so the
    // quad shows the disabled tint and not a leftover pressed one.
    b.interactable = false;
    u.frame();
    EXPECT_EQ(screenQuads(u).at(0).color, (ash::Color{1, 1, 1, 0.25f}));
}

TEST(Overlay, LabelsDrawOneAtlasQuadPerLetterInsideTheirRectangle) {
    Ui u;
    // The last argument leaves out the background image. Otherwise the count below would include a
    // quad that is not a letter.
    auto& o = u.box("Label", {100, 100}, {300, 60}, nullptr, false);
    auto& t = o.addComponent<ash::Text>();
    // The string has 10 bytes but 7 characters, so a layout that went byte by byte would give the
    // wrong number of quads.
    t.text = "Kap\xC4\xB1 \xC5\x9F\xC3\xBC";  // "Kapı şü": 6 letters and a space
    t.fontSize = 30;
    t.color = {0.9f, 0.8f, 0.1f, 1};
    t.alignment = ash::TextAlign::Center;
    u.frame();
    const auto& qs = screenQuads(u);
    // The space moves the following letters along but has nothing to draw, which leaves 6 quads.
    ASSERT_EQ(qs.size(), 6u);
    const ash::render::Texture* atlas = t.usedFont()->atlas().get();
    for (const auto& q : qs) {
        EXPECT_EQ(q.texture, atlas);
        EXPECT_EQ(q.color, t.color);
        EXPECT_GE(q.min.x, 100);
        EXPECT_LE(q.max.x, 400);
        EXPECT_GE(q.min.y, 100);
        EXPECT_LE(q.max.y, 160);
        EXPECT_LT(q.uvMin.x, q.uvMax.x);
        EXPECT_LT(q.uvMin.y, q.uvMax.y);
    }
    // Centred: the ink is balanced about the middle.
    const float mid = (qs.front().min.x + qs.back().max.x) * 0.5f;
    // The middle of the box is 100 + 300 / 2 = 250. The tolerance of 6 pixels is needed because
    // ink does not fill a letter's advance evenly on both sides.
    EXPECT_NEAR(mid, 250, 6);
    // Fully transparent text is left out of the list altogether, not sent as invisible quads.
    t.color.a = 0;
    u.frame();
    EXPECT_TRUE(screenQuads(u).empty());
}

TEST(Overlay, WorldCanvasesAreBatchesInTheirPlane) {
    Ui u;
    auto& sign = u.scene().create("Sign");
    sign.transform().setPosition({1, 2, 3});
    // At this scale the 160 by 50 canvas units become 1.6 by 0.5 world units.
    sign.transform().setLocalScale(ash::Vec3(0.01f));
    auto& c = sign.addComponent<ash::Canvas>();
    c.mode = ash::CanvasMode::World;
    sign.addComponent<ash::RectLayout>().sizeDelta = {160, 50};
    auto& button = u.scene().create("Button", &sign);
    button.addComponent<ash::RectLayout>().sizeDelta = {160, 50};
    button.addComponent<ash::Image>();
    u.frame();
    const auto& overlay = u.scene().service<ash::render::Overlay>();
    ASSERT_EQ(overlay.world.size(), 1u);
    EXPECT_TRUE(screenQuads(u).empty());
    const auto& batch = overlay.world[0];
    ASSERT_EQ(batch.quads.size(), 1u);
    // Quads of a world canvas stay in canvas units around its origin. The position and scale are
    // carried by the batch matrix, so they must not be applied to the quads as well.
    expectQuad(batch.quads[0], {-80, -25}, {80, 25});
    // The fourth component of 1 makes the matrix apply its translation. The corner (80, 25)
    // becomes (0.8, 0.25) by the scale and (1.8, 2.25, 3) after the move.
    const ash::Vec3 corner = ash::Vec3(batch.world * ash::Vec4(batch.quads[0].max, 0, 1));
    EXPECT_NEAR(corner.x, 1.8f, 1e-4f);
    EXPECT_NEAR(corner.y, 2.25f, 1e-4f);
    EXPECT_NEAR(corner.z, 3, 1e-4f);
}

TEST(Overlay, AnOpenDropdownListIsDrawnLastWithItsOptions) {
    Ui u;
    auto& o = u.box("Quality", {100, 400}, {200, 30});
    auto& d = o.addComponent<ash::Dropdown>();
    d.options = {"Low", "High"};
    // This box comes after the dropdown in the hierarchy, so in plain order it would cover the
    // list. The open list must still come after it.
    u.box("Later", {500, 500}, {10, 10});
    u.frame();
    // Counted instead of written as a number, so the test does not depend on how many quads a
    // closed dropdown needs. It is a copy, because the next frame changes the list.
    const std::size_t closed = screenQuads(u).size();
    d.open();
    u.frame();
    const auto& qs = screenQuads(u);
    ASSERT_GT(qs.size(), closed + 2);
    // After the dropdown and the later image: the list background, then rows and letters.
    const OverlayQuad& list = qs[closed];
    // Two options at the box's own height of 30 make a list 60 high. It hangs from the bottom edge
    // of the box at y = 400 down to 340.
    expectQuad(list, {100, 340}, {300, 400});
    EXPECT_EQ(list.color, d.listColor);
    int letters = 0;
    // Letters carry the font atlas as their texture while the row backgrounds have none, so
    // counting textured quads counts letters: 3 + 4.
    for (std::size_t i = closed + 1; i < qs.size(); ++i) letters += qs[i].texture != nullptr;
    EXPECT_EQ(letters, 7);  // "Low" and "High"
}

}  // namespace
