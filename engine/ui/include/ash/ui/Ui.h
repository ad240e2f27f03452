#pragma once
// The widget module: canvases, rectangle transforms, images, text, buttons, toggles, sliders,
// dropdowns and the pointer routing of UiSystem. See docs/ui.md.
#include <ash/core/Runtime.h>
#include <ash/ui/Button.h>
#include <ash/ui/Canvas.h>
#include <ash/ui/Dropdown.h>
#include <ash/ui/Font.h>
#include <ash/ui/Image.h>
#include <ash/ui/PointerHandler.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/Slider.h>
#include <ash/ui/Text.h>
#include <ash/ui/Toggle.h>
#include <ash/ui/UiSystem.h>

namespace ash::ui {
// Registers the widget kinds and the Font loader. Safe to call more than once.
void install(Runtime& rt);
}  // namespace ash::ui
