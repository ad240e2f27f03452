#include <ash/core/Core.h>
#include <ash/render/Camera.h>
#include <ash/ui/Ui.h>
#include <ash/ui/Visual.h>
#include <ash/ui/Widget.h>

namespace ash::ui {

void install(Runtime& rt) {
    registerCoreComponents();
    Registry& r = Registry::global();
    r.add<RectLayout, Component>("RectLayout");
    r.add<Canvas, Component>("Canvas");
    r.add<Visual, Component>("Visual");
    r.add<Image, Visual>("Image");
    r.add<Text, Visual>("Text");
    r.add<Widget, Component>("Widget");
    r.add<Button, Widget>("Button");
    r.add<Toggle, Widget>("Toggle");
    r.add<Slider, Widget>("Slider");
    r.add<Dropdown, Widget>("Dropdown");
    rt.assets().setLoader(Font::kAssetKind, &Font::load);
}

}  // namespace ash::ui
