#pragma once
// The menu's display and comfort settings: window mode, vsync, frame-rate cap, render scale,
// subtitle size and background, hold-or-toggle for held actions, the interface's size. Each has its own key and a
// default that leaves the game as it was; the window follows "WindowMode" and "VSync" while
// the game runs (the windowed app reads them), the renderer the frame rate and the render
// scale at once. Shown whenever enabled, stored and written the moment a widget changes.
#include <ash/core/Core.h>

#include <string>
#include <vector>

namespace ash {
class Dropdown;
class Slider;
class Toggle;
}  // namespace ash

namespace ashgrove {

class DisplayOptions : public ash::Behaviour {
    ASH_COMPONENT(DisplayOptions, ash::Behaviour)
public:
    ash::Ref<ash::Dropdown> windowModeDropdown;
    ash::Ref<ash::Toggle> vsyncToggle;
    ash::Ref<ash::Dropdown> frameRateDropdown;
    ash::Ref<ash::Dropdown> renderScaleDropdown;
    ash::Ref<ash::Dropdown> subtitleSizeDropdown;
    ash::Ref<ash::Toggle> subtitleBackToggle;
    ash::Ref<ash::Toggle> toggleHoldToggle;
    ash::Ref<ash::Slider> uiScaleSlider;

    // The choices of the dropdowns, in their order.
    static const std::vector<std::string>& windowModes();
    static const std::vector<int>& frameRates();    // 60, 30, 0 (uncapped)
    static const std::vector<int>& renderScales();  // 0 (automatic), 50 .. 100
    static std::vector<std::string> frameRateNames();
    static std::vector<std::string> renderScaleNames();
    static const std::vector<std::string>& subtitleSizes();

    void OnWindowModeChanged();
    void OnVsyncChanged();
    void OnFrameRateChanged();
    void OnRenderScaleChanged();
    void OnSubtitlesChanged();
    void OnToggleHoldChanged();
    void OnUiScaleChanged();

    void load();

protected:
    void onEnabled() override;

private:
    void stored();
    bool loading_ = false;
};

}  // namespace ashgrove
