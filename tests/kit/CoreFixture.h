/*
 * Sets up a Runtime with the engine and the game installed and fills its scene with objects
 * connected by plain pointers. Bench owns the runtime and answers each scene load the runtime asks
 * of it with a recorded name and a blank scene. House derives from Bench, creates the objects in
 * build() and hands them to the GameController through wire(). The scene holds the objects, so
 * House's pointers are of use only while that scene is the current one. Preferences and the touch
 * flag come first, then build(), then frames.
 */
#pragma once
// A small house for the game core: the controller with every reference set, the player, its
// view camera, the enemies' objects, the pause menu, the blood overlay and the inventory.
#include "EngineKit.h"
#include "Game.h"
#include "Scripts/DropItems.h"
#include "Scripts/EnemyAI.h"
#include "Scripts/EventManager.h"
#include "Scripts/FirstPersonController.h"
#include "Scripts/GameController.h"
#include "Scripts/Inventory.h"
#include "Scripts/LookThaelis.h"

#include <ash/anim/Anim.h>
#include <ash/audio/Audio.h>
#include <ash/core/Core.h>
#include <ash/physics/Physics.h>
#include <ash/render/Camera.h>
#include <ash/render/PostEffects.h>
#include <ash/render/Render.h>
#include <ash/ui/Image.h>
#include <ash/ui/Slider.h>
#include <ash/ui/Ui.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace coretest {

// Installs the engine modules and the game into a runtime with an in-memory store.
inline void installAll(ash::Runtime& rt) {
    testkit::installEngine(rt);
    ashgrove::installGame(rt);
}

// Adds nothing to the scene, so a load finishes without any level data and the test only sees that
// it was asked for.
struct Blank : ash::SceneBlueprint {
    void build(ash::Scene&) override {}
};

// Runtime plus an empty scene; requested scene loads are recorded and give empty scenes.
struct Bench {
    // Each Bench makes its own Prefs, so values set in one test do not reach the next.
    ash::Runtime rt{std::make_unique<ash::Prefs>()};
    std::vector<std::string> loads;
    std::function<void(const std::string&)> onLoad;  // runs while the old scene still exists

    Bench() {
        installAll(rt);
        // The factory keeps this, so a Bench has to stay at one address while its runtime lives.
        // The name is stored before onLoad runs, so the callback can already read it as
        // loads.back().
        rt.setSceneFactory([this](ash::Runtime&, const std::string& name, std::string&) {
            loads.push_back(name);
            if (onLoad) onLoad(name);
            return std::unique_ptr<ash::SceneBlueprint>(new Blank);
        });
        rt.setScene(std::make_unique<ash::Scene>(rt, "Scene"));
        // Both events are static and outlive a Bench, so handlers of an earlier test could still
        // be listed. The scene is empty at this point, so nothing of this test is lost.
        ashgrove::EventManager::OnInteractEvent.clear();
        ashgrove::EventManager::OnGameOverEvent.clear();
    }
    ~Bench() {
        // A destructor body runs before the members are destroyed, so the handlers go while rt and
        // the objects they may refer to still exist.
        ashgrove::EventManager::OnInteractEvent.clear();
        ashgrove::EventManager::OnGameOverEvent.clear();
    }
    ash::Scene& scene() { return rt.scene(); }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
    void key(ash::Key k, bool down) { rt.input().keyEvent(k, down); }
    // A key that goes down in the next frame and up in the one after.
    void tap(ash::Key k, float dt = 1.0f / 60) {
        key(k, true);
        rt.frame(dt);
        // The release waits in the input until another frame runs. Two taps in a row need no extra
        // frame between them for the first press, but the last release needs one more frame from
        // the caller.
        key(k, false);
    }
};

// The pointers are null until build() has run. A derived kit can pass buildNow as false, install
// more modules and then call build() itself.
struct House : Bench {
    ash::SceneObject *controllerObj{}, *player{}, *eye{}, *ragdoll{}, *ui{}, *gameOver{}, *sensMenu{}, *vorna{},
        *momObj{}, *babyObj{}, *thaelis{}, *extraItem{}, *map{}, *inventoryObj{};
    std::vector<ash::SceneObject*> mobileUi;
    ashgrove::GameController* gc{};
    ashgrove::DropItems* drop{};
    ashgrove::EnemyAI *mom{}, *baby{};
    ashgrove::LookThaelis* look{};
    ashgrove::Inventory* inventory{};
    ash::render::Camera* camera{};
    ash::render::PostEffects* post{};
    ash::Slider* slider{};
    ash::Image* blood{};

    // `build` false: the caller sets up more and then calls build().
    explicit House(std::map<std::string, int> ints = {}, bool touch = false, bool buildNow = true) {
        // Preferences and the touch flag are set before any component exists, so those that read
        // them while starting get the test's values.
        for (auto& [k, v] : ints) rt.prefs().setInt(k, v);
        rt.platform().touch = touch;
        if (buildNow) build();
    }

    void build() {
        ash::Scene& s = scene();
        // The loop below appends, so a second build() would otherwise keep pointers from the
        // first.
        mobileUi.clear();
        // Lives to the end of build(), so it also spans wire(), which sets the controller's
        // references last.
        ash::Scene::Batch batch(s);
        controllerObj = &s.create("GameController");
        player = &s.create("Player");
        player->setTag("Player");
        player->transform().setPositionAndRotation({3, 0.1f, 4}, ash::eulerDegrees({0, 40, 0}));
        auto& fps = player->addComponent<ashgrove::FirstPersonController>();
        fps.canControl = false;  // the core tests drive no movement
        // Created without a parent, so moving or turning the player does not carry the camera
        // along.
        eye = &s.create("Eye");
        eye->transform().setPosition({0, 1.6f, 0});
        camera = &eye->addComponent<ash::render::Camera>();
        camera->isMain = true;
        camera->aspect = 16.0f / 9.0f;
        look = &eye->addComponent<ashgrove::LookThaelis>();
        look->Layer = ash::LayerMask::all();
        ragdoll = &s.create("PlayerRagdoll");
        // The ragdoll, the game-over screen and the sensitivity menu start inactive while UI
        // starts active, so a switch in either direction can be seen.
        ragdoll->setActive(false);
        ui = &s.create("UI");
        gameOver = &s.create("GameOver");
        gameOver->setActive(false);
        sensMenu = &s.create("SensMenu");
        sensMenu->setActive(false);
        auto& canvasObj = s.create("Canvas");
        canvasObj.addComponent<ash::Canvas>();
        auto& sliderObj = s.create("Sensivity", &canvasObj);
        slider = &sliderObj.addComponent<ash::Slider>();
        // The range goes first so that the value 2 is measured against 0.5 to 10 and not against
        // the slider's default range.
        slider->setRange(0.5f, 10);
        slider->setValueWithoutNotify(2);
        auto& bloodObj = s.create("BloodScene", &canvasObj);
        blood = &bloodObj.addComponent<ash::Image>();
        // Four different channel values let a test tell which channel was changed.
        blood->color = ash::Color(0.5f, 0.1f, 0.05f, 0.3f);
        vorna = &s.create("VornaParent");
        momObj = &s.create("Mom");
        mom = &momObj->addComponent<ashgrove::EnemyAI>();
        babyObj = &s.create("Baby");
        baby = &babyObj->addComponent<ashgrove::EnemyAI>();
        thaelis = &s.create("Thaelis");
        thaelis->transform().setPosition({0, 1.6f, -30});  // behind the player, far away
        thaelis->addComponent<ash::BoxShape>().size = ash::Vec3(0.6f, 1.8f, 0.6f);
        look->Thaelis = thaelis;
        extraItem = &s.create("ExtraItem");
        map = &s.create("Map");
        auto& postObj = s.create("PostProcess");
        post = &postObj.addComponent<ash::render::PostEffects>();
        for (int i = 0; i < 3; ++i) mobileUi.push_back(&s.create("Touch" + std::to_string(i)));
        inventoryObj = &s.create("Inventory");
        inventory = &inventoryObj->addComponent<ashgrove::Inventory>();

        // Comes after everything wire() passes on, since wire() copies the pointers as they are at
        // that moment.
        gc = &controllerObj->addComponent<ashgrove::GameController>();
        drop = &controllerObj->addComponent<ashgrove::DropItems>();
        wire(*gc);
    }

    // Takes the controller as an argument, so a test can connect a second one to the same house.
    // Before build() it would hand over null pointers.
    void wire(ashgrove::GameController& c) {
        c.postProcess = post;
        c.ExtraItem = extraItem;
        c.Sensivity = slider;
        c.SensMenu = sensMenu;
        c.Map = map;
        c.Vorna = vorna;
        c.Baby = baby;
        c.Mom = mom;
        c.EnemyThaelis = thaelis;
        c.GameOver = gameOver;
        c.UI = ui;
        c.PlayerRagdoll = ragdoll;
        c.Player = player;
        c.Thaelis = look;
        c.BloodScene = blood;
        c.Camera = camera;
        c.MobileUI.assign(mobileUi.begin(), mobileUi.end());
    }

    ashgrove::FirstPersonController* fps() const { return player->getComponent<ashgrove::FirstPersonController>(); }
};

}  // namespace coretest
