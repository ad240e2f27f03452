/*
 * Registers the core and UI component types with the global registry and hooks the font loader
 * into the runtime's assets, so scenes can name these components and load fonts.
 */
#include <ash/core/Core.h>
#include <ash/render/Camera.h>
#include <ash/ui/Ui.h>
#include <ash/ui/Visual.h>
#include <ash/ui/Widget.h>

namespace ash::ui {

void install(Runtime& rt) {
    registerCoreComponents();
    Registry& r = Registry::global();
    r.add<RectLayout>();
    r.add<Canvas>();
    r.addAs<Visual, Component>("Visual");
    r.add<Image>();
    r.add<Text>();
    r.addAs<Widget, Component>("Widget");
    r.add<Button>();
    r.add<Toggle>();
    r.add<Slider>();
    r.add<Dropdown>();
    rt.assets().setLoader(Font::kAssetKind, &Font::load);
}

}  // namespace ash::ui
