#pragma once
// A label with another wording in the touch build ("tap" instead of "press E").
#include <ash/core/Core.h>

#include <string>

namespace ash {
class Text;
}

namespace ashgrove {

class PCTexts : public ash::Behaviour {
    ASH_COMPONENT(PCTexts, ash::Behaviour)
public:
    ash::Ref<ash::Text> text;
    std::string textMobile;

    // Puts the touch wording into the label.
    void Mobile();

protected:
    void onStart() override;
};

}  // namespace ashgrove
