// The real house's placement, nightmare mode and music: the scene file through the real loader
// with every module installed.
#include "Level/HouseCheck.h"
#include "Modules.h"
#include "Scripts/RandomizedObjectSpawner.h"
#include "Scripts/TakeController.h"

#include <ash/audio/AudioSource.h>
#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/render/Environment.h>
#include <ash/render/Material.h>
#include <ash/render/MeshDrawer.h>
#include <ash/render/Texture.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>

namespace {

// Loads the house scene with the modules installed and checks where the books and keys land, what
// nightmare mode swaps, which music plays and how a book is taken. A test builds a HouseRun, which
// sets preferences and the random seed before it installs the modules; load() then brings in the
// scene and frames() steps it at 1/60 s. Input is posted between frames, and results are read from
// objects looked up by path. The captured log explains a failed load.
struct HouseRun {
    ash::log::Capture log;
    ash::Runtime rt{std::make_unique<ash::Prefs>()};
    explicit HouseRun(std::map<std::string, int> prefs = {}, std::uint64_t seed = 1) {
        ash::log::setEcho(false);
        // Preferences and seed go in before any scene is loaded, so code that reads them during
        // the load sees the test's values.
        for (auto& [k, v] : prefs) rt.prefs().setInt(k, v);
        rt.random().reseed(seed);
        ashgrove::installModules(rt, true);
    }
    bool load() { return rt.loadSceneNow("Scene"); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(1.0f / 60);
    }
    // The part before the first slash names a root and the rest goes to findChild in one piece:
    // "House/Hall/Puddle" is root "House", child path "Hall/Puddle". Inactive objects are found
    // too, which the activeSelf() checks need. A miss throws, so the returned reference needs no
    // null check.
    ash::SceneObject& at(std::string_view path) {
        const auto slash = path.find('/');
        ash::SceneObject* o = nullptr;
        for (auto* r : rt.scene().roots())
            if (r->name() == path.substr(0, slash)) o = slash == std::string_view::npos ? r : r->findChild(path.substr(slash + 1));
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    // One line per error-level entry, and an empty string when there is none, so the result can be
    // compared with "" or appended to a failure message.
    std::string errors() const {
        std::string out;
        for (auto& e : log.entries())
            if (e.level == ash::log::Level::Error) out += e.text + "\n";
        return out;
    }
};

// What CI can afford of the placement check; the tool runs 10,000 (docs/house.md).
TEST(HousePlacement, AFewHundredSeedsAreAllWinnable) {
    HouseRun run;
    ASSERT_TRUE(run.load()) << run.errors();
    ashgrove::check::HouseCheck hc;
    std::string error;
    ASSERT_TRUE(hc.prepare(run.rt.scene(), error)) << error;
    // The streamed front() is evaluated only when the expectation fails, that is when the list has
    // an element.
    EXPECT_TRUE(hc.unreachablePoints().empty()) << hc.unreachablePoints().front();
    const auto s = hc.runMany(1, 300);
    EXPECT_EQ(s.winnable, s.seeds);
    // Names the failing seeds, so that a single one can be replayed through HouseCheck::run.
    for (const auto& r : s.worst) ADD_FAILURE() << "seed " << r.seed << ": " << r.problems() << " problems";
}

TEST(HousePlacement, OneSeedPlacesTheSameHouseTwice) {
    // The checks in this lambda are EXPECT, since ASSERT returns without a value and would not
    // compile where a vector is returned.
    auto placed = [](std::uint64_t seed) {
        HouseRun run({}, seed);
        EXPECT_TRUE(run.load());
        // The spawner needs frames to run before the positions mean anything.
        run.frames(2);
        std::vector<ash::Vec3> out;
        auto& sp = *run.rt.scene().allComponents(ash::typeOf<ashgrove::SmartObjectSpawner>()).front();
        for (auto& b : static_cast<ashgrove::SmartObjectSpawner&>(sp).bookObjects) {
            EXPECT_TRUE(b->activeSelf()) << b->name();
            out.push_back(b->transform().position());
        }
        EXPECT_EQ(out.size(), 8u);
        return out;
    };
    // Positions are compared exactly: one seed must repeat to the last bit, while a neighbouring
    // seed must move at least one book.
    EXPECT_EQ(placed(77), placed(77));
    EXPECT_NE(placed(77), placed(78));
}

TEST(HousePlacement, TheCheckReplaysARunByItsPlacementSeed) {
    // 4242 seeds the runtime's random generator. The spawner's placementSeed() is a separate
    // value, and it is the one the log shows and the check takes.
    HouseRun run({}, 4242);
    ASSERT_TRUE(run.load());
    run.frames(2);
    auto& sp = static_cast<ashgrove::SmartObjectSpawner&>(
        *run.rt.scene().allComponents(ash::typeOf<ashgrove::SmartObjectSpawner>()).front());
    EXPECT_TRUE(run.log.contains(ash::log::Level::Info,
                                 "SmartObjectSpawner on 'Spawner': placement seed " + std::to_string(sp.placementSeed())));
    // A second runtime without stepped frames gives the check a scene that the run above has not
    // touched.
    HouseRun fresh;
    ASSERT_TRUE(fresh.load());
    ashgrove::check::HouseCheck hc;
    std::string error;
    ASSERT_TRUE(hc.prepare(fresh.rt.scene(), error)) << error;
    const auto rep = hc.run(sp.placementSeed());
    // The report lists the books first, in the spawner's order, so index i means the same book on
    // both sides. Keys are counted here but their positions are not compared.
    ASSERT_EQ(rep.objects.size(), sp.bookObjects.size() + sp.keyObjects.size());
    for (std::size_t i = 0; i < sp.bookObjects.size(); ++i)
        EXPECT_LT(glm::distance(rep.objects[i].position, sp.bookObjects[i]->transform().position()), 1e-4f) << i;
}

TEST(HouseNightmare, TexturesPropsAndMusicFollowTheModeAndTheNextRunRestoresThem) {
    HouseRun run({{"Nightmare", 1}});
    ASSERT_TRUE(run.load()) << run.errors();
    run.frames(3);
    EXPECT_EQ(run.errors(), "");
    // The children carry the names of the material files they change, which is how the loop below
    // builds its paths.
    auto& changers = run.at("Nightmare/Textures");
    ASSERT_FALSE(changers.children().empty());
    auto night = run.rt.assets().load<ash::render::Texture>("textures/house/nightmare/wallpaper.png");
    auto normal = run.rt.assets().load<ash::render::Texture>("textures/house/wallpaper.png");
    // Every wallpaper material of the house, whatever its tiling.
    int wallpapers = 0;
    for (auto* c : changers.children()) {
        if (c->name().starts_with("wallpaper")) {
            auto mat = run.rt.assets().load<ash::render::Material>("textures/house/mat/" + c->name() + ".mat.json");
            ASSERT_NE(mat, nullptr);
            EXPECT_EQ(mat->mainTexture(), night) << c->name();
            ++wallpapers;
        }
    }
    // Without this count the loop would pass even if no child's name began with "wallpaper".
    EXPECT_GT(wallpapers, 0);
    EXPECT_TRUE(run.at("House/Hall/NightmareProps").activeSelf());
    auto* music = run.at("Music/Calm/HouseMusic").getComponent<ash::audio::AudioSource>();
    ASSERT_NE(music->clip(), nullptr);
    EXPECT_EQ(music->clip()->path, "sounds/house/music-calm-nightmare.wav");
    auto* floor = run.at("House/Hall/Puddle").getComponent<ash::render::MeshDrawer>();
    EXPECT_FLOAT_EQ(floor->sharedMaterial()->getFloat("_Glossiness"), 0.85f);

    // Back to normal: the same (cached) materials get their own textures again.
    run.rt.prefs().setInt("Nightmare", 0);
    // Reloading in the same runtime matters, because its cache still holds the materials that
    // nightmare mode changed.
    ASSERT_TRUE(run.load());
    run.frames(3);
    // Looked up again, since `changers` refers to an object of the scene before the reload.
    for (auto* c : run.at("Nightmare/Textures").children()) {
        if (!c->name().starts_with("wallpaper")) continue;
        auto mat = run.rt.assets().load<ash::render::Material>("textures/house/mat/" + c->name() + ".mat.json");
        EXPECT_EQ(mat->mainTexture(), normal) << c->name();
    }
    EXPECT_FALSE(run.at("House/Hall/NightmareProps").activeSelf());
    EXPECT_EQ(run.at("Music/Calm/HouseMusic").getComponent<ash::audio::AudioSource>()->clip()->path,
              "sounds/house/music-calm.wav");
}

TEST(HouseMusic, TheRunStartsCalm) {
    HouseRun run({{"Mom", 0}, {"Baby", 0}, {"Vorna", 0}});  // nobody to see the player
    ASSERT_TRUE(run.load()) << run.errors();
    run.frames(10);
    auto* calm = run.at("Music/Calm/HouseMusic").getComponent<ash::audio::AudioSource>();
    // The chase source can be read although its object is inactive, as the last check requires.
    auto* chase = run.at("Music/ChaseMusic").getComponent<ash::audio::AudioSource>();
    EXPECT_TRUE(calm->isPlaying());
    EXPECT_FLOAT_EQ(calm->volume(), 1);
    EXPECT_FLOAT_EQ(chase->volume(), 0);
    EXPECT_FALSE(run.at("Music/ChaseMusic").activeSelf());
}

TEST(HouseEnhancements, OnTheyLightTheRoomsAndBlackenTheAmbient) {
    // The preference has to be stored before the load; the test does not switch it in a running
    // house.
    HouseRun run({{"GE", 1}});
    ASSERT_TRUE(run.load()) << run.errors();
    run.frames(2);
    EXPECT_TRUE(run.at("Enhancements/HallFill").activeSelf());
    EXPECT_EQ(run.rt.scene().service<ash::render::Environment>().ambientLight, ash::Color(0, 0, 0, 1));
}

// A book laid in front of the player at the start: looking down at it shows the ring, E takes it.
TEST(HouseBooks, APlacedBookShowsTheRingAndIsTaken) {
    HouseRun run;
    ASSERT_TRUE(run.load()) << run.errors();
    run.frames(5);
    auto& player = run.at("Player");
    ash::SceneObject& book = run.at("Spawner/Books/Book1");
    ASSERT_TRUE(book.activeSelf());
    const ash::Vec3 feet = player.transform().position();
    // Puts the book 1.3 units ahead and 0.02 above the feet, so the distance is known whatever the
    // seed placed.
    book.transform().setPosition(feet + player.transform().forward() * 1.3f + ash::Vec3(0, 0.02f, 0));
    run.frames(2);
    EXPECT_FALSE(run.at("RingCanvas/Ring").activeSelf()) << "looking ahead, over the book";
    // Mouse look turns 0.35 degrees per pixel at the default sensitivity; pitch down onto the book.
    const float down = glm::degrees(std::atan2(1.58f, 1.3f));
    run.rt.input().mouseMotion({0, -down / 0.35f});
    run.frames(3);
    EXPECT_TRUE(run.at("RingCanvas/Ring").activeSelf());
    EXPECT_FALSE(run.at("RingCanvas/MobileRing").activeSelf());
    // BookCount is static and outlives a scene, so the test compares the difference and not an
    // absolute count.
    const int before = ashgrove::TakeController::BookCount;
    run.rt.input().keyEvent(ash::Key::E, true);
    run.frames(1);
    run.rt.input().keyEvent(ash::Key::E, false);
    run.frames(2);
    EXPECT_EQ(ashgrove::TakeController::BookCount, before + 1);
    EXPECT_EQ(run.rt.scene().find("Book1"), nullptr);
    EXPECT_FALSE(run.at("RingCanvas/Ring").activeSelf()) << "nothing usable left in the ray";
}

}  // namespace
