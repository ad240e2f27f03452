// The core kinds as the scene files use them: every field of the controller's table set by
// path, and the house running from the loaded file.
#include "CoreFixture.h"

#include <ash/scene/SceneFile.h>

#include <gtest/gtest.h>

namespace {

// Builds a small house from JSON text and runs it, so that field names, object paths and component
// kinds are tested together. A path such as "Canvas/Blood" names a child through its parent, so
// renaming or moving an object here means changing the references to it as well. The test stores
// its settings, reads the text into a blueprint, builds that into a fresh scene and steps it
// before looking at the controller.
const char* kHouse = R"({
  "layers": {"8": "Interact"},
  "objects": [
    {"name": "GameController", "components": [
      {"kind": "GameController", "postProcess": "PostProcess", "ExtraItem": "ExtraItem", "Sensivity": "Canvas/Sensivity",
       "SensMenu": "SensMenu", "Map": "Map", "Vorna": "VornaParent", "Baby": "Baby", "Mom": "Mom",
       "EnemyThaelis": "Thaelis", "GameOver": "GameOver", "UI": "UI", "PlayerRagdoll": "PlayerRagdoll",
       "Player": "Player", "Thaelis": "Player/Eye", "BloodScene": "Canvas/Blood", "rayLayer": ["Interact"],
       "Distance": 2.5, "Camera": "Player/Eye", "OneKeyUsedText": "Canvas/OneKey",
       "MobileUI": ["Canvas/Stick", "Canvas/Crouch"], "mobile": false},
      {"kind": "DropItems", "Player": "Player", "DropSP": "Player/Eye/DropSP"}]},
    {"name": "Player", "position": [0, 0, 0], "components": [{"kind": "CharacterMover", "height": 1.8, "radius": 0.3}, {"kind": "FirstPersonController"}],
     "children": [
       {"name": "Eye", "position": [0, 1.6, 0], "components": [
         {"kind": "Camera", "isMain": true},
         {"kind": "LookThaelis", "Thaelis": "Thaelis", "Layer": "all", "decH": 25}],
        "children": [{"name": "DropSP", "position": [0, 0, 0.8]}]}]},
    {"name": "PlayerRagdoll", "active": false},
    {"name": "UI"}, {"name": "GameOver", "active": false}, {"name": "SensMenu", "active": false},
    {"name": "Canvas", "components": [{"kind": "Canvas"}], "children": [
      {"name": "Sensivity", "components": [{"kind": "Slider", "minValue": 0.5, "maxValue": 10, "value": 2}]},
      {"name": "Blood", "components": [{"kind": "Image", "color": [0.6, 0, 0, 0]}]},
      {"name": "OneKey", "active": false},
      {"name": "Stick"}, {"name": "Crouch"}]},
    {"name": "VornaParent", "components": [{"kind": "EnemyAIVorna"}]},
    {"name": "Mom", "components": [{"kind": "EnemyAI"}]},
    {"name": "Baby", "components": [{"kind": "EnemyAI"}]},
    {"name": "Thaelis", "position": [0, 1.6, -30]},
    {"name": "ExtraItem"}, {"name": "Map"},
    {"name": "PostProcess", "components": [{"kind": "PostEffects"}]},
    {"name": "Inventory", "components": [{"kind": "Inventory"}]},
    {"name": "Door", "layer": "Interact", "position": [0, 1.6, 2], "components": [{"kind": "BoxShape", "size": [1, 40, 1]}]}
  ]
})";

TEST(CoreSceneFile, LoadsEveryFieldAndRuns) {
    coretest::Bench b;
    // Stored before the build so that the new components find them: 1 keeps VornaParent, 0 removes
    // Baby.
    b.rt.prefs().setInt("Vorna", 1);
    b.rt.prefs().setInt("Baby", 0);
    std::string error;
    auto bp = ash::scene::read(b.rt, kHouse, "house.json", error);
    // Stops here on a failed read, since bp is used below; error holds the reason.
    ASSERT_NE(bp, nullptr) << error;
    b.rt.setScene(std::make_unique<ash::Scene>(b.rt, "Scene"));
    // Starts before the build, so messages logged during creation are caught too.
    ash::log::Capture log;
    bp->build(b.scene());
    b.frames(3, 0.05f);

    auto* gc = ashgrove::GameController::Instance.get();
    ASSERT_NE(gc, nullptr);
    EXPECT_FLOAT_EQ(gc->Distance, 2.5f);
    EXPECT_EQ(gc->MobileUI.size(), 2u);
    EXPECT_TRUE(b.scene().find("VornaParent"));
    EXPECT_EQ(b.scene().find("Baby"), nullptr);
    // The eye is at z 0 and the door, 1 deep, is centred at z 2. Its near face is at 1.5, within
    // the Distance of 2.5.
    EXPECT_TRUE(gc->isHit());
    EXPECT_EQ(gc->Obj(), b.scene().find("Door"));
    EXPECT_NE(gc->FPS(), nullptr);
    // rfind with position 0 matches only at the start of the text, so this picks messages by their
    // prefix.
    for (auto& e : log.entries())  // the player's own reports are its business
        if (e.text.rfind("GameController", 0) == 0 || e.text.rfind("Drop", 0) == 0) ADD_FAILURE() << e.text;

    // The key press takes effect in the frame that follows, which opens the initially inactive
    // SensMenu.
    b.tap(ash::Key::Escape);
    b.frames(1);
    EXPECT_TRUE(b.scene().find("SensMenu"));
}

}  // namespace
