// Clips from a glTF model's animations: paths, axes, dropped still curves, and clip files that
// take their motion from a model and add the game's wrap mode and events.
#include "AnimKit.h"
#include "GltfKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace animtest {
namespace {

using ash::anim::CurveTarget;
using gltfkit::Doc;

const float kS = std::sqrt(0.5f);

// The knee (node 0) turns a quarter about glTF's +Y over a second; the hip (node 1) moves along
// glTF's +X and has a rotation channel that never leaves its rest.
Doc walking() {
    Doc d;
    d.skinnedQuad();
    d.channel("Walk", 0, "rotation", {0, 1}, {0, 0, 0, 1, 0, kS, 0, kS});
    d.channel("Walk", 1, "translation", {0, 0.5f}, {0, 0, 0, 0.2f, 0, 0});
    d.channel("Walk", 1, "rotation", {0, 1}, {0, 0, 0, 1, 0, 0, 0, 1});
    return d;
}

const ash::anim::Curve* curveAt(const AnimationClip& c, const std::string& path, CurveTarget t) {
    for (const auto& curve : c.curves)
        if (curve.path == path && curve.target == t) return &curve;
    return nullptr;
}

TEST(GltfClip, CurvesNameTheJointsBelowTheSceneRootInThisWorldsAxes) {
    std::string err;
    auto clip = AnimationClip::fromGltf(walking().glb(), "Walk", "m.glb#Walk", err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->name, "Walk");
    EXPECT_FLOAT_EQ(clip->length, 1);
    EXPECT_EQ(clip->curves.size(), 2u);  // the still rotation is dropped
    const auto* knee = curveAt(*clip, "Hip/Knee", CurveTarget::Rotation);
    ASSERT_TRUE(knee);
    // glTF's quarter turn about +Y takes +Z to +X there, to -X here.
    Vec3 z = knee->sampleRotation(1) * Vec3(0, 0, 1);
    EXPECT_NEAR(z.x, -1, 1e-5f);
    const auto* hip = curveAt(*clip, "Hip", CurveTarget::Position);
    ASSERT_TRUE(hip);
    float p[3];
    hip->sample(0.5f, p);
    EXPECT_NEAR(p[0], -0.2f, 1e-6f);
}

struct ClipBreak {
    const char* what;
    void (*spoil)(Doc&);
    const char* animation;
    const char* errorHas;
};

TEST(GltfClip, BrokenAnimationsAreRefusedWithTheReason) {
    const ClipBreak cases[] = {
        {"unknown animation", [](Doc&) {}, "Run", "no animation called \"Run\""},
        {"values fewer than times", [](Doc& d) { d.j["accessors"][int(d.j["animations"][0]["samplers"][0]["output"])]["count"] = 1; }, "Walk", "differ in count"},
        {"a missing node", [](Doc& d) { d.j["animations"][0]["channels"][0]["target"]["node"] = 40; }, "Walk", "no such node"},
        {"times going back", [](Doc& d) { float t = 2; std::memcpy(&d.bin[std::size_t(d.j["bufferViews"][std::size_t(d.j["accessors"][int(d.j["animations"][0]["samplers"][0]["input"])]["bufferView"])]["byteOffset"])], &t, 4); }, "Walk", "bad time"},
        {"not a model", [](Doc& d) { d.bin.clear(); d.j = 1; }, "Walk", "m.glb#Walk"},
    };
    for (const auto& c : cases) {
        Doc d = walking();
        c.spoil(d);
        std::string err;
        std::string bytes = d.j.is_object() ? d.glb() : std::string("nonsense");
        EXPECT_FALSE(AnimationClip::fromGltf(bytes, c.animation, "m.glb#Walk", err)) << c.what;
        EXPECT_NE(err.find(c.errorHas), std::string::npos) << c.what << ": " << err;
    }
}

TEST(GltfClip, ClipFilesTakeTheirMotionFromAModel) {
    const auto root = std::filesystem::temp_directory_path() / ("ash-clip-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    std::ofstream(root / "m.glb", std::ios::binary) << walking().glb();
    std::ofstream(root / "walk.json") << R"({"name": "Walk", "wrap": "loop", "motion": "m.glb#Walk",
        "events": [{"time": 0.5, "method": "Step"}]})";
    std::ofstream(root / "bad.json") << R"({"name": "Walk", "motion": "m.glb#Run"})";
    World w;
    w.rt.assets().setRoot(root.string());
    std::string err;
    auto clip = w.rt.assets().load<AnimationClip>("walk.json", &err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->wrap, WrapMode::Loop);
    EXPECT_FLOAT_EQ(clip->length, 1);  // the motion's, longer than the last event
    EXPECT_EQ(clip->curves.size(), 2u);
    ASSERT_EQ(clip->events.size(), 1u);
    auto direct = w.rt.assets().load<AnimationClip>("m.glb#Walk", &err);
    ASSERT_TRUE(direct) << err;
    EXPECT_EQ(direct->wrap, WrapMode::Once);
    EXPECT_FALSE(w.rt.assets().load<AnimationClip>("bad.json", &err));
    EXPECT_NE(err.find("no animation called \"Run\""), std::string::npos) << err;
    EXPECT_FALSE(w.rt.assets().load<AnimationClip>("m.glb#", &err));

    // The same name under another root is another file: the model read last is not reused.
    const auto other = root / "other";
    std::filesystem::create_directories(other);
    Doc d = walking();
    d.channel("Run", 0, "rotation", {0, 2}, {0, 0, 0, 1, kS, 0, 0, kS});
    std::ofstream(other / "m.glb", std::ios::binary) << d.glb();
    w.rt.assets().setRoot(other.string());
    w.rt.assets().clearCache();
    auto run = w.rt.assets().load<AnimationClip>("m.glb#Run", &err);
    ASSERT_TRUE(run) << err;
    EXPECT_FLOAT_EQ(run->length, 2);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace animtest
