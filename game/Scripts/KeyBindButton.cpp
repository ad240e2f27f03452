#include "Scripts/KeyBindButton.h"

#include "Scripts/KeyBindings.h"
#include "Scripts/MenuController.h"
#include "Scripts/PlayerOptions.h"

#include <ash/time/Time.h>
#include <ash/ui/Text.h>

#include <ash/i18n/Translation.h>
#include <fmt/format.h>

namespace ashgrove {

void KeyBindButton::describe(ash::TypeBuilder<KeyBindButton>& t) {
    t.field("action", &KeyBindButton::action)
        .field("label", &KeyBindButton::label)
        .field("menu", &KeyBindButton::menu)
        .state("listening", &KeyBindButton::listening_)
        .method("Listen", &KeyBindButton::Listen);
}

void KeyBindButton::refresh() {
    const KeyAction* a = KeyBindings::find(action);
    if (!a) {
        reportMissing("action", fmt::format("'{}' names no action; the button does nothing", action));
        return;
    }
    if (!label) {
        reportMissing("label", "is not set; the key is not shown");
        return;
    }
    // The name the player's keyboard prints on the key (its layout's), not the game's own.
    const std::string name = ash::i18n::tr(a->label);
    const std::string key = KeyBindings::caption(input(), KeyBindings::boundKey(prefs(), *a));
    label->text = listening_ ? ash::i18n::trf("{}:  press a key (Escape: keep {})", name, key)
                             : fmt::format("{}:  {}", name, key);
    label->translate = false;
}

bool KeyBindButton::holdsEscape() const {
    return listening_ || escapedFrame_ == int(time().frameCount());
}

void KeyBindButton::Listen() {
    if (!KeyBindings::find(action)) return refresh();
    listening_ = true;
    armedFrame_ = int(time().frameCount());
    // The key the player presses is wanted as it is, not as the current bindings read it.
    input().setKeyMap({});
    refresh();
}

void KeyBindButton::stopListening() {
    listening_ = false;
    PlayerOptions::apply(runtime());
    refresh();
}

void KeyBindButton::onDisabled() {
    if (listening_) stopListening();
}

void KeyBindButton::onFrame() {
    if (!listening_ || int(time().frameCount()) == armedFrame_) return;
    const ash::Input& in = input();
    if (in.keyDown(ash::Key::Escape)) {
        escapedFrame_ = int(time().frameCount());
        return stopListening();
    }
    const KeyAction* a = KeyBindings::find(action);
    for (int k = int(ash::Key::Unknown) + 1; k < int(ash::Key::Count); ++k) {
        if (!in.keyDown(ash::Key(k)) || !KeyBindings::bindable(ash::Key(k))) continue;
        KeyBindings::bind(prefs(), *a, ash::Key(k));
        prefs().save();
        stopListening();
        if (auto* m = menu.get()) m->BindingsChanged();
        return;
    }
}

}  // namespace ashgrove
