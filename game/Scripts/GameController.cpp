#include "Scripts/GameController.h"

#include "Scripts/Commands/Commands.h"
#include "Scripts/DropItems.h"
#include "Scripts/FirstRunQuality.h"
#include "Scripts/EnemyAI.h"
#include "Scripts/EventManager.h"
#include "Scripts/FirstPersonController.h"
#include "Scripts/LookThaelis.h"
#include "Scripts/PrefKeys.h"

#include <ash/physics/PhysicsWorld.h>
#include <ash/render/Camera.h>
#include <ash/render/Environment.h>
#include <ash/render/PostEffects.h>
#include <ash/render/Quality.h>
#include <ash/ui/Image.h>
#include <ash/ui/Slider.h>
#include <ash/ui/UiSystem.h>
#include <ash/ui/Widget.h>

#include <algorithm>

namespace ashgrove {

// FirstPersonController::mobileMode asks this instance first and falls back on the platform's
// touch flag while it is empty.
ash::Ref<GameController> GameController::Instance;

void GameController::describe(ash::TypeBuilder<GameController>& t) {
    t.field("postProcess", &GameController::postProcess)
        .field("ExtraItem", &GameController::ExtraItem)
        .field("Sensivity", &GameController::Sensivity)
        .field("SensMenu", &GameController::SensMenu)
        .field("PauseFocus", &GameController::PauseFocus)
        .field("Map", &GameController::Map)
        .field("Vorna", &GameController::Vorna)
        .field("Baby", &GameController::Baby)
        .field("Mom", &GameController::Mom)
        .field("EnemyThaelis", &GameController::EnemyThaelis)
        .field("GameOver", &GameController::GameOver)
        .field("UI", &GameController::UI)
        .field("PlayerRagdoll", &GameController::PlayerRagdoll)
        .field("Player", &GameController::Player)
        .field("Thaelis", &GameController::Thaelis)
        .field("BloodScene", &GameController::BloodScene)
        .field("rayLayer", &GameController::rayLayer)
        .field("Distance", &GameController::Distance)
        .field("Camera", &GameController::Camera)
        .field("OneKeyUsedText", &GameController::OneKeyUsedText)
        .field("MobileUI", &GameController::MobileUI)
        .field("mobile", &GameController::mobile)
        .state("Health", &GameController::Health)
        .state("Difficulty", &GameController::Difficulty_)
        .state("isHit", &GameController::isHit_)
        .state("Obj", &GameController::Obj_)
        .state("FPS", &GameController::FPS_)
        .method("Menu", &GameController::Menu)
        .method("MainMenu", &GameController::MainMenu)
        .method("StopMenu", &GameController::StopMenu)
        .method("Resume", &GameController::Resume)
        .method("Interact", &GameController::Interact)
        .method("GameOverEnd", &GameController::GameOverEnd);
}

FirstPersonController* GameController::FPS() const { return FPS_.get(); }

// The field can force the touch build on a device without touch, but cannot turn it off on one
// that has it.
bool GameController::Mobile() const { return mobile || runtime().platform().touch; }

// Returns its first argument, so a check and its report fit in one condition. Callers use it every
// frame and skip only the part that needs the missing reference.
bool GameController::need(bool present, const char* field) {
    if (present) return true;
    reportMissing(field);
    return false;
}

// ---- creation ----------------------------------------------------------------------------

void GameController::onCreate() {
    // Runs before the duplicate check, so the settings reach the scene whichever controller
    // survives.
    applySettings();

    // A controller of an unloaded scene counts as none. The duplicate has applied the settings
    // again by now, as the first one did.
    if (!Instance || Instance.get() == this)
        Instance = this;
    else
        scene().destroy(object());
}

void GameController::applySettings() {
    using namespace ash::render;
    const ash::Prefs& store = prefs();
    const bool touch = Mobile();

    // 1. Rendering options and the touch controls.
    Quality::setAnisotropicMode(touch ? AnisotropicMode::Disabled : AnisotropicMode::ForceOn);
    if (need(bool(Camera), "Camera")) {
        Camera->renderingPath = touch ? RenderingPath::ProjectDefault : RenderingPath::PerPixel;
        Camera->allowHdr = !touch;
    }
    for (auto& widget : MobileUI)
        if (widget) widget->setActive(touch);

    // 2. Image effects.
    if (need(bool(postProcess), "postProcess")) postProcess->setEnabled(PrefKeys::IE.on(store));

    // 3. The player's controller.
    if (need(bool(Player), "Player")) {
        FPS_ = Player->getComponent<FirstPersonController>();
        need(bool(FPS_), "Player (its FirstPersonController)");
    }

    // 4. The main antagonist.
    if (need(bool(Vorna), "Vorna")) Vorna->setActive(PrefKeys::Vorna.on(store));

    // 5. Fog colour: red in nightmare mode.
    Environment& env = scene().service<Environment>();
    env.fogColor = PrefKeys::Nightmare.on(store) ? ash::Color(1, 0, 0, 1) : ash::Color(0, 0, 0, 1);

    // 6-9. The extra item and the enemies.
    if (need(bool(ExtraItem), "ExtraItem")) ExtraItem->setActive(PrefKeys::Item.on(store));
    if (need(bool(EnemyThaelis), "EnemyThaelis")) EnemyThaelis->setActive(PrefKeys::Thael.on(store));
    if (need(bool(Baby), "Baby")) Baby->object().setActive(PrefKeys::Baby.on(store));
    if (need(bool(Mom), "Mom")) Mom->object().setActive(PrefKeys::Mom.on(store));

    // 10. Quality level, expensive parts at once; none stored: picked from the first seconds.
    Quality::set(PrefKeys::Quality.read(store), true);
    if (!store.hasKey(PrefKeys::Quality.key) && !firstRun_) firstRun_ = std::make_shared<FirstRunQuality>();

    // 11. Darker: short fog and no map.
    if (PrefKeys::Darker.on(store)) {
        if (need(bool(Map), "Map")) Map->setActive(false);
        env.fogStart = kDarkerFogStart;
        env.fogEnd = kDarkerFogEnd;
    } else {
        env.fogStart = kFogStart;
        env.fogEnd = kFogEnd;
    }

    // 12-14.
    Health = kMaxHealth;
    if (need(bool(BloodScene), "BloodScene")) whit = BloodScene->color;
    Difficulty_ = PrefKeys::Diff.read(store);
}

// ---- every frame -------------------------------------------------------------------------

void GameController::onFrame() {
    if (firstRun_ && firstRun_->step(prefs())) firstRun_.reset();
    pauseToggle();
    regenerate();
    bloodOverlay();
    healthBounds();
    interactionRay();
    if (input().keyDown(ash::Key::E)) EventManager::TriggerInteractEvent();
}

void GameController::pauseToggle() {
    ash::Time& clock = time();
    ash::Input& in = input();
    const bool escape = in.keyDown(ash::Key::Escape);
    if (clock.scale() == 0) {
        if (need(bool(Sensivity), "Sensivity")) PrefKeys::Sen.write(prefs(), Sensivity->value());
        if (escape) {
            clock.setScale(1);
            in.setCursorLocked(true);
            in.setCursorVisible(false);
        }
        // Shown from the frame after the pause began until the frame after it ended.
        if (need(bool(SensMenu), "SensMenu") && !SensMenu->activeSelf()) {
            SensMenu->setActive(true);
            focusPause();
        }
    } else {
        // Switching away (or the app going to the background) pauses too: nobody is killed
        // meanwhile, and the game waits until the player resumes.
        if (escape || in.focusLost()) {
            clock.setScale(0);
            if (need(bool(Sensivity), "Sensivity")) Sensivity->setValue(PrefKeys::Sen.read(prefs()));
            in.setCursorLocked(false);
            in.setCursorVisible(true);
        }
        if (need(bool(SensMenu), "SensMenu")) SensMenu->setActive(false);
    }
}

// With no apparition set the answer is false, so healing is not held back.
bool GameController::lookingAtApparition() {
    // Asked afresh each time: the answer is a pure query of this moment.
    if (!need(bool(Thaelis), "Thaelis")) return false;
    return Thaelis->isLooking();
}

void GameController::regenerate() {
    const float dt = time().delta();
    // A missing chaser cannot see the player (it is reported once).
    const bool momSees = need(bool(Mom), "Mom") && Mom->SeePlayer;
    const bool babySees = need(bool(Baby), "Baby") && Baby->SeePlayer;
    // The two healing rates add up: a player who is unseen and under cover gets both. The second
    // asks only for cover and for not looking at the apparition, so it works during a chase too.
    // At 0 neither applies, which keeps a dead player from healing.
    if (!momSees && !babySees && !lookingAtApparition() && Health > 0 && Health < kMaxHealth)
        Health += kRegenUnseen * dt;

    FirstPersonController* fps = FPS_.get();
    if (need(fps != nullptr, "Player (its FirstPersonController)") && fps->PlayerInHole && !lookingAtApparition() &&
        Health > 0 && Health < kMaxHealth)
        Health += kRegenInHole * dt;
}

void GameController::bloodOverlay() {
    // A quarter of the health left gives an opacity of 0.75. The clamp is needed because
    // healthBounds runs later, so Health can still be below 0 or above the maximum here.
    const float opacity = std::clamp(1 - Health / kMaxHealth, 0.0f, 1.0f);
    whit.a = opacity;
    if (need(bool(BloodScene), "BloodScene")) BloodScene->color = whit;
}

void GameController::healthBounds() {
    if (Health > kMaxHealth) {
        Health = kMaxHealth;
        return;
    }
    // Death needs a value below 0 and an active player. die sets Health to 0 and switches the
    // player off, so either condition alone keeps it from running twice.
    if (Health < 0 && need(bool(Player), "Player") && Player->activeSelf()) die();
}

// Relies on healthBounds having checked Player, which is used below without a test. The other
// references are optional: without a ragdoll or a death screen the player still dies and the menu
// still follows.
void GameController::die() {
    if (need(bool(UI), "UI")) UI->setActive(false);
    // The death screen stays up for the whole wait, not just the frame the menu loads in.
    if (need(bool(GameOver), "GameOver")) GameOver->setActive(true);
    const bool body = need(bool(PlayerRagdoll), "PlayerRagdoll");
    if (body) PlayerRagdoll->setActive(true);
    Player->setActive(false);
    if (body) Tools::Teleport(PlayerRagdoll, Player, true);
    callLater("Menu", kMenuDelay);
    if (auto* drop = getComponent<DropItems>())
        drop->Drop();
    else
        need(false, "DropItems (on the controller's object)");
    Health = 0;
    GameOverEnd();
}

void GameController::interactionRay() {
    // Cleared first, so a missing camera means nothing is hit instead of leaving the last frame's
    // object selectable.
    hit.reset();
    if (need(bool(Camera), "Camera")) {
        const ash::Transform& eye = Camera->transform();
        hit = scene().service<ash::PhysicsWorld>().raycast(eye.position(), eye.forward(), Distance, rayLayer,
                                                           ash::TriggerHits::Default);
    }
    isHit_ = hit.has_value();
    Obj_ = hit ? hit->object : nullptr;
}

// ---- widgets and delayed calls -------------------------------------------------------------

void GameController::Menu() {
    // Preferences are saved before the scene is left, including a sensitivity changed during the
    // round.
    prefs().save();
    if (need(bool(GameOver), "GameOver")) GameOver->setActive(true);
    // The menu after a death is worked with the pointer: a cursor still locked by the house
    // would leave its buttons dead.
    input().setCursorLocked(false);
    input().setCursorVisible(true);
    runtime().requestSceneLoad("Menu");
}

// Leaves for the same scene as Menu, but without showing the death screen.
void GameController::MainMenu() {
    prefs().save();
    input().setCursorLocked(false);
    input().setCursorVisible(true);
    runtime().requestSceneLoad("Menu");
}

void GameController::focusPause() {
    ash::Widget* w = PauseFocus.get();
    if (!w) w = SensMenu->getComponentInChildren<ash::Widget>();
    if (w) scene().service<ash::UiSystem>().setFocus(w);
}

// Only the clock is stopped here; pauseToggle sees the zero scale and shows the sensitivity panel.
// The scale test keeps a second press during a pause from reloading the slider while it is being
// moved.
void GameController::StopMenu() {
    // Load the slider as Escape does: else its scene value is written over the stored "Sen".
    if (time().scale() != 0 && need(bool(Sensivity), "Sensivity")) Sensivity->setValue(PrefKeys::Sen.read(prefs()));
    time().setScale(0);
}

// The sensitivity panel is not touched here: pauseToggle hides it on the next frame that runs with
// a scale other than 0.
void GameController::Resume() {
    input().setCursorLocked(true);
    input().setCursorVisible(false);
    time().setScale(1);
}

// Raises the same event as the E key in onFrame, and so acts on the result of the latest ray.
void GameController::Interact() { EventManager::TriggerInteractEvent(); }

// die calls this last, so listeners to the event find Health at 0, the player switched off and the
// touch controls already hidden.
void GameController::GameOverEnd() {
    for (auto& widget : MobileUI)
        if (widget) widget->setActive(false);
    EventManager::TriggerInteractGameOver();
}

}  // namespace ashgrove
