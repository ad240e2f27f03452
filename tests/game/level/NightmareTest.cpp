// Nightmare mode and the enhancements: objects, textures and glossiness of shared materials,
// the ambient light.
#include "CoreFixture.h"
#include "Scripts/ChangeActiveNightmare.h"
#include "Scripts/GraphicEnchancements.h"
#include "Scripts/MaterialTextureChanger.h"
#include "Scripts/NightmareModeEffect.h"

#include <ash/log/Log.h>
#include <ash/render/Environment.h>
#include <ash/render/Material.h>
#include <ash/render/MeshDrawer.h>
#include <ash/render/Texture.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct ActiveCase {
    const char* name;
    std::optional<int> stored;  // none: never stored
    bool menu;
    bool startsActive;
    bool expectAfterStart;
    std::optional<int> laterStored;  // written after the start
    bool expectLater;
};

class NightmareObject : public ::testing::TestWithParam<ActiveCase> {};

TEST_P(NightmareObject, FollowsTheStoredMode) {
    const auto& c = GetParam();
    coretest::Bench b;
    if (c.stored) b.rt.prefs().setInt("Nightmare", *c.stored);
    auto& obj = b.scene().create("NightmareProps");
    obj.setActive(c.startsActive);
    auto& n = b.scene().create("Switch").addComponent<ashgrove::ChangeActiveNightmare>();
    n.Obje = &obj;
    n.Menu = c.menu;
    b.frames(1);
    EXPECT_EQ(obj.activeSelf(), c.expectAfterStart);
    if (c.laterStored) b.rt.prefs().setInt("Nightmare", *c.laterStored);
    b.frames(1);
    EXPECT_EQ(obj.activeSelf(), c.expectLater);
}

INSTANTIATE_TEST_SUITE_P(
    ChangeActiveNightmare, NightmareObject,
    ::testing::Values(ActiveCase{"NeverStoredKeepsTheSceneState", std::nullopt, false, true, true, std::nullopt, true},
                      ActiveCase{"NeverStoredInTheMenuToo", std::nullopt, true, false, false, std::nullopt, false},
                      ActiveCase{"HouseOnAtStart", 1, false, false, true, 0, true},
                      ActiveCase{"HouseOffAtStart", 0, false, true, false, 1, false},
                      ActiveCase{"MenuFollowsTheToggle", 0, true, true, false, 1, true},
                      ActiveCase{"OtherValuesCountAsOff", 2, false, true, false, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

std::shared_ptr<ash::render::Texture> texture(std::uint8_t shade) {
    auto t = std::make_shared<ash::render::Texture>();
    t->width = t->height = 1;
    t->rgba = {shade, shade, shade, 255};
    return t;
}

// A run of a scene named `sceneName` with one changer on a shared material.
struct TextureRun {
    coretest::Bench b;
    ashgrove::MaterialTextureChanger* ch{};
    explicit TextureRun(const std::shared_ptr<ash::render::Material>& mat, std::shared_ptr<ash::render::Texture> normal,
                        std::shared_ptr<ash::render::Texture> night, std::optional<int> mode, const char* sceneName) {
        b.rt.setScene(std::make_unique<ash::Scene>(b.rt, sceneName));
        if (mode) b.rt.prefs().setInt("Nightmare", *mode);
        ch = &b.scene().create("Wallpaper").addComponent<ashgrove::MaterialTextureChanger>();
        ch->targetMaterial = mat;
        ch->normalTexture = std::move(normal);
        ch->nightmareTexture = std::move(night);
    }
};

TEST(MaterialTextureChanger, SwapsTheSharedTextureAndTheNextRunRestoresIt) {
    auto mat = std::make_shared<ash::render::Material>();
    auto normal = texture(200), night = texture(40);
    mat->setMainTexture(normal);
    {
        ash::log::Capture logs;
        TextureRun run(mat, normal, night, 1, "Scene");
        run.b.frames(1);
        EXPECT_EQ(mat->mainTexture(), night);
        EXPECT_TRUE(logs.contains(ash::log::Level::Debug, "Nightmare texture uygulandı."));
        run.b.rt.prefs().setInt("Nightmare", 0);
        run.b.frames(2);
        EXPECT_EQ(mat->mainTexture(), night) << "the house applies the setting once";
    }
    EXPECT_EQ(mat->mainTexture(), night) << "a shared asset keeps its texture past the scene";
    {
        ash::log::Capture logs;
        TextureRun run(mat, normal, night, std::nullopt, "Scene");  // default: normal
        run.b.frames(1);
        EXPECT_EQ(mat->mainTexture(), normal);
        EXPECT_TRUE(logs.contains(ash::log::Level::Debug, "Normal texture uygulandı."));
    }
}

TEST(MaterialTextureChanger, TheMenuFollowsTheToggleAndLogsEachChangeOnce) {
    auto mat = std::make_shared<ash::render::Material>();
    auto normal = texture(200), night = texture(40);
    ash::log::Capture logs;
    TextureRun run(mat, normal, night, 0, "Menu");
    run.b.frames(10);
    EXPECT_EQ(mat->mainTexture(), normal);
    run.b.rt.prefs().setInt("Nightmare", 1);
    run.b.frames(10);
    EXPECT_EQ(mat->mainTexture(), night);
    EXPECT_EQ(logs.count("Normal texture uygulandı."), 1);
    EXPECT_EQ(logs.count("Nightmare texture uygulandı."), 1);
}

TEST(MaterialTextureChanger, WithoutAMaterialItLogsAnError) {
    ash::log::Capture logs;
    TextureRun run(nullptr, texture(1), texture(2), 1, "Scene");
    run.b.frames(2);
    EXPECT_EQ(logs.count(ash::log::Level::Error), 1);
}

struct GlossCase {
    const char* name;
    std::optional<int> mode;
    float normal, nightmare;
    float expect;
};

class Glossiness : public ::testing::TestWithParam<GlossCase> {};

TEST_P(Glossiness, IsSetOnTheSharedMaterialClamped) {
    const auto& c = GetParam();
    coretest::Bench b;
    if (c.mode) b.rt.prefs().setInt("Nightmare", *c.mode);
    auto mat = std::make_shared<ash::render::Material>();
    ash::Scene& s = b.scene();
    ash::render::MeshDrawer *d1{}, *d2{};
    {
        ash::Scene::Batch batch(s);
        auto& a = s.create("Floor");
        d1 = &a.addComponent<ash::render::MeshDrawer>();
        d1->setSharedMaterial(mat);
        auto& e = a.addComponent<ashgrove::NightmareModeEffect>();
        e.Smootness = c.normal;
        e.SmootnessNM = c.nightmare;
        auto& other = s.create("Table");
        d2 = &other.addComponent<ash::render::MeshDrawer>();
        d2->setSharedMaterial(mat);
    }
    b.frames(1);
    EXPECT_FLOAT_EQ(d1->sharedMaterial()->getFloat("_Glossiness"), c.expect);
    EXPECT_FLOAT_EQ(d2->sharedMaterial()->getFloat("_Glossiness"), c.expect) << "every user of the material";
}

INSTANTIATE_TEST_SUITE_P(NightmareModeEffect, Glossiness,
                         ::testing::Values(GlossCase{"DefaultsNormal", std::nullopt, 0.333f, 0.83f, 0.333f},
                                           GlossCase{"DefaultsNightmare", 1, 0.333f, 0.83f, 0.83f},
                                           GlossCase{"AboveOneIsOne", 1, 0.2f, 1.7f, 1.0f},
                                           GlossCase{"BelowZeroIsZero", 0, -0.5f, 0.9f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NightmareModeEffect, TheMenuVariantFollowsTheToggle) {
    coretest::Bench b;
    b.rt.prefs().setInt("Nightmare", 0);
    auto mat = std::make_shared<ash::render::Material>();
    auto& a = b.scene().create("Floor");
    a.addComponent<ash::render::MeshDrawer>().setSharedMaterial(mat);
    a.addComponent<ashgrove::NightmareModeEffect>().isMenu = true;
    b.frames(1);
    EXPECT_FLOAT_EQ(mat->getFloat("_Glossiness"), 0.333f);
    b.rt.prefs().setInt("Nightmare", 1);
    b.frames(1);
    EXPECT_FLOAT_EQ(mat->getFloat("_Glossiness"), 0.83f);
}

TEST(NightmareModeEffect, WithoutARendererItLogsAnError) {
    coretest::Bench b;
    ash::log::Capture logs;
    b.scene().create("Nothing").addComponent<ashgrove::NightmareModeEffect>();
    b.frames(2);
    EXPECT_EQ(logs.count(ash::log::Level::Error), 1);
}

struct GeCase {
    const char* name;
    int ge;
    int objects;
    bool expectActive;
    ash::Color expectAmbient;
};

class Enhancements : public ::testing::TestWithParam<GeCase> {};

TEST_P(Enhancements, SwitchObjectsAndAmbient) {
    const auto& c = GetParam();
    coretest::Bench b;
    b.rt.prefs().setInt("GE", c.ge);
    auto& env = b.scene().service<ash::render::Environment>();
    env.ambientLight = ash::Color(0.5f, 0.5f, 0.5f, 1);
    auto& ge = b.scene().create("Enhancements").addComponent<ashgrove::GraphicEnchancements>();
    ge.color = ash::Color(0.05f, 0.04f, 0.06f, 1);
    std::vector<ash::SceneObject*> objs;
    for (int i = 0; i < c.objects; ++i) {
        auto& o = b.scene().create("Extra" + std::to_string(i));
        o.setActive(!c.expectActive);
        ge.EnchancedObject.emplace_back(&o);
        objs.push_back(&o);
    }
    b.frames(1);
    for (auto* o : objs) EXPECT_EQ(o->activeSelf(), c.expectActive);
    EXPECT_EQ(env.ambientLight, c.expectAmbient);
}

INSTANTIATE_TEST_SUITE_P(GraphicEnchancements, Enhancements,
                         ::testing::Values(GeCase{"OnBlackAmbient", 1, 2, true, {0, 0, 0, 1}},
                                           GeCase{"OffEditorColour", 0, 2, false, {0.05f, 0.04f, 0.06f, 1}},
                                           GeCase{"OffEmptyKeepsTheScenesAmbient", 0, 0, false, {0.5f, 0.5f, 0.5f, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
