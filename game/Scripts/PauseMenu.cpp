#include "Scripts/PauseMenu.h"

#include "Scripts/MenuController.h"

#include <ash/ui/Text.h>
#include <ash/ui/UiSystem.h>
#include <ash/ui/Widget.h>

namespace ashgrove {

void PauseMenu::describe(ash::TypeBuilder<PauseMenu>& t) {
    t.field("options", &PauseMenu::options)
        .field("controls", &PauseMenu::controls)
        .field("controlsText", &PauseMenu::controlsText)
        .method("ShowControls", &PauseMenu::ShowControls)
        .method("ShowOptions", &PauseMenu::ShowOptions)
        .method("Quit", &PauseMenu::Quit);
}

// Every pause opens on the options, whatever the last one was left on.
void PauseMenu::onEnabled() {
    if (options) options->setActive(true);
    if (controls) controls->setActive(false);
}

void PauseMenu::focusFirst(ash::SceneObject* group) {
    if (auto* w = group ? group->getComponentInChildren<ash::Widget>() : nullptr)
        scene().service<ash::UiSystem>().setFocus(w);
}

void PauseMenu::ShowControls() {
    if (auto* t = controlsText.get()) {
        t->text = MenuController::controlsHelp(runtime());
        t->translate = false;  // put together from translated parts
    }
    if (options) options->setActive(false);
    if (controls) controls->setActive(true);
    focusFirst(controls.get());
}

void PauseMenu::ShowOptions() {
    if (controls) controls->setActive(false);
    if (options) options->setActive(true);
    focusFirst(options.get());
}

void PauseMenu::Quit() {
    prefs().save();
    runtime().requestQuit();
}

}  // namespace ashgrove
