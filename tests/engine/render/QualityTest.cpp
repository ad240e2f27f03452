// Quality levels: the table, the default, deferred expensive changes and anisotropic modes.
#include "RenderKit.h"

#include <ash/audio/Mixer.h>
#include <ash/render/Display.h>
#include <gtest/gtest.h>

using namespace ash::render;

namespace {

// The level belongs to the runtime: each test's own starts at the default.
struct QualityLevels : ::testing::Test {
    ash::Runtime rt;
};

TEST_F(QualityLevels, SixOrMoreNamedLevelsFromCheapToCostly) {
    auto levels = Quality::levels();
    ASSERT_GE(levels.size(), 6u);
    EXPECT_EQ(Quality::kDefault, 3);
    EXPECT_EQ(Quality::names().size(), levels.size());
    for (std::size_t i = 1; i < levels.size(); ++i) {
        EXPECT_FALSE(levels[i].name.empty());
        EXPECT_NE(levels[i].name, levels[i - 1].name);
        EXPECT_GE(levels[i].resolutionScale, levels[i - 1].resolutionScale) << i;
        EXPECT_GE(levels[i].msaa, levels[i - 1].msaa) << i;
        EXPECT_GE(levels[i].shadowMapSize, levels[i - 1].shadowMapSize) << i;
        EXPECT_GE(levels[i].anisotropy, levels[i - 1].anisotropy) << i;
        EXPECT_GE(levels[i].maxLights, levels[i - 1].maxLights) << i;
    }
    // The ends differ in every part that costs.
    const auto& lo = levels.front();
    const auto& hi = levels.back();
    EXPECT_LT(lo.resolutionScale, hi.resolutionScale);
    EXPECT_LT(lo.msaa, hi.msaa);
    EXPECT_LT(lo.shadowMapSize, hi.shadowMapSize);
    EXPECT_LT(lo.anisotropy, hi.anisotropy);
}

TEST_F(QualityLevels, SetClampsToTheTable) {
    Quality::set(-4);
    EXPECT_EQ(Quality::level(), 0);
    Quality::set(99);
    EXPECT_EQ(Quality::level(), Quality::count() - 1);
}

TEST_F(QualityLevels, ExpensivePartsWaitUnlessAppliedAtOnce) {
    Quality::set(0, true);
    const auto lo = Quality::levels()[0];
    const auto hi = Quality::levels()[5];
    Quality::set(5, false);
    EXPECT_EQ(Quality::level(), 5);
    EXPECT_TRUE(Quality::hasPending());
    QualityLevel now = Quality::effective();
    EXPECT_EQ(now.name, hi.name);
    EXPECT_EQ(now.anisotropy, hi.anisotropy);        // cheap: at once
    EXPECT_EQ(now.maxLights, hi.maxLights);
    EXPECT_EQ(now.resolutionScale, lo.resolutionScale);  // expensive: later
    EXPECT_EQ(now.msaa, lo.msaa);
    EXPECT_EQ(now.shadowMapSize, lo.shadowMapSize);
    Quality::applyPending();
    EXPECT_FALSE(Quality::hasPending());
    EXPECT_EQ(Quality::effective().msaa, hi.msaa);
    EXPECT_EQ(Quality::effective().resolutionScale, hi.resolutionScale);
}

TEST_F(QualityLevels, PendingPartsApplyOnTheNextSceneLoad) {
    rtest::RenderWorld w;
    installNull(w.rt);
    Quality::set(0, true);
    Quality::set(4, false);
    EXPECT_TRUE(Quality::hasPending());
    w.rt.setScene(std::make_unique<ash::Scene>(w.rt, "next"));
    EXPECT_FALSE(Quality::hasPending());
    EXPECT_EQ(Quality::effective().msaa, Quality::levels()[4].msaa);
}

struct AnisoCase {
    AnisotropicMode mode;
    int level;
    int textureAsks;
    int expected;
};

TEST_F(QualityLevels, AnisotropyFollowsTheModeAndTheLevelsCap) {
    const int cap3 = Quality::levels()[3].anisotropy;  // 8
    const int cap0 = Quality::levels()[0].anisotropy;  // 1
    const AnisoCase cases[] = {
        {AnisotropicMode::Disabled, 3, 16, 1},
        {AnisotropicMode::PerTexture, 3, 1, 1},
        {AnisotropicMode::PerTexture, 3, 4, 4},
        {AnisotropicMode::PerTexture, 3, 16, cap3},
        {AnisotropicMode::ForceOn, 3, 1, cap3},
        {AnisotropicMode::ForceOn, 0, 1, cap0},
    };
    for (const auto& c : cases) {
        Quality::setAnisotropicMode(c.mode);
        Quality::set(c.level, true);
        EXPECT_EQ(Quality::anisotropyFor(c.textureAsks), c.expected)
            << int(c.mode) << " level " << c.level << " asks " << c.textureAsks;
    }
}

}  // namespace

// Quality, screen size, brightness and the mixer's volumes are the runtime's: a test (or a second
// runtime) never inherits them.
TEST(RuntimeState, EachRuntimeStartsWithItsOwnQualityScreenDisplayAndMixer) {
    using ash::audio::Mixer;
    {
        ash::Runtime first;
        Quality::set(0, true);
        Quality::setAnisotropicMode(AnisotropicMode::ForceOn);
        Screen::setSize(320, 200);
        ash::render::Display::setBrightness(1.8f);
        Mixer::setMaster(0.25f);
        Mixer::setBus(ash::audio::AudioBus::Music, 0.5f);
        Mixer::setClipCaption("door", "A door creaks.");
        ash::Runtime inner;  // the current one while it lives
        EXPECT_EQ(Quality::level(), Quality::kDefault);
        EXPECT_EQ(Screen::width(), 1280);
        EXPECT_EQ(ash::render::Display::brightness(), 1.0f);
        EXPECT_EQ(Mixer::master(), 1.0f);
        EXPECT_EQ(Mixer::clipCaption("door"), "");
        Screen::setSize(640, 480);
    }
    ash::Runtime next;
    EXPECT_EQ(ash::render::Display::brightness(), 1.0f);
    EXPECT_EQ(Mixer::master(), 1.0f);
    EXPECT_EQ(Mixer::bus(ash::audio::AudioBus::Music), 1.0f);
    EXPECT_EQ(Quality::level(), Quality::kDefault);
    EXPECT_EQ(Quality::anisotropicMode(), AnisotropicMode::PerTexture);
    EXPECT_FALSE(Quality::hasPending());
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
}
