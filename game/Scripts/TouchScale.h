#pragma once
// A group of widgets that a finger must be able to hit: in touch mode it is scaled up until a
// row of `rowHeight` canvas units is at least 48 dp tall on this screen (never down), and placed
// at its touch anchor. Desktop layouts stay as the scene has them. Re-applied when the screen
// changes size (a phone turned, a window resized).
#include <ash/core/Core.h>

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

    // The scale that makes rowHeight a finger's size now (1 when it is already).
    float fingerScale() const;

protected:
    void onStart() override;
    void onFrame() override;

private:
    void apply();
    unsigned screenVersion_ = 0;
};

}  // namespace ashgrove
