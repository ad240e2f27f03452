#pragma once
// The spine of the house scene: applies the stored settings when it is created; every frame
// it toggles the pause, regenerates health, shows the blood overlay, runs the death, casts the
// interaction ray and raises the interaction event on E.
#include <ash/core/Core.h>
#include <ash/physics/Contact.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ash {
class Image;
class Slider;
class Widget;
namespace render {
class Camera;
class PostEffects;
}  // namespace render
}  // namespace ash

namespace ashgrove {

class EnemyAI;
class FirstPersonController;
class LookThaelis;

class FirstRunQuality;

class GameController : public ash::Behaviour {
    ASH_COMPONENT(GameController, ash::Behaviour)
public:
    static constexpr float kMaxHealth = 100;
    static constexpr float kRegenUnseen = 7.5f;  // health per second while no one sees the player
    static constexpr float kRegenInHole = 10.5f; // health per second in a hiding hole
    static constexpr float kMenuDelay = 8;       // seconds from death to the menu
    static constexpr float kDarkerFogStart = 6.5f, kDarkerFogEnd = 15;
    static constexpr float kFogStart = 15, kFogEnd = 90;

    // The live controller of the house scene; empty once its object is destroyed.
    static ash::Ref<GameController> Instance;

    // Editor-set.
    ash::Ref<ash::render::PostEffects> postProcess;
    ash::Ref<ash::SceneObject> ExtraItem;
    ash::Ref<ash::Slider> Sensivity;
    ash::Ref<ash::SceneObject> SensMenu;
    // Focused when the pause screen shows, so Return, a pad's A or a tap on it resumes at once
    // (none: the first widget on the screen).
    ash::Ref<ash::Widget> PauseFocus;
    ash::Ref<ash::SceneObject> Map;
    ash::Ref<ash::SceneObject> Vorna;
    ash::Ref<EnemyAI> Baby;
    ash::Ref<EnemyAI> Mom;
    ash::Ref<ash::SceneObject> EnemyThaelis;
    ash::Ref<ash::SceneObject> GameOver;
    ash::Ref<ash::SceneObject> UI;
    ash::Ref<ash::SceneObject> PlayerRagdoll;
    ash::Ref<ash::SceneObject> Player;
    ash::Ref<LookThaelis> Thaelis;
    ash::Ref<ash::Image> BloodScene;
    ash::LayerMask rayLayer = ash::Layers::defaultCastMask();
    float Distance = 3;
    ash::Ref<ash::render::Camera> Camera;
    ash::Ref<ash::SceneObject> OneKeyUsedText;
    std::vector<ash::Ref<ash::SceneObject>> MobileUI;

    // Player health: 100 at start, below 0 is death. Enemies lower it; only this clamps it.
    float Health = kMaxHealth;

    // The object whose collider the interaction ray hit this frame, or nullptr.
    ash::SceneObject* Obj() const { return Obj_.get(); }
    bool isHit() const { return isHit_; }
    FirstPersonController* FPS() const;
    // The touch build: the editor flag, or a touch device (the desktop's --touch mode).
    bool Mobile() const;
    void setMobile(bool on) { mobile = on; }
    int Difficulty() const { return Difficulty_; }

    // Bound to widgets of the scene.
    void MainMenu();
    void StopMenu();
    void Resume();
    void Interact();
    void GameOverEnd();

protected:
    void onCreate() override;
    void onFrame() override;

private:
    void Menu();  // the delayed call after death
    void applySettings();
    void pauseToggle();
    void focusPause();
    void regenerate();
    void bloodOverlay();
    void healthBounds();
    void die();
    void interactionRay();
    bool lookingAtApparition();
    // Logs once per field that a reference the scene should have set is missing.
    bool need(bool present, const char* field);

    bool mobile = false;  // editor-set
    ash::Ref<FirstPersonController> FPS_;
    int Difficulty_ = 2;
    ash::Ref<ash::SceneObject> Obj_;
    bool isHit_ = false;
    std::optional<ash::RaycastHit> hit;
    ash::Color whit{1, 1, 1, 0};
    std::shared_ptr<FirstRunQuality> firstRun_;  // while the first start's quality is picked
};

}  // namespace ashgrove
