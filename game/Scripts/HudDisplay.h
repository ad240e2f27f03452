#pragma once
// The in-game HUD's own bookkeeping on top of the interaction controller's plain counts: the
// totals beside the key and book numbers, the gun's gauge only while the gun is in hand, the
// exit's refusal naming the books still missing, and the messages stacked in one column (each
// keeps the slot it got when it showed, so none lies over another) and hidden while the pause
// screen is up.
#include <ash/core/Core.h>
#include <ash/i18n/Translation.h>

#include <string>
#include <vector>

namespace ash {
class Text;
}

namespace ashgrove {

class HudDisplay : public ash::Behaviour {
    ASH_COMPONENT(HudDisplay, ash::Behaviour)
public:
    ash::Ref<ash::Text> KeyTotal;    // "/ 3": the keys the house holds
    ash::Ref<ash::Text> BookTotal;   // "/ 8": the books the exit wants
    ash::Ref<ash::SceneObject> EnergyGauge;
    std::vector<ash::Ref<ash::SceneObject>> GunControls;  // shown with the gauge (the touch fire button)
    ash::Ref<ash::SceneObject> Pause;  // the pause screen: messages hide while it shows

    std::vector<ash::Ref<ash::SceneObject>> Messages;
    float messageTop = -15;    // anchored y of the first slot (the house hangs the column from the top edge)
    float messageStep = 29;    // from one slot to the next, downwards
    float messageWidth = 820;  // at most; narrower screens keep cornerClear free on each side
    float cornerClear = 230;

    // The exit's refusal, written into BookF while it shows. `missingMany` holds "{count}",
    // filled from `countWords` (index 0: two books missing) or with digits past its end.
    ash::Ref<ash::Text> BookF;
    // Each is English, looked up in the player's language when the refusal is put together.
    std::string missingOne = ash::i18n::mark("The door will not open. One book is still missing from the house.");
    std::string missingMany = ash::i18n::mark("The door will not open. {count} books are still missing from the house.");
    std::vector<std::string> countWords{ash::i18n::mark("Two"),  ash::i18n::mark("Three"), ash::i18n::mark("Four"),
                                        ash::i18n::mark("Five"), ash::i18n::mark("Six"),   ash::i18n::mark("Seven"),
                                        ash::i18n::mark("Eight")};
    std::string tooMany = ash::i18n::mark("The door will not open.");

    int keysInHouse() const { return keysInHouse_; }
    // The refusal for this many books in hand, in the player's language.
    std::string refusal(int books) const;
    // The slot a shown message holds, or -1.
    int slotOf(const ash::SceneObject& message) const;

protected:
    void onStart() override;
    void onAfterFrame() override;

private:
    void countKeys();
    void stackMessages(bool paused);

    struct Shown {
        ash::Ref<ash::SceneObject> message;
        int slot = 0;
    };
    std::vector<Shown> shown_;
    std::vector<ash::Vec3> restScale_;  // each message's own scale, put back after a pause
    int keysInHouse_ = -1;  // counted at the first frame, once the placement has hidden the spare keys
};

}  // namespace ashgrove
