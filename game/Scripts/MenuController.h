#pragma once
// The main menu ("Menu"): shows every stored setting in a widget, stores a setting and writes
// the store the moment its widget changes, applies what the menu scene itself shows (quality,
// fog, image effects), and starts a game by loading the intro. Beyond the game's own settings
// it holds the player's options (volumes, brightness, look, head motion, subtitles, key
// bindings) and the "How to play" page.
#include "Scripts/PrefKeys.h"

#include <ash/core/Core.h>

#include <string>
#include <vector>

namespace ash {
class Button;
class Dropdown;
class Slider;
class Text;
class Toggle;
class Widget;
namespace render {
class PostEffects;
}
}  // namespace ash

namespace ashgrove {

class KeyBindButton;
class OptionsPanel;

class MenuController : public ash::Behaviour {
    ASH_COMPONENT(MenuController, ash::Behaviour)
public:
    static constexpr float kDarkerFogStart = 4, kDarkerFogEnd = 10;
    static constexpr float kFogStart = 7.14f, kFogEnd = 60;
    static constexpr int kMinDiff = 1, kMaxDiff = 4;

    // Editor-set: the game's settings.
    ash::Ref<ash::render::PostEffects> postProcess;
    ash::Ref<ash::Toggle> imageEffectsToggle;
    ash::Ref<ash::Toggle> enchancementsToggle;
    ash::Ref<ash::Toggle> extraLocksToggle;
    ash::Ref<ash::Toggle> nightmareToggle;
    ash::Ref<ash::Toggle> itemToggle;
    ash::Ref<ash::Toggle> vornaToggle;
    ash::Ref<ash::Toggle> babyToggle;
    ash::Ref<ash::Toggle> momToggle;
    ash::Ref<ash::Toggle> thaelisToggle;
    ash::Ref<ash::Toggle> darkerToggle;
    ash::Ref<ash::Text> diffText;
    ash::Ref<ash::Slider> diffSlider;  // carries the click's audio source on its own object
    ash::Ref<ash::Dropdown> QualityDropdown;

    // Editor-set: what the difficulty changes, under its slider.
    ash::Ref<ash::Text> diffInfo;
    // Editor-set: the player's options (the same panel as on the pause screen).
    ash::Ref<OptionsPanel> options;
    ash::Ref<ash::Dropdown> languageDropdown;  // "System language (...)", then each language
    std::vector<ash::Ref<KeyBindButton>> keyButtons;
    ash::Ref<ash::Dropdown> fireDropdown;  // the mouse button that fires ("Mouse.Fire")
    ash::Ref<ash::SceneObject> padPage;
    std::vector<ash::Ref<ash::Dropdown>> padDropdowns;  // one per pad action, in kPadActions' order
    ash::Ref<ash::Widget> firstFocus;  // focused when the menu opens, so Return starts at once
    // Pages: only one shows at a time.
    ash::Ref<ash::SceneObject> mainPage;
    ash::Ref<ash::SceneObject> controlsPage;
    ash::Ref<ash::SceneObject> howToPage;
    ash::Ref<ash::SceneObject> displayPage;
    // The brightness screen, shown instead of the main page until it has been seen once
    // ("BrightSet"; stores kept in a file only); its Done button is focused.
    ash::Ref<ash::SceneObject> calibratePage;
    ash::Ref<ash::Widget> calibrateFocus;
    ash::Ref<ash::Text> howToText;

    // Widget handlers.
    void OnIEToggleChanged();
    void OnGEToggleChanged();
    void OnVornaToggleChanged();
    void OnExtlToggleChanged();
    void OnNMToggleChanged();
    void OnEnemyToggleChanged();
    void OnDarkerChanged();
    void OnQualityChanged();
    void OnDiffChanged();
    void Contunie();
    void QuitButton();

    void OnLanguageChanged();
    void OnFireButtonChanged();
    void OnPadChanged();
    void ShowPad();
    void ResetBindings();
    // A key button stored a binding (another action may have swapped keys with it).
    void BindingsChanged();
    void ShowMain();
    void ShowControls();
    void ShowHowTo();
    void ShowDisplay();
    void ShowCalibration();
    void CalibrationDone();

    bool loading() const { return loading_; }
    // The "How to play" text for the current input mode and key bindings.
    std::string howToPlay() const;
    // The controls part of it: touch, or keyboard with the stored bindings and the pad.
    static std::string controlsHelp(ash::Runtime& rt);
    // What a difficulty changes, one line (empty outside 1..4).
    static std::string difficultyInfo(int value);

protected:
    void onStart() override;
    void onFrame() override;

private:
    void loadWidgets();
    void loadOptions();
    void loadPad();
    void storeToggle(const ash::Ref<ash::Toggle>& t, const char* field, const IntPref& key);
    void setNightmareFog();
    void setFogDistances();
    void showDifficulty(int value);
    void showPage(ash::SceneObject* page);
    void focusFirst(ash::SceneObject* page);
    void save();
    void optionsChanged();
    // The texts code puts together: the key buttons, How to play, the language rows.
    void composeTexts();

    bool loading_ = false;
};

}  // namespace ashgrove
