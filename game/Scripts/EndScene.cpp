#include "Scripts/EndScene.h"

#include <ash/input/Input.h>

namespace ashgrove {

void EndScene::describe(ash::TypeBuilder<EndScene>& t) {
    t.field("InvokeMenu", &EndScene::InvokeMenu)
        .field("SkipAfter", &EndScene::SkipAfter)
        .state("leaving", &EndScene::leaving_)
        .method("Menu", &EndScene::Menu)
        .method("Skip", &EndScene::Skip);
}

void EndScene::onStart() { callLater("Menu", InvokeMenu); }

void EndScene::onFrame() {
    if (leaving_) return;
    shown_ += time().delta();
    if (shown_ < SkipAfter) return;
    const ash::Input& in = input();
    bool skip = in.keyDown(ash::Key::Escape) || in.keyDown(ash::Key::Return) || in.keyDown(ash::Key::Space) ||
                in.mouseDown(ash::MouseButton::Left);
    // Fingers (and the free mouse) arrive as pointer presses.
    for (const auto& e : in.pointerEvents()) skip = skip || e.type == ash::PointerEvent::Type::Press;
    if (skip) Skip();
}

void EndScene::Skip() {
    if (leaving_) return;
    cancelCall("Menu");
    Menu();
}

void EndScene::Menu() {
    if (leaving_) return;
    leaving_ = true;
    runtime().requestSceneLoad("Menu");
}

}  // namespace ashgrove
