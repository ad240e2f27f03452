/*
 * Feeds scene text in JSON to scene::read, builds the blueprint it returns into a World and checks
 * what comes out. Good text is checked through the objects, the journal of component steps and
 * scene::report. Bad text must give no blueprint and an error that starts with the file name and
 * says where the fault is. The last tests go through the runtime instead: scene::install sets up
 * loading by name, and SceneSwitch asks for a load that waits for the end of the frame.
 */
#include "Probe.h"

#include <ash/scene/SceneFile.h>
#include <ash/scene/SceneSwitch.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace ash;
using test::Probe;
using test::World;

namespace {

// References here point both ways through the file: Door names Keeper, which comes later, so a
// reader cannot resolve a reference at the moment it meets it. A path starting with # leads into
// the templates, one without it into the objects. Lamp is inactive, so it can be referred to
// although its create step does not run.
const char* kGood = R"({
  "// note": "comments are keys starting with //",
  "layers": {"8": "Walls"},
  "objects": [
    {"name": "House", "children": [
      {"name": "Door", "tag": "doorRclosed", "layer": "Walls", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"kind": "Probe", "label": "door", "other": "House/Lamp", "peer": "Keeper"}]},
      {"name": "Lamp", "active": false, "components": [{"kind": "Probe", "label": "lamp"}]}
    ]},
    {"name": "Keeper", "components": [{"kind": "Probe", "label": "keeper", "other": "#Trap/Jaw"}]}
  ],
  "templates": [
    {"name": "Trap", "children": [{"name": "Jaw"}], "components": [{"kind": "Probe", "label": "trap", "other": "#Trap/Jaw"}]}
  ]
})";

// Reads and builds in one go. When the text is refused, ok stays false, error holds the reason and
// the world keeps the scene it began with, so a test must check ok before it looks for objects.
struct Loaded {
    World w;
    bool ok = false;
    std::string error;
    explicit Loaded(const std::string& text) {
        auto bp = scene::read(w.rt, text, "test.json", error);
        ok = bp != nullptr;
        if (ok) {
            // The new scene is put in place before the build, because build fills the scene it is
            // given and w.scene() must lead to that same one.
            w.rt.setScene(std::make_unique<Scene>(w.rt, "loaded"));
            bp->build(w.rt.scene());
        }
    }
};

}  // namespace

TEST(SceneFile, BuildsObjectsComponentsReferencesAndTemplates) {
    Loaded l(kGood);
    ASSERT_TRUE(l.ok) << l.error;
    Scene& s = l.w.scene();
    SceneObject* door = s.find("Door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->tag(), "doorRclosed");
    EXPECT_EQ(door->layer(), 8);
    EXPECT_EQ(door->path(), "House/Door");
    EXPECT_NEAR(door->transform().position().z, 3, 1e-5);
    // House has no turn of its own yet, so the door's yaw of 90 alone brings its forward onto +x.
    EXPECT_NEAR(door->transform().forward().x, 1, 1e-5);
    auto* p = door->getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->label, "door");
    ASSERT_TRUE(p->other);
    EXPECT_EQ(p->other->name(), "Lamp");
    ASSERT_TRUE(p->peer);
    EXPECT_EQ(p->peer->label, "keeper");
    // The inactive lamp was not created; the others were created, then enabled.
    EXPECT_EQ(l.w.j.count("lamp:create"), 0);
    // Door stands before Keeper in the file, so this order needs two passes: create everything,
    // then enable. With one pass per object Door would be enabled while its peer was still not
    // created.
    EXPECT_LT(l.w.j.indexOf("keeper:create"), l.w.j.indexOf("door:enable"));
    // Template: out of the scene, references inside point at the copy after instantiate.
    ASSERT_EQ(s.templates().size(), 1u);
    SceneObject& tmpl = *s.templates()[0];
    EXPECT_EQ(s.find("Jaw"), nullptr);
    auto& copy = s.instantiate(tmpl, {0, 0, 0}, Quat(1, 0, 0, 0));
    // The file says "#Trap/Jaw", yet the copy's reference leads to the copy's own Jaw. Without
    // that remapping each copy would act on the template's child.
    EXPECT_EQ(copy.getComponent<Probe>()->other->parent(), &copy);
    // A live object may point into a template (what gets copied).
    EXPECT_TRUE(s.find("Keeper")->getComponent<Probe>()->other->isTemplate());
}

// World rotations (the parent's turn included), the time scale and the sections other modules add.
TEST(SceneFile, ReportCarriesWorldRotationsTheTimeScaleAndAddedSections) {
    Loaded l(kGood);
    ASSERT_TRUE(l.ok) << l.error;
    // Turns the parent after loading, so the door's local rotation is still 90 and just its world
    // rotation changes.
    l.w.scene().find("House")->transform().setRotation(eulerDegrees({0, 45, 0}));
    l.w.rt.time().setScale(0.5f);
    // A section is a name and a function that returns JSON text. That text goes into the report as
    // it is and must parse, and an empty string leaves the section out.
    scene::setReportSection("test-extra", [](const Scene& s) { return "{\"objects\": " + std::to_string(s.objects().size()) + "}"; });
    scene::setReportSection("test-absent", [](const Scene&) { return std::string(); });
    const auto doc = nlohmann::json::parse(scene::report(l.w.scene()));
    // Sections are registered without a scene or runtime, so they would outlive this test and show
    // up in the reports of later ones. Passing nullptr takes them out again.
    scene::setReportSection("test-extra", nullptr);
    scene::setReportSection("test-absent", nullptr);

    EXPECT_FLOAT_EQ(doc["timeScale"].get<float>(), 0.5f);
    EXPECT_EQ(doc["test-extra"]["objects"], l.w.scene().objects().size());
    EXPECT_FALSE(doc.contains("test-absent"));
    // Without this flag the test would pass with nothing compared if no object had the path.
    bool seen = false;
    for (const auto& o : doc["objects"]) {
        if (o["path"] != "House/Door") continue;
        seen = true;
        EXPECT_NEAR(o["rotation"][0].get<float>(), 0, 1e-3);
        // House's 45 plus the door's own 90 about the same axis. A report of local rotations would
        // give 90.
        EXPECT_NEAR(o["rotation"][1].get<float>(), 135, 1e-3);
        EXPECT_NEAR(o["rotation"][2].get<float>(), 0, 1e-3);
    }
    EXPECT_TRUE(seen);
}

TEST(SceneFile, ReportListsObjectsAndFields) {
    Loaded l(kGood);
    ASSERT_TRUE(l.ok) << l.error;
    l.w.frames(1);
    // The report is searched as text here, so these checks also fix its spacing: one space after
    // the colon. A reference is written as a path, in the same form the scene file takes.
    std::string r = scene::report(l.w.scene());
    EXPECT_NE(r.find("\"path\": \"House/Door\""), std::string::npos);
    EXPECT_NE(r.find("\"label\": \"door\""), std::string::npos);
    EXPECT_NE(r.find("\"other\": \"House/Lamp\""), std::string::npos);
    EXPECT_NE(r.find("\"hits\": 0"), std::string::npos);  // run-time state is reported too
    EXPECT_NE(r.find("\"#Trap\""), std::string::npos);
}

// One row of the table. The name becomes part of the test's name, so GoogleTest needs it unique
// and made of letters, digits and underscores.
struct BadCase {
    const char* name;
    const char* text;
    const char* message;  // a part of the expected error
};

// Empty on purpose: it just carries the row to the test body.
class SceneFileRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(SceneFileRefuses, WithAMessageNamingThePlace) {
    const BadCase& c = GetParam();
    Loaded l(c.text);
    EXPECT_FALSE(l.ok);
    EXPECT_NE(l.error.find(c.message), std::string::npos) << "error was: " << l.error;
    // rfind with position 0 can match at the very start and nowhere else, so this means "begins
    // with test.json".
    EXPECT_EQ(l.error.rfind("test.json", 0), 0u) << l.error;
}

// Each row holds one fault, so the message cannot come from another one. The large numbers are
// picked for the type they overflow: 1e999 is too big for a double and fails in the JSON parser,
// even under a comment key, while 1e39 fits a double but not a float. 4294967297 is 2^32 + 1 and
// would wrap to 1, a valid layer, and 4294967296 would wrap to an empty mask.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneFileRefuses,
    ::testing::Values(
        BadCase{"Malformed", R"({"objects": [ {"name": "A",  ]})", "malformed JSON"},
        BadCase{"NumberBeyondDouble", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})", "malformed JSON: [json.exception.out_of_range.406]"},
        BadCase{"NumberBeyondDoubleInAComment", R"({"//": 1e999, "objects": []})", "number overflow"},
        BadCase{"NotAnObject", R"([1, 2])", "must hold a JSON object"},
        BadCase{"UnknownTopKey", R"({"objectz": []})", "unknown top-level key \"objectz\""},
        BadCase{"NamelessObject", R"({"objects": [{"tag": "x"}]})", "needs a non-empty \"name\""},
        BadCase{"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": 1}]})", "object \"A\": unknown key \"colour\""},
        BadCase{"UnknownKind", R"({"objects": [{"name": "A", "components": [{"kind": "Nope"}]}]})",
                "object \"A\", component Nope: unknown component kind"},
        BadCase{"AbstractKind", R"({"objects": [{"name": "A", "components": [{"kind": "Behaviour"}]}]})", "abstract"},
        BadCase{"UnknownField", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"kind": "Probe", "lable": "x"}]}]}]})",
                "object \"A/B\", component Probe, field \"lable\": unknown field"},
        BadCase{"StateField", R"({"objects": [{"name": "A", "components": [{"kind": "Probe", "hits": 3}]}]})", "run-time state"},
        BadCase{"WrongType", R"({"objects": [{"name": "A", "components": [{"kind": "Probe", "label": 3}]}]})",
                "field \"label\": expected a string, got whole number"},
        BadCase{"DanglingRef", R"({"objects": [{"name": "A", "components": [{"kind": "Probe", "other": "Ghost"}]}]})",
                "field \"other\": reference to \"Ghost\", which is not in this file"},
        BadCase{"RefWithoutKind", R"({"objects": [{"name": "A", "components": [{"kind": "Probe", "peer": "B"}]}, {"name": "B"}]})",
                "\"B\" has no Probe component"},
        BadCase{"BadPosition", R"({"objects": [{"name": "A", "position": [1, 2]}]})", "expected a position"},
        BadCase{"UnknownLayer", R"({"objects": [{"name": "A", "layer": "Nowhere"}]})", "unknown layer \"Nowhere\""},
        BadCase{"BadActive", R"({"objects": [{"name": "A", "active": "yes"}]})", "\"active\" must be true or false"},
        // Numbers that do not fit are refused, not made infinite or wrapped round.
        BadCase{"HugePosition", R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})", "object \"A\": expected a position: element 0 is out of range"},
        BadCase{"HugeScale", R"({"objects": [{"name": "A", "scale": -1e300}]})", "out of range"},
        BadCase{"HugeFloatField", R"({"objects": [{"name": "A", "components": [{"kind": "Probe", "speed": 1e40}]}]})", "field \"speed\": 1e+40 is out of range"},
        BadCase{"HugeIntField", R"({"objects": [{"name": "A", "components": [{"kind": "Probe", "count": 4294967297}]}]})", "field \"count\": 4294967297 is out of range"},
        BadCase{"WrappingLayer", R"({"objects": [{"name": "A", "layer": 4294967297}]})", "layer 4294967297 is outside 0..31"},
        BadCase{"WideLayerMask", R"({"objects": [{"name": "A", "components": [{"kind": "Probe", "mask": 4294967296}]}]})", "out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

// The layers section is good and the fault is in the object that uses it. A reader that renamed
// layers as it went would already have changed layer 8 by the time it refused the file.
TEST(SceneFile, ARefusedFileLeavesTheLayerNamesAlone) {
    World w;
    std::string before = w.rt.layers().name(8), error;
    auto bp = scene::read(w.rt, R"({"layers": {"8": "Walls"}, "objects": [{"name": "A", "layer": "Walls", "active": 1}]})", "test.json", error);
    EXPECT_FALSE(bp);
    EXPECT_NE(error.find("\"active\" must be true or false"), std::string::npos) << error;
    EXPECT_EQ(w.rt.layers().name(8), before);
}

TEST(SceneFile, RefusesTreesNestedTooDeeplyAndTakesDeepOnes) {
    // Builds depth levels: depth - 1 objects named n around one leaf. Each "]}" closes one
    // children list and its object, and the last one closes the objects list and the file.
    // nested(2) gives one n holding the leaf.
    auto nested = [](int depth) {
        std::string s = R"({"objects": [)";
        for (int i = 0; i < depth - 1; ++i) s += R"({"name": "n", "children": [)";
        s += R"({"name": "leaf"})";
        for (int i = 0; i < depth - 1; ++i) s += "]}";
        return s + "]}";
    };
    // Exactly at the limit, which is still accepted.
    Loaded ok(nested(256));
    ASSERT_TRUE(ok.ok) << ok.error;
    // 255 parents give "n/" each, two characters, and "leaf" adds four: 514.
    EXPECT_EQ(ok.w.scene().find("leaf")->path().size(), 255u * 2 + 4);
    // Far past the limit: the answer must be an error, where a recursive call per level could run
    // out of stack.
    Loaded deep(nested(100000));
    EXPECT_FALSE(deep.ok);
    EXPECT_NE(deep.error.find("objects nest deeper than 256 levels"), std::string::npos) << deep.error.substr(0, 300);
}

TEST(SceneFile, LoaderRefusesUnsafeNamesAndMissingFiles) {
    World w;
    scene::install(w.rt);
    log::Capture cap;
    EXPECT_FALSE(w.rt.loadSceneNow("../etc/passwd"));
    EXPECT_FALSE(w.rt.loadSceneNow("NoSuchScene"));
    // One error logged for each refused load. The capture was made after install, so nothing
    // logged earlier is counted.
    EXPECT_EQ(cap.count(log::Level::Error), 2);
    EXPECT_NE(w.rt.lastLoadError().find("no scene \"NoSuchScene\""), std::string::npos);
    EXPECT_FALSE(Assets::isSafePath("/etc/passwd"));
    // a/.. is back at the root, and the second .. would climb above it. A check of the first part
    // alone would miss this.
    EXPECT_FALSE(Assets::isSafePath("a/../../b"));
    EXPECT_TRUE(Assets::isSafePath("scenes/Menu.json"));
}

TEST(SceneSwitch, LoadsANamedSceneAtTheEndOfTheFrameAndRefusesOtherNames) {
    World w;
    scene::install(w.rt);
    std::vector<std::string> asked;
    // Takes over from the factory that install set, so no file is looked for. It notes each name
    // it is asked for and returns no blueprint.
    w.rt.setSceneFactory([&](Runtime&, const std::string& name, std::string& err) -> std::unique_ptr<SceneBlueprint> {
        asked.push_back(name);
        err = "test";
        return nullptr;
    });
    auto& sw = w.scene().create("Start").addComponent<SceneSwitch>();
    log::Capture cap;
    sw.sceneName = "../Scene";
    sw.Load();
    // The frame runs so that a request merely put off would show up in asked. A refused name must
    // not reach the factory at all.
    w.frames(1);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(cap.count(log::Level::Error), 1);
    sw.sceneName = "Scene";
    // Finds Load by its name at run time, so this also checks that the method is registered under
    // that name.
    MethodBinding click{&sw, "Load"};
    EXPECT_TRUE(click.invoke());
    EXPECT_TRUE(asked.empty());  // not before the frame ends
    w.frames(1);
    EXPECT_EQ(asked, (std::vector<std::string>{"Scene"}));
}
