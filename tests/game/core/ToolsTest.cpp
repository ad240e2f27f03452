// The scene helpers: argument resolution, the four the game uses, and the kit's messages.
#include "CoreFixture.h"

#include "Scripts/Commands/Commands.h"

#include <ash/anim/AnimationPlayer.h>
#include <ash/audio/AudioSource.h>
#include <ash/physics/BoxShape.h>
#include <ash/physics/PhysicsBody.h>
#include <ash/render/MeshHolder.h>
#include <ash/render/MeshDrawer.h>
#include <ash/ui/Button.h>
#include <ash/ui/Canvas.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/Text.h>

#include <gtest/gtest.h>

using ashgrove::Tools;
using ash::log::Level;

namespace {

struct NotAnObject : ash::Object {};

struct ToolsTest : ::testing::Test {
    coretest::Bench b;
    ash::log::Capture log;
    ash::SceneObject& make(const char* name, ash::Vec3 pos = ash::Vec3(0)) {
        auto& o = b.scene().create(name);
        o.transform().setPosition(pos);
        return o;
    }
    void TearDown() override { Tools::objects().clear(); }
};

TEST_F(ToolsTest, TeleportResolvesObjectsAndComponents) {
    auto& a = make("A", {1, 2, 3});
    auto& p = make("P", {7, 8, 9});
    p.transform().setRotation(ash::eulerDegrees({0, 90, 0}));
    const ash::Quat before = a.transform().rotation();

    Tools::Teleport(&a, &p, false);
    EXPECT_EQ(a.transform().position(), ash::Vec3(7, 8, 9));
    EXPECT_NEAR(std::abs(glm::dot(a.transform().rotation(), before)), 1, 1e-6f) << "rotation kept";

    p.transform().setPosition({-1, 0, 4});
    auto& box = p.addComponent<ash::BoxShape>();
    Tools::Teleport(a.transform(), box, true);  // components stand for their objects
    EXPECT_EQ(a.transform().position(), ash::Vec3(-1, 0, 4));
    EXPECT_NEAR(std::abs(glm::dot(a.transform().rotation(), p.transform().rotation())), 1, 1e-6f);

    NotAnObject stranger;
    Tools::Teleport(&a, &stranger, true);
    Tools::Teleport(nullptr, &p, true);
    Tools::Teleport(ash::Ref<ash::SceneObject>(), &p, true);
    EXPECT_EQ(a.transform().position(), ash::Vec3(-1, 0, 4));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ToolsTest, PlayAnimationAndPlaySound) {
    auto& door = make("Door");
    auto& player = door.addComponent<ash::anim::AnimationPlayer>();
    player.playAutomatically = false;
    player.addClip(std::make_shared<ash::anim::AnimationClip>("Open", 1.0f));
    player.addClip(std::make_shared<ash::anim::AnimationClip>("Close", 1.0f));

    Tools::PlayAnimation(&door, nullptr, false);
    EXPECT_FALSE(player.isPlaying());
    Tools::PlayAnimation(door.transform(), "Open", false);
    EXPECT_TRUE(player.isPlaying("Open"));
    EXPECT_FLOAT_EQ(player.weight("Open"), 1);
    Tools::PlayAnimation(&door, std::string("Close"), true);
    EXPECT_TRUE(player.isPlaying("Close"));
    EXPECT_TRUE(player.isPlaying("Open")) << "a cross-fade, not a cut";

    auto& source = door.addComponent<ash::audio::AudioSource>();
    auto own = ash::audio::AudioClip::fromSamples("own", 1, 8000, std::vector<std::int16_t>(8000));
    auto other = ash::audio::AudioClip::fromSamples("other", 1, 8000, std::vector<std::int16_t>(16000));
    source.setClip(own);
    Tools::PlaySound(&player, other, false);  // the source's own clip, `other` ignored
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.clip(), own);
    Tools::PlaySound(&door, other, true);
    EXPECT_EQ(source.clip(), other);
    EXPECT_TRUE(source.isPlaying());
    Tools::PlaySound(nullptr, other, true);
    Tools::PlaySound(&make("Silent"), other, true);  // no source: nothing
    EXPECT_TRUE(log.entries().empty());

    EXPECT_EQ(Tools::GetComponent<ash::audio::AudioSource>(&door), &source);
    EXPECT_EQ(Tools::GetComponent<ash::PhysicsBody>(&door), nullptr);
    EXPECT_EQ(Tools::GetComponent<ash::PhysicsBody>(static_cast<ash::SceneObject*>(nullptr)), nullptr);
}

TEST_F(ToolsTest, JumpAndThrowNeedARigidBodyOnASceneObject) {
    auto& crate = make("Crate");
    auto& rb = crate.addComponent<ash::PhysicsBody>();
    rb.useGravity = false;
    crate.addComponent<ash::BoxShape>();
    auto& bare = make("Bare");

    Tools::Jump(&crate, 2.5f);
    EXPECT_TRUE(log.contains(Level::Debug, "Crate jumped with height: 2.5"));
    EXPECT_NEAR(rb.velocity().y, 2.5f, 1e-4f);
    Tools::ThrowObject(&crate, {1, 0, 0}, 4);
    EXPECT_TRUE(log.contains(Level::Debug, "Crate thrown with force: 4 in direction (1.00, 0.00, 0.00)"));
    EXPECT_NEAR(rb.velocity().x, 4, 1e-4f);

    Tools::Jump(&bare, 1);
    Tools::ThrowObject(&bare, {0, 1, 0}, 1);
    EXPECT_EQ(log.count("No rigid body is attached to the object."), 2);
    EXPECT_EQ(log.count(Level::Error), 2);

    log.clear();
    Tools::Jump(&rb, 1);  // a component is not accepted
    Tools::Jump(nullptr, 1);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_NEAR(rb.velocity().y, 2.5f, 1e-4f);
}

TEST_F(ToolsTest, TagFindAndScale) {
    auto& o = make("Lamp");
    auto& box = o.addComponent<ash::BoxShape>();
    Tools::Tag(&box, "book");
    EXPECT_EQ(o.tag(), "book");
    Tools::Tag(&o, nullptr);
    Tools::Tag(nullptr, "doorKey");
    EXPECT_EQ(o.tag(), "book");
    Tools::Find(&o, "Lamp");
    Tools::Find(nullptr, "Lamp");
    EXPECT_TRUE(log.entries().empty());

    Tools::ScaleObject("Lamp", 1, 2.5f, 3);
    EXPECT_EQ(o.transform().localScale(), ash::Vec3(1, 2.5f, 3));
    EXPECT_TRUE(log.contains(Level::Debug, "Object scaled: Lamp to (1, 2.5, 3)"));
    Tools::ScaleObject("Nowhere", 1, 1, 1);
    EXPECT_TRUE(log.contains(Level::Error, "Object not found: Nowhere"));
}

TEST_F(ToolsTest, ChangeColorUsesTheRenderersOwnMaterial) {
    Tools::ChangeColor(nullptr, {1, 0, 0, 1});
    EXPECT_TRUE(log.contains(Level::Error, "Object is null."));
    auto& plain = make("Plain");
    Tools::ChangeColor(&plain, {1, 0, 0, 1});
    EXPECT_TRUE(log.contains(Level::Error, "No Renderer component found on the object."));

    auto shared = std::make_shared<ash::render::Material>();
    auto& a = make("A");
    auto& ra = a.addComponent<ash::render::MeshDrawer>();
    ra.setSharedMaterial(shared);
    auto& rb = make("B").addComponent<ash::render::MeshDrawer>();
    rb.setSharedMaterial(shared);
    Tools::ChangeColor(&ra, {0, 1, 0, 0.5f});
    EXPECT_EQ(ra.material()->color(), ash::Color(0, 1, 0, 0.5f));
    EXPECT_EQ(shared->color(), ash::Color(1, 1, 1, 1)) << "the shared material is left alone";
    EXPECT_TRUE(log.contains(Level::Debug, "Object material color changed to RGBA(0.000, 1.000, 0.000, 0.500)"));
    (void)rb;
}

TEST_F(ToolsTest, NamedCubes) {
    EXPECT_FLOAT_EQ(Tools::Add(2, 3.5f), 5.5f);
    EXPECT_FLOAT_EQ(Tools::Subtract(2, 3.5f), -1.5f);

    Tools::CreateObject("Box", 1, 2, 3);
    ASSERT_TRUE(log.contains(Level::Debug, "Object is created: Box at (1, 2, 3)"));
    ash::SceneObject* cube = b.scene().find("Box");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->transform().position(), ash::Vec3(1, 2, 3));
    EXPECT_NE(cube->getComponent<ash::render::MeshHolder>()->mesh, nullptr);
    EXPECT_NE(cube->getComponent<ash::BoxShape>(), nullptr);

    Tools::CreateObject("Box", 0, 0, 0);
    EXPECT_TRUE(log.contains(Level::Error, "Object is can't created: Box"));
    b.frames(1);
    EXPECT_EQ(b.scene().findAllWithTag(ash::SceneObject::kUntagged).size(), 1u) << "one cube";

    Tools::MoveObject("Box", 4, 5, 6);
    EXPECT_TRUE(log.contains(Level::Debug, "Object is moved: Box to (4, 5, 6)"));
    EXPECT_EQ(cube->transform().position(), ash::Vec3(4, 5, 6));
    log.clear();
    Tools::MoveObject("Other", 1, 1, 1);
    Tools::DestroyObject("Other");
    EXPECT_TRUE(log.entries().empty());

    Tools::DestroyObject("Box");
    EXPECT_TRUE(log.contains(Level::Debug, "Object is Destroyed: Box"));
    b.frames(1);
    EXPECT_EQ(b.scene().find("Box"), nullptr);
    Tools::CreateObject("Box", 0, 0, 0);
    EXPECT_EQ(log.count(Level::Error), 0) << "the name is free again";
}

TEST_F(ToolsTest, RaycastReportsTheHitOrTheMiss) {
    auto& wall = make("Wall", {0, 0, 5});
    wall.addComponent<ash::BoxShape>();
    auto& eye = make("Eye");
    b.frames(1);
    ash::SceneObject* got = nullptr;
    int misses = 0;
    Tools::Raycast(&eye.transform(), 10, [&](ash::SceneObject* o) { got = o; }, [&] { ++misses; });
    EXPECT_EQ(got, &wall);
    EXPECT_TRUE(log.contains(Level::Debug, "Collide object: Wall"));
    Tools::Raycast(&eye.transform(), 4, [&](ash::SceneObject* o) { got = o; }, [&] { ++misses; });
    EXPECT_EQ(misses, 1);
    EXPECT_TRUE(log.contains(Level::Debug, "Raycast is not collided."));
    Tools::Raycast(&eye.transform(), 4, nullptr, nullptr);  // callbacks are optional
    Tools::Raycast(nullptr, 4, nullptr, nullptr);
    EXPECT_EQ(log.count("Raycast is not collided."), 2);
}

TEST_F(ToolsTest, UIButtonOnAnObject) {
    Tools::AddUIButtonToObject(nullptr, "Open", [] {});
    EXPECT_TRUE(log.contains(Level::Error, "Invalid object."));

    auto& host = make("Host");
    auto& box = host.addComponent<ash::BoxShape>();
    int clicks = 0;
    Tools::AddUIButtonToObject(&box, "Open", [&] { ++clicks; });
    EXPECT_TRUE(log.contains(Level::Debug, "UI Button added to object."));
    ash::SceneObject* canvas = host.findChild("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getComponent<ash::Canvas>()->mode, ash::CanvasMode::World);
    ash::SceneObject* button = host.findChild("Canvas/Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getComponent<ash::RectLayout>()->sizeDelta, ash::Vec2(160, 50));
    EXPECT_EQ(button->transform().localPosition(), ash::Vec3(0));
    ash::SceneObject* text = host.findChild("Canvas/Button/Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getComponent<ash::Text>()->text, "Open");
    EXPECT_EQ(text->getComponent<ash::Text>()->alignment, ash::TextAlign::Center);
    button->getComponent<ash::Button>()->click();
    EXPECT_EQ(clicks, 1);
}

TEST(ToolsReverse, LettersNotBytes) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case{"", ""}, Case{"abc", "cba"}, Case{"Kapı açık", "kıça ıpaK"},
                          Case{"ğüş", "şüğ"}, Case{"a\xF0\x9F\x94\x91z", "z\xF0\x9F\x94\x91" "a"}})
        EXPECT_EQ(Tools::ReverseString(c.in), c.out) << c.in;
}

}  // namespace
