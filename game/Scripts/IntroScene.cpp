#include "Scripts/IntroScene.h"

#include <ash/input/Input.h>

namespace ashgrove {

void IntroScene::describe(ash::TypeBuilder<IntroScene>& t) {
    t.field("BlackScene", &IntroScene::BlackScene)
        .field("Text", &IntroScene::Text)
        .state("loading", &IntroScene::loading_)
        .method("ClickEsc", &IntroScene::ClickEsc);
}

void IntroScene::onStart() { startRoutine(Sequence()); }

ash::Routine IntroScene::Sequence() {
    co_await ash::waitSeconds(kFirstWait);
    if (BlackScene)
        BlackScene->setActive(true);
    else
        reportMissing("BlackScene", "is not set; the screen does not go black");
    co_await ash::waitSeconds(kBlackWait);
    if (Text)
        Text->setActive(true);
    else
        reportMissing("Text", "is not set; the text is not shown");
    co_await ash::waitSeconds(kTextWait);
    ClickEsc();
}

void IntroScene::onFrame() {
    const ash::Input& in = input();
    bool skip = in.keyDown(ash::Key::Escape);
    // On a touch screen there is no Escape key: any tap skips.
    if (runtime().platform().touch)
        for (const auto& e : in.pointerEvents()) skip = skip || e.type == ash::PointerEvent::Type::Press;
    if (skip) ClickEsc();
}

void IntroScene::ClickEsc() {
    if (loading_) return;
    loading_ = true;
    stopAllRoutines();
    runtime().requestSceneLoad("Scene");
}

}  // namespace ashgrove
