/*
 * Checks how animation clips are built from JSON and how their curves are sampled. Clips come
 * either through a world's asset store, which reads the sample files, or straight from text
 * through AnimationClip::fromJson, which yields a null clip and a message on bad input. The last
 * tests leave files out and fill curves by hand to pin down key order, interpolation and rotation.
 * Loads are asserted before the clip is used, because a failed one gives nothing to dereference.
 */
#include "AnimKit.h"

#include <gtest/gtest.h>

namespace animtest {
namespace {

using ash::anim::CurveTarget;

TEST(AnimClipFile, SampleDoorClipLoadsThroughTheAssets) {
    World w;
    std::string error;
    auto clip = w.rt.assets().load<AnimationClip>("samples/anim/door-swing.json", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "DoorSwing");
    EXPECT_EQ(clip->wrap, WrapMode::Loop);
    EXPECT_FLOAT_EQ(clip->length, 3);
    ASSERT_EQ(clip->curves.size(), 1u);
    EXPECT_EQ(clip->curves[0].path, "Hinge");
    EXPECT_EQ(clip->curves[0].target, CurveTarget::Rotation);
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[1].method, "Creak");
    // The same path gives the same shared clip.
    EXPECT_EQ(w.rt.assets().load<AnimationClip>("samples/anim/door-swing.json"), clip);
}

// A curve on a component field keeps the component and field names apart, and width is the number
// of values in each key.
TEST(AnimClipFile, CrouchSampleNamesControllerFields) {
    World w;
    auto clip = w.rt.assets().load<AnimationClip>("samples/anim/crouch.json");
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->curves.size(), 3u);
    EXPECT_EQ(clip->curves[0].component, "CharacterMover");
    EXPECT_EQ(clip->curves[0].field, "height");
    EXPECT_EQ(clip->curves[1].width, 3);
    EXPECT_EQ(clip->wrap, WrapMode::Clamp);
}

// The last key is at 0.4 and the event at 0.7, so the length becomes 0.7: events count as well as
// keys. The name is the file name without folder or extension.
TEST(AnimClipFile, NameAndLengthDefaultToFileStemAndLastKeyOrEvent) {
    std::string error;
    auto clip = AnimationClip::fromJson(R"({"curves":[{"property":"scale","keys":[[0,1,1,1],[0.4,2,2,2]]}],
                                            "events":[{"time":0.7,"method":"Beat"}]})",
                                        "clips/Hit.json", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "Hit");
    EXPECT_FLOAT_EQ(clip->length, 0.7f);
    EXPECT_EQ(clip->wrap, WrapMode::Once);
}

struct BadFile {
    const char* text;
    const char* error;  // expected within the message
};

TEST(AnimClipFile, BadFilesAreRefusedWithTheFileAndEntryNamed) {
    // A key is its time followed by its values, so [1,1,2] is a key at time 1 with 2 values where
    // a position needs 3. Curves, keys and events are numbered from 0 in the messages. 1e39 and
    // 1e300 are valid doubles but lie beyond the largest float, about 3.4e38, and so must be
    // refused as not finite.
    const BadFile cases[] = {
        {"{", "not valid JSON"},
        {"[1,2]", "one JSON object"},
        {R"({"wrap":"pingpong"})", "\"wrap\" must be"},
        {R"({"curves":[{"property":"colour","keys":[[0,1]]}]})", "curve 0: property \"colour\""},
        {R"({"curves":[{"property":"position"}]})", "curve 0: has no keys"},
        {R"({"curves":[{"property":"position","keys":[[0,1,2,3],[1,1,2]]}]})", "key 1 has 2 values"},
        {R"({"curves":[{"property":"rotation","keys":[[0,1,2]]}]})", "key 0 needs 3 values"},
        {R"({"curves":[{"property":"quaternion","keys":[[0,0,0,0,0]]}]})", "zero quaternion"},
        {R"({"curves":[{"property":"Body.height","keys":[[-1,2]]}]})", "key 0 has a bad time"},
        {R"({"curves":[{"property":"Body.height","keys":[[0,"a"]]}]})", "non-number"},
        {R"({"length":1,"events":[{"time":1.5,"method":"Beat"}]})", "lies past the clip's length"},
        {R"({"events":[{"time":0.5}]})", "event 0 needs"},
        {R"({"length":-2})", "\"length\" must be 0 or more"},
        {R"({"curves":[{"path":7,"property":"position","keys":[[0,1,2,3]]}]})", "curve 0: \"path\" must be a string"},
        {R"({"curves":[{"property":"position","keys":[[0,1e300,2,3]]}]})", "key 0 holds a value that is not finite"},
        {R"({"curves":[{"property":"position","keys":[[1e39,1,2,3]]}]})", "key 0 has a bad time"},
        {R"({"length":1e39})", "\"length\" must be 0 or more"},
        {R"({"events":[{"time":1e300,"method":"Beat"}]})", "event 0 has a bad time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh string for each case, so a message left by an earlier one cannot satisfy the
        // checks.
        std::string error;
        EXPECT_FALSE(AnimationClip::fromJson(c.text, "anim/bad.json", error));
        EXPECT_NE(error.find("anim/bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(AnimClipFile, MissingFileIsAnError) {
    World w;
    std::string error;
    EXPECT_FALSE(w.rt.assets().load<AnimationClip>("samples/anim/none.json", &error));
    EXPECT_FALSE(error.empty());
}

// Keys are added out of order on purpose. With the key at 0.5 replaced by 4, time 0.25 gives (0 +
// 4) / 2 = 2 and 0.75 gives (4 + 10) / 2 = 7. Times before the first key or after the last take
// that key's value.
TEST(AnimCurve, KeysStaySortedAndEndsHold) {
    ash::anim::Curve c("", CurveTarget::Field, 1);
    c.addKey(1.0f, 10.0f);
    c.addKey(0.0f, 0.0f);
    c.addKey(0.5f, 2.0f);
    c.addKey(0.5f, 4.0f);  // replaces
    ASSERT_EQ(c.keyCount(), 3u);
    float v;
    const std::pair<float, float> samples[] = {{-1, 0}, {0.25f, 2}, {0.5f, 4}, {0.75f, 7}, {1, 10}, {9, 10}};
    for (auto [t, want] : samples) {
        c.sample(t, &v);
        EXPECT_FLOAT_EQ(v, want) << "t=" << t;
    }
}

TEST(AnimCurve, RotationTakesTheShortWayRound) {
    ash::anim::Curve c("", CurveTarget::Rotation, 4);
    c.addEulerKey(0, Vec3(0, 350, 0));
    c.addEulerKey(1, Vec3(0, 10, 0));
    ash::Quat mid = c.sampleRotation(0.5f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is
    // compared. Going from 350 to 10 degrees the short way passes 0 and gives about 1; passing 180
    // would give about 0.
    EXPECT_GT(std::fabs(glm::dot(mid, ash::Quat(1, 0, 0, 0))), 0.99999f);  // through 0, not 180
}

}  // namespace
}  // namespace animtest
