#pragma once
// The player's options as a group of widgets, shared by the main menu and the pause screen:
// volumes, brightness, field of view, look speed, invert, head bob, subtitles, camera shake.
// It shows the stored values whenever it is enabled (the pause screen opening, the menu
// starting), stores a value the moment its widget changes, applies the program-wide ones and
// writes the store. Any widget may be left out of a scene; values are held to their ranges.
#include <ash/core/Core.h>

namespace ash {
class Slider;
class Toggle;
}  // namespace ash

namespace ashgrove {

class OptionsPanel : public ash::Behaviour {
    ASH_COMPONENT(OptionsPanel, ash::Behaviour)
public:
    ash::Ref<ash::Slider> masterVolumeSlider;
    ash::Ref<ash::Slider> musicVolumeSlider;
    ash::Ref<ash::Slider> effectsVolumeSlider;
    ash::Ref<ash::Slider> brightnessSlider;
    ash::Ref<ash::Slider> fovSlider;
    ash::Ref<ash::Slider> sensitivitySlider;
    ash::Ref<ash::Slider> cameraShakeSlider;
    ash::Ref<ash::Toggle> invertToggle;
    ash::Ref<ash::Toggle> headBobToggle;
    ash::Ref<ash::Toggle> subtitlesToggle;

    // Widget handlers (bound in the scenes).
    void OnVolumeChanged();
    void OnBrightnessChanged();
    void OnFovChanged();
    void OnSensitivityChanged();
    void OnCameraShakeChanged();
    void OnInvertChanged();
    void OnHeadBobChanged();
    void OnSubtitlesChanged();

    // Puts the stored values into the widgets without storing anything.
    void load();
    bool loading() const { return loading_; }

protected:
    void onEnabled() override;

private:
    void stored();
    void storeToggle(const ash::Ref<ash::Toggle>& t, std::string_view key);
    bool loading_ = false;
};

}  // namespace ashgrove
