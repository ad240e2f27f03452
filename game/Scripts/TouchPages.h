#pragma once
// Groups of settings that a desktop screen shows side by side and a phone one at a time: in
// touch mode only the current page shows, a bar with its name and arrows turns the pages, and
// what only makes sense with a keyboard and a big screen (column headers, the title, the key
// bindings button) is hidden. On the desktop the bar is hidden and every page shows.
#include <ash/core/Core.h>

#include <string>
#include <vector>

namespace ash {
class Text;
}

namespace ashgrove {

class TouchPages : public ash::Behaviour {
    ASH_COMPONENT(TouchPages, ash::Behaviour)
public:
    std::vector<ash::Ref<ash::SceneObject>> pages;
    std::vector<std::string> names;  // one per page, shown in the bar
    ash::Ref<ash::SceneObject> bar;
    ash::Ref<ash::Text> title;
    std::vector<ash::Ref<ash::SceneObject>> desktopOnly;

    void Next();
    void Previous();
    int current() const { return current_; }
    bool paged() const;  // touch mode: one page at a time

protected:
    void onStart() override;

private:
    void show();
    int current_ = 0;
};

}  // namespace ashgrove
