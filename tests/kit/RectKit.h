#pragma once
// A widget rectangle built in code, pinned by its bottom-left corner.
#include <ash/core/Core.h>
#include <ash/ui/Ui.h>

#include <string>

namespace testkit {

// `size` big at `pos` from the parent's bottom-left corner, with an Image unless told otherwise.
inline ash::SceneObject& pinnedRect(ash::Scene& scene, ash::SceneObject& parent, const std::string& name, ash::Vec2 pos,
                                    ash::Vec2 size, bool image = true) {
    auto& o = scene.create(name, &parent);
    auto& r = o.addComponent<ash::RectLayout>();
    r.anchorMin = r.anchorMax = ash::Vec2(0);
    r.pivot = ash::Vec2(0);
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    if (image) o.addComponent<ash::Image>();
    return o;
}

}  // namespace testkit
