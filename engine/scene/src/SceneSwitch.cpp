/*
 * Checks sceneName before passing it to the runtime as a load request; an invalid name logs an
 * error with the component's label and requests nothing.
 */
#include <ash/core/Runtime.h>
#include <ash/log/Log.h>
#include <ash/scene/SceneFile.h>
#include <ash/scene/SceneSwitch.h>

namespace ash {

void SceneSwitch::describe(TypeBuilder<SceneSwitch>& t) { t.field("sceneName", &SceneSwitch::sceneName).method("Load", &SceneSwitch::Load); }

void SceneSwitch::Load() {
    if (!scene::isValidSceneName(sceneName)) {
        log::error(label() + ": \"" + sceneName + "\" is not a scene name");
        return;
    }
    runtime().requestSceneLoad(sceneName);
}

}  // namespace ash
