// The shadow map's casters are drawn in two maps: the still ones into a cached map kept while
// they and the light hold, the moving ones over a copy of it while they move. Each change must
// redraw what shows it, and no more.
#include "gl/ShadowCache.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <functional>

using ash::Mat4;
using ash::Vec3;
using ash::render::Mesh;
using ash::render::detail::DrawBatch;
using ash::render::detail::FramePlan;
using ash::render::gl::ShadowCache;

namespace {

// A crate twice (one batch) and a figure posed by two joints casting; the figure seen in the
// colour pass with joints of its own.
struct Fixture {
    Mesh crate, figure, chair;
    FramePlan plan;
    ShadowCache cache;
    Fixture() {
        crate.indices = {0, 1, 2};
        figure.indices = {0, 1, 2, 0, 2, 3};
        chair.indices = {0, 1, 2};
        plan.instances = {glm::translate(Mat4(1), Vec3(1, 0, 0)), glm::translate(Mat4(1), Vec3(2, 0, 0)),
                          glm::translate(Mat4(1), Vec3(0, 0, 3)), glm::translate(Mat4(1), Vec3(3, 0, 0))};
        plan.joints = {Mat4(1), glm::rotate(Mat4(1), 0.3f, Vec3(1, 0, 0)), Mat4(1), Mat4(1)};
        plan.shadowCasters.push_back({&crate, nullptr, 0, 0, 2, 0, 0, 0});
        plan.shadowCasters.push_back({&figure, nullptr, 0, 2, 1, 0, 0, 2});
        plan.opaque.push_back({&figure, nullptr, 0, 2, 1, ~0u, 2, 2});
        plan.shadowViewProj = glm::ortho(-5.f, 5.f, -5.f, 5.f, 0.1f, 20.f);
    }
    const ShadowCache::Work& update(int size = 1024) { return cache.update(plan, size); }
    void moveCrate(float x) { plan.instances[1] = glm::translate(Mat4(1), Vec3(2, x, 0)); }
};

// What a frame draws: the cached map, the moving one, which one it reads, and how many casters
// each holds.
struct Drawn {
    bool cached, moving, readsMoving;
    std::size_t still, movingCasters;
};

Drawn drawnBy(const ShadowCache::Work& w) {
    return {w.drawCached, w.drawMoving, w.sampleMoving, w.still.size(), w.moving.size()};
}

void expectDrawn(const ShadowCache::Work& w, const Drawn& want, const std::string& what) {
    const Drawn got = drawnBy(w);
    EXPECT_EQ(got.cached, want.cached) << what << ": the cached map";
    EXPECT_EQ(got.moving, want.moving) << what << ": the moving map";
    EXPECT_EQ(got.readsMoving, want.readsMoving) << what << ": the map read";
    EXPECT_EQ(got.still, want.still) << what << ": casters in the cached map";
    EXPECT_EQ(got.movingCasters, want.movingCasters) << what << ": casters over it";
}

struct Change {
    const char* what;
    std::function<void(Fixture&)> apply;
    Drawn drawn;
    int size = 1024;
};

TEST(ShadowCache, RedrawsTheMapThatShowsAChangeAndNothingElse) {
    const Change changes[] = {
        {"nothing", [](Fixture&) {}, {false, false, true, 1, 1}},
        {"a joint of the posed caster turns",
         [](Fixture& f) { f.plan.joints[1] = glm::rotate(Mat4(1), 0.9f, Vec3(1, 0, 0)); },
         {false, true, true, 1, 1}},
        {"the caster's first joint moves",
         [](Fixture& f) { f.plan.joints[0][3] = glm::vec4(0, 0.1f, 0, 1); },
         {false, true, true, 1, 1}},
        {"a joint only the colour pass uses turns",
         [](Fixture& f) { f.plan.joints[3] = glm::rotate(Mat4(1), 1.f, Vec3(0, 1, 0)); },
         {false, false, true, 1, 1}},
        {"the figure's object moves",
         [](Fixture& f) { f.plan.instances[2] = glm::translate(Mat4(1), Vec3(0, 0, 4)); },
         {false, true, true, 1, 1}},
        // The cached map shows the crate where it was: drawn again without it, the crate on top.
        {"a crate moves", [](Fixture& f) { f.moveCrate(0.5f); }, {true, true, true, 0, 2}},
        {"the crate's mesh is edited", [](Fixture& f) { ++f.crate.version; }, {true, true, true, 0, 2}},
        {"the light moves",
         [](Fixture& f) { f.plan.shadowViewProj = glm::ortho(-6.f, 6.f, -5.f, 5.f, 0.1f, 20.f); },
         {true, true, true, 1, 1}},
        {"the map's size", [](Fixture&) {}, {true, true, true, 1, 1}, 2048},
        {"a still caster comes into reach",
         [](Fixture& f) {
             f.plan.shadowCasters.push_back({&f.chair, nullptr, 0, 3, 1, 0, 0, 0});
         },
         {true, true, true, 2, 1}},
        {"the crates leave the light's reach",
         [](Fixture& f) { f.plan.shadowCasters.erase(f.plan.shadowCasters.begin()); },
         {true, true, true, 0, 1}},
        // The cached map holds the crates alone: it is read as it is.
        {"the figure leaves the light's reach", [](Fixture& f) { f.plan.shadowCasters.pop_back(); }, {false, false, false, 1, 0}},
        {"the figure is drawn unposed (a still caster)",
         [](Fixture& f) { f.plan.shadowCasters[1].jointCount = 0; },
         {true, false, false, 2, 0}},
    };
    for (const Change& c : changes) {
        Fixture f;
        expectDrawn(f.update(), {true, true, true, 1, 1}, std::string(c.what) + " (first frame)");
        expectDrawn(f.update(), {false, false, true, 1, 1}, std::string(c.what) + " (second frame)");
        c.apply(f);
        expectDrawn(f.update(c.size), c.drawn, c.what);
        // Held as it is, the next frame draws nothing.
        const ShadowCache::Work& again = f.update(c.size);
        EXPECT_FALSE(again.drawCached || again.drawMoving) << c.what << ": drawn again while nothing moves";
    }
}

// A crate that moves leaves the cached map once, is drawn over it while it moves, and goes back
// into it once it has held still long enough.
TEST(ShadowCache, AMovedCasterIsDrawnOverTheCachedMapUntilItSettles) {
    Fixture f;
    f.plan.shadowCasters.pop_back();  // the crates alone: no figure keeps the moving map in use
    f.update();
    expectDrawn(f.update(), {false, false, false, 1, 0}, "still");
    f.moveCrate(0.1f);
    expectDrawn(f.update(), {true, true, true, 0, 1}, "the crate starts to move");
    for (int i = 2; i <= 5; ++i) {
        f.moveCrate(0.1f * float(i));
        expectDrawn(f.update(), {false, true, true, 0, 1}, "the crate moving, frame " + std::to_string(i));
    }
    for (int i = 1; i < ShadowCache::kSettleFrames; ++i)
        expectDrawn(f.update(), {false, false, true, 0, 1}, "the crate at rest, frame " + std::to_string(i));
    expectDrawn(f.update(), {true, false, false, 1, 0}, "the crate settled");
    expectDrawn(f.update(), {false, false, false, 1, 0}, "after");
}

TEST(ShadowCache, AResetDrawsBothMapsAgain) {
    Fixture f;
    f.update();
    f.update();
    f.cache.reset();
    expectDrawn(f.update(), {true, true, true, 1, 1}, "after a reset");
}

}  // namespace
