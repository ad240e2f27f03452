#pragma once
// A group of widgets that a finger must be able to hit: in touch mode it is scaled up until a
// row of `rowHeight` canvas units is at least 48 dp tall on this screen (never down), and placed
// at its touch anchor. Desktop layouts stay as the scene has them. Re-applied when the screen
// changes size or the safe area changes (a phone turned, a window resized, the bars shown).
// A group beside others on a narrow phone may be given a share of the safe area's width: grown to
// a finger's size it is then made narrower (never wider than the scene has it), so that children
// stretched across it follow and nothing runs into the group beside it.
#include <ash/core/Core.h>
#include <ash/ui/UiRect.h>

#include <optional>

namespace ashgrove {

class TouchScale : public ash::Behaviour {
    ASH_COMPONENT(TouchScale, ash::Behaviour)
public:
    float rowHeight = 32;  // canvas units of the group's smallest control
    // Where the group goes in touch mode, as a RectLayout's fields; the position is in the
    // group's own units, so it grows with the group (groups of one scale stay apart).
    ash::Vec2 anchor{0.5f, 0.5f};
    ash::Vec2 pivot{0.5f, 0.5f};
    ash::Vec2 position{0, 0};
    float maxWidthShare = 0;  // of the safe area's width; 0: the group keeps its own width


    // The scale that makes rowHeight a finger's size now (1 when it is already).
    float fingerScale() const;
    // Screen pixels per unit of the group's parent (the canvas's scale and every group's above).
    float parentUnit() const;

protected:
    void onStart() override;
    void onFrame() override;

private:
    void apply();
    unsigned screenVersion_ = 0;
    ash::UiRect safeArea_;
    float pixelsPerDp_ = 0;
    std::optional<float> sceneWidth_;  // the group's width as the scene has it
};

}  // namespace ashgrove
