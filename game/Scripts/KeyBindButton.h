#pragma once
// One row of the controls page: shows an action and its key; clicked, it waits for the next
// key and binds it (Escape gives up). Keys the menus need cannot be bound.
#include <ash/core/Core.h>

#include <string>

namespace ash {
class Text;
}

namespace ashgrove {

class MenuController;

class KeyBindButton : public ash::Behaviour {
    ASH_COMPONENT(KeyBindButton, ash::Behaviour)
public:
    std::string action;  // a name of kKeyActions ("Interact")
    ash::Ref<ash::Text> label;
    ash::Ref<MenuController> menu;

    void Listen();
    void refresh();
    bool listening() const { return listening_; }
    // Listening now, or gave up on this frame's Escape (which then means nothing else).
    bool holdsEscape() const;

protected:
    void onStart() override { refresh(); }
    void onFrame() override;
    void onDisabled() override;

private:
    void stopListening();
    bool listening_ = false;
    int armedFrame_ = -1;  // keys of the click's own frame do not count
    int escapedFrame_ = -1;
};

}  // namespace ashgrove
