#include "Scripts/DisplayOptions.h"

#include "Scripts/PlayerOptions.h"
#include "Scripts/PrefKeys.h"
#include "Scripts/UiScale.h"

#include <ash/i18n/Translation.h>
#include <ash/render/RenderScale.h>
#include <ash/ui/Dropdown.h>
#include <ash/ui/Slider.h>
#include <ash/ui/Toggle.h>

#include <algorithm>
#include <iterator>

namespace ashgrove {

void DisplayOptions::describe(ash::TypeBuilder<DisplayOptions>& t) {
    t.field("windowModeDropdown", &DisplayOptions::windowModeDropdown)
        .field("vsyncToggle", &DisplayOptions::vsyncToggle)
        .field("frameRateDropdown", &DisplayOptions::frameRateDropdown)
        .field("renderScaleDropdown", &DisplayOptions::renderScaleDropdown)
        .field("subtitleSizeDropdown", &DisplayOptions::subtitleSizeDropdown)
        .field("subtitleBackToggle", &DisplayOptions::subtitleBackToggle)
        .field("toggleHoldToggle", &DisplayOptions::toggleHoldToggle)
        .field("uiScaleSlider", &DisplayOptions::uiScaleSlider)
        .method("OnUiScaleChanged", &DisplayOptions::OnUiScaleChanged)
        .method("OnWindowModeChanged", &DisplayOptions::OnWindowModeChanged)
        .method("OnVsyncChanged", &DisplayOptions::OnVsyncChanged)
        .method("OnFrameRateChanged", &DisplayOptions::OnFrameRateChanged)
        .method("OnRenderScaleChanged", &DisplayOptions::OnRenderScaleChanged)
        .method("OnSubtitlesChanged", &DisplayOptions::OnSubtitlesChanged)
        .method("OnToggleHoldChanged", &DisplayOptions::OnToggleHoldChanged);
}

const std::vector<std::string>& DisplayOptions::windowModes() {
    using ash::i18n::mark;
    static const std::vector<std::string> names = {mark("Windowed"), mark("Full screen"), mark("Borderless")};
    return names;
}
const std::vector<int>& DisplayOptions::frameRates() {
    static const std::vector<int> v = {60, 30, 0};
    return v;
}
const std::vector<int>& DisplayOptions::renderScales() {
    static const std::vector<int> v = {0, 50, 60, 70, 80, 90, 100};
    return v;
}
std::vector<std::string> DisplayOptions::frameRateNames() {
    using ash::i18n::mark;
    return {mark("60 a second"), mark("30 a second"), mark("Uncapped")};
}
std::vector<std::string> DisplayOptions::renderScaleNames() {
    std::vector<std::string> out = {ash::i18n::mark("Automatic")};
    for (int s : renderScales())
        if (s) out.push_back(std::to_string(s) + " %");
    return out;
}
const std::vector<std::string>& DisplayOptions::subtitleSizes() {
    using ash::i18n::mark;
    static const std::vector<std::string> names = {mark("Small"), mark("Medium"), mark("Large")};
    return names;
}

namespace {
// The index of a stored value among the choices; a value not among them shows the default's.
int indexOf(const std::vector<int>& values, int v, int fallback) {
    auto it = std::find(values.begin(), values.end(), v);
    if (it == values.end()) it = std::find(values.begin(), values.end(), fallback);
    return it == values.end() ? 0 : int(std::distance(values.begin(), it));
}
int chosen(const std::vector<int>& values, const ash::Dropdown& d) {
    return values[std::size_t(std::clamp(d.value(), 0, int(values.size()) - 1))];
}
}  // namespace

void DisplayOptions::onEnabled() { load(); }

void DisplayOptions::load() {
    const ash::Prefs& p = prefs();
    loading_ = true;
    if (auto* d = windowModeDropdown.get()) {
        d->options = windowModes();
        d->setValueWithoutNotify(std::clamp(PrefKeys::WindowMode.read(p), 0, 2));
    }
    if (auto* t = vsyncToggle.get()) t->setIsOnWithoutNotify(PrefKeys::VSync.on(p));
    if (auto* d = frameRateDropdown.get()) {
        d->options = frameRateNames();
        d->setValueWithoutNotify(indexOf(frameRates(), PrefKeys::FrameRate.read(p), PrefKeys::FrameRate.fallback));
    }
    if (auto* d = renderScaleDropdown.get()) {
        d->options = renderScaleNames();
        d->setValueWithoutNotify(indexOf(renderScales(), PrefKeys::RenderScale.read(p), PrefKeys::RenderScale.fallback));
    }
    if (auto* d = subtitleSizeDropdown.get()) {
        d->options = subtitleSizes();
        d->setValueWithoutNotify(std::clamp(PrefKeys::SubtitleSize.read(p), 0, 2));
    }
    if (auto* t = subtitleBackToggle.get()) t->setIsOnWithoutNotify(PrefKeys::SubtitleBack.on(p));
    if (auto* t = toggleHoldToggle.get()) t->setIsOnWithoutNotify(PrefKeys::ToggleHold.on(p));
    if (auto* s = uiScaleSlider.get()) s->setValueWithoutNotify(UiScale::held(PrefKeys::UiScale.read(p)));
    loading_ = false;
}

void DisplayOptions::stored() {
    PlayerOptions::apply(runtime());
    prefs().save();
}

void DisplayOptions::OnWindowModeChanged() {
    if (loading_ || !windowModeDropdown) return;
    PrefKeys::WindowMode.write(prefs(), std::clamp(windowModeDropdown->value(), 0, 2));
    stored();
}

void DisplayOptions::OnVsyncChanged() {
    if (loading_ || !vsyncToggle) return;
    PrefKeys::VSync.write(prefs(), vsyncToggle->isOn() ? 1 : 0);
    stored();
}

void DisplayOptions::OnFrameRateChanged() {
    if (loading_ || !frameRateDropdown) return;
    const int fps = chosen(frameRates(), *frameRateDropdown);
    PrefKeys::FrameRate.write(prefs(), fps);
    ash::render::RenderScale::setFrameRate(fps);
    stored();
}

void DisplayOptions::OnRenderScaleChanged() {
    if (loading_ || !renderScaleDropdown) return;
    const int scale = chosen(renderScales(), *renderScaleDropdown);
    PrefKeys::RenderScale.write(prefs(), scale);
    ash::render::RenderScale::setSetting(scale);
    stored();
}

void DisplayOptions::OnSubtitlesChanged() {
    if (loading_) return;
    if (auto* d = subtitleSizeDropdown.get()) PrefKeys::SubtitleSize.write(prefs(), std::clamp(d->value(), 0, 2));
    if (auto* t = subtitleBackToggle.get()) PrefKeys::SubtitleBack.write(prefs(), t->isOn() ? 1 : 0);
    stored();
}

void DisplayOptions::OnUiScaleChanged() {
    if (loading_ || !uiScaleSlider) return;
    PrefKeys::UiScale.write(prefs(), UiScale::held(uiScaleSlider->value()));
    stored();
}

void DisplayOptions::OnToggleHoldChanged() {
    if (loading_ || !toggleHoldToggle) return;
    PrefKeys::ToggleHold.write(prefs(), toggleHoldToggle->isOn() ? 1 : 0);
    stored();
}

}  // namespace ashgrove
