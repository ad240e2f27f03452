#include "Scripts/EndScene.h"

namespace ashgrove {

void EndScene::describe(ash::TypeBuilder<EndScene>& t) {
    t.field("InvokeMenu", &EndScene::InvokeMenu).method("Menu", &EndScene::Menu);
}

void EndScene::onStart() { callLater("Menu", InvokeMenu); }

void EndScene::Menu() { runtime().requestSceneLoad("Menu"); }

}  // namespace ashgrove
