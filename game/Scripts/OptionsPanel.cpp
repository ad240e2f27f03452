#include "Scripts/OptionsPanel.h"

#include "Scripts/FirstPersonController.h"
#include "Scripts/GameController.h"
#include "Scripts/PlayerOptions.h"
#include "Scripts/PrefKeys.h"

#include <ash/render/Camera.h>
#include <ash/ui/Slider.h>
#include <ash/ui/Toggle.h>

#include <algorithm>
#include <cmath>

namespace ashgrove {

void OptionsPanel::describe(ash::TypeBuilder<OptionsPanel>& t) {
    t.field("masterVolumeSlider", &OptionsPanel::masterVolumeSlider)
        .field("musicVolumeSlider", &OptionsPanel::musicVolumeSlider)
        .field("effectsVolumeSlider", &OptionsPanel::effectsVolumeSlider)
        .field("brightnessSlider", &OptionsPanel::brightnessSlider)
        .field("fovSlider", &OptionsPanel::fovSlider)
        .field("sensitivitySlider", &OptionsPanel::sensitivitySlider)
        .field("cameraShakeSlider", &OptionsPanel::cameraShakeSlider)
        .field("invertToggle", &OptionsPanel::invertToggle)
        .field("headBobToggle", &OptionsPanel::headBobToggle)
        .field("subtitlesToggle", &OptionsPanel::subtitlesToggle)
        .method("OnVolumeChanged", &OptionsPanel::OnVolumeChanged)
        .method("OnBrightnessChanged", &OptionsPanel::OnBrightnessChanged)
        .method("OnFovChanged", &OptionsPanel::OnFovChanged)
        .method("OnSensitivityChanged", &OptionsPanel::OnSensitivityChanged)
        .method("OnCameraShakeChanged", &OptionsPanel::OnCameraShakeChanged)
        .method("OnInvertChanged", &OptionsPanel::OnInvertChanged)
        .method("OnHeadBobChanged", &OptionsPanel::OnHeadBobChanged)
        .method("OnSubtitlesChanged", &OptionsPanel::OnSubtitlesChanged);
}

namespace {
void loadToggle(const ash::Ref<ash::Toggle>& t, bool on) {
    if (t) t->setIsOnWithoutNotify(on);
}
void loadSlider(const ash::Ref<ash::Slider>& s, float v) {
    if (s) s->setValueWithoutNotify(v);
}
// A stored value that is not a number (a hand-edited file) shows and applies as the default.
float held(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }
}  // namespace

void OptionsPanel::onEnabled() { load(); }

void OptionsPanel::load() {
    const ash::Prefs& p = prefs();
    loading_ = true;
    loadSlider(masterVolumeSlider, PrefKeys::MasterVolume.read(p));
    loadSlider(musicVolumeSlider, PrefKeys::MusicVolume.read(p));
    loadSlider(effectsVolumeSlider, PrefKeys::EffectsVolume.read(p));
    loadSlider(brightnessSlider, PrefKeys::Brightness.read(p));
    float fov = PrefKeys::FieldOfView.fallback;
    PlayerOptions::fieldOfView(p, fov);
    loadSlider(fovSlider, fov);
    loadSlider(sensitivitySlider, PrefKeys::Sen.read(p));
    loadSlider(cameraShakeSlider, held(PrefKeys::CameraShake.read(p), 0, 1, PrefKeys::CameraShake.fallback));
    loadToggle(invertToggle, PrefKeys::InvertY.on(p));
    loadToggle(headBobToggle, PrefKeys::HeadBob.on(p));
    loadToggle(subtitlesToggle, PrefKeys::Subtitles.on(p));
    loading_ = false;
}

void OptionsPanel::stored() {
    PlayerOptions::apply(runtime());
    prefs().save();
}

void OptionsPanel::storeToggle(const ash::Ref<ash::Toggle>& t, std::string_view key) {
    if (loading_ || !t) return;
    prefs().setInt(key, t->isOn() ? 1 : 0);
    stored();
}

void OptionsPanel::OnVolumeChanged() {
    if (loading_) return;
    ash::Prefs& p = prefs();
    if (auto* s = masterVolumeSlider.get()) PrefKeys::MasterVolume.write(p, std::clamp(s->value(), 0.0f, 1.0f));
    if (auto* s = musicVolumeSlider.get()) PrefKeys::MusicVolume.write(p, std::clamp(s->value(), 0.0f, 1.0f));
    if (auto* s = effectsVolumeSlider.get()) PrefKeys::EffectsVolume.write(p, std::clamp(s->value(), 0.0f, 1.0f));
    stored();
}

void OptionsPanel::OnBrightnessChanged() {
    if (loading_ || !brightnessSlider) return;
    PrefKeys::Brightness.write(prefs(), std::clamp(brightnessSlider->value(), 0.5f, 2.0f));
    stored();
}

void OptionsPanel::OnFovChanged() {
    if (loading_ || !fovSlider) return;
    const float fov = std::clamp(fovSlider->value(), PlayerOptions::kMinFov, PlayerOptions::kMaxFov);
    PrefKeys::FieldOfView.write(prefs(), fov);
    // In the house (the pause screen) the player's camera follows at once.
    if (auto* gc = GameController::Instance.get())
        if (auto* fps = gc->FPS())
            if (auto* cam = fps->playerCamera.get()) cam->fieldOfView = fov;
    stored();
}

void OptionsPanel::OnSensitivityChanged() {
    if (loading_ || !sensitivitySlider) return;
    PrefKeys::Sen.write(prefs(), sensitivitySlider->value());
    stored();
}

void OptionsPanel::OnCameraShakeChanged() {
    if (loading_ || !cameraShakeSlider) return;
    PrefKeys::CameraShake.write(prefs(), std::clamp(cameraShakeSlider->value(), 0.0f, 1.0f));
    stored();
}

void OptionsPanel::OnInvertChanged() { storeToggle(invertToggle, PrefKeys::InvertY.key); }
void OptionsPanel::OnHeadBobChanged() { storeToggle(headBobToggle, PrefKeys::HeadBob.key); }
void OptionsPanel::OnSubtitlesChanged() { storeToggle(subtitlesToggle, PrefKeys::Subtitles.key); }

}  // namespace ashgrove
