// The shadow map is kept from frame to frame while its key holds: the key must change with
// anything that moves a shadow (a skinned caster's pose included) and hold when nothing does.
#include "gl/GLBackend.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <functional>

using ash::Mat4;
using ash::Vec3;
using ash::render::Mesh;
using ash::render::detail::DrawBatch;
using ash::render::detail::FramePlan;

namespace {

// A crate twice and a figure posed by two joints casting; the figure seen in the colour pass
// with joints of its own.
struct Fixture {
    Mesh crate, figure;
    FramePlan plan;
    Fixture() {
        crate.indices = {0, 1, 2};
        figure.indices = {0, 1, 2, 0, 2, 3};
        plan.instances = {glm::translate(Mat4(1), Vec3(1, 0, 0)), glm::translate(Mat4(1), Vec3(2, 0, 0)),
                          glm::translate(Mat4(1), Vec3(0, 0, 3))};
        plan.joints = {Mat4(1), glm::rotate(Mat4(1), 0.3f, Vec3(1, 0, 0)), Mat4(1), Mat4(1)};
        plan.shadowCasters.push_back({&crate, nullptr, 0, 0, 2, 0, 0, 0});
        plan.shadowCasters.push_back({&figure, nullptr, 0, 2, 1, 0, 0, 2});
        plan.opaque.push_back({&figure, nullptr, 0, 2, 1, ~0u, 2, 2});
        plan.shadowViewProj = glm::ortho(-5.f, 5.f, -5.f, 5.f, 0.1f, 20.f);
    }
    std::uint64_t key(int size = 1024) const { return ash::render::gl::shadowKeyOf(plan, size); }
};

struct Change {
    const char* what;
    std::function<void(Fixture&)> apply;
    bool moves;  // the map must be drawn again
};

TEST(ShadowKey, ChangesWithWhatMovesAShadowAndHoldsOtherwise) {
    const Change changes[] = {
        {"nothing", [](Fixture&) {}, false},
        {"a joint of the posed caster turns", [](Fixture& f) { f.plan.joints[1] = glm::rotate(Mat4(1), 0.9f, Vec3(1, 0, 0)); }, true},
        {"the caster's first joint moves", [](Fixture& f) { f.plan.joints[0][3] = glm::vec4(0, 0.1f, 0, 1); }, true},
        {"the caster is drawn unposed", [](Fixture& f) { f.plan.shadowCasters[1].jointCount = 0; }, true},
        {"a joint only the colour pass uses turns", [](Fixture& f) { f.plan.joints[3] = glm::rotate(Mat4(1), 1.f, Vec3(0, 1, 0)); }, false},
        {"a crate moves", [](Fixture& f) { f.plan.instances[1] = glm::translate(Mat4(1), Vec3(2, 0.5f, 0)); }, true},
        {"the figure's object moves", [](Fixture& f) { f.plan.instances[2] = glm::translate(Mat4(1), Vec3(0, 0, 4)); }, true},
        {"the light moves", [](Fixture& f) { f.plan.shadowViewProj = glm::ortho(-6.f, 6.f, -5.f, 5.f, 0.1f, 20.f); }, true},
        {"the crate's mesh is edited", [](Fixture& f) { ++f.crate.version; }, true},
        {"a caster fewer", [](Fixture& f) { f.plan.shadowCasters.pop_back(); }, true},
    };
    for (const Change& c : changes) {
        Fixture f;
        const std::uint64_t before = f.key();
        c.apply(f);
        EXPECT_EQ(f.key() != before, c.moves) << c.what;
        EXPECT_NE(f.key(), 0u) << c.what;
    }
    Fixture f;
    EXPECT_NE(f.key(1024), f.key(2048)) << "the map's size";
}

}  // namespace
