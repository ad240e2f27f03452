#pragma once
// The map in the player's hand: one panel per floor, drawn by the house generator from the
// house's own layout (rooms, doors, stairs), and a "you are here" marker that follows the
// player. Each panel's MapFloor says which part of the world it shows and at what height its
// floor lies; the map puts the marker on the panel of the floor the player stands nearest to,
// at the player's place, with an arrow for the way they face.
#include <ash/core/Core.h>

#include <string>
#include <vector>

namespace ash {
class Image;
class Text;
}

namespace ashgrove {

class OpenCloseDoors;

class MapFloor : public ash::Behaviour {
    ASH_COMPONENT(MapFloor, ash::Behaviour)
public:
    ash::Vec2 worldMin{0};   // (x, z) of the panel's bottom-left corner
    ash::Vec2 worldMax{1};   // (x, z) of its top-right corner
    float floorHeight = 0;   // world y of the floor
    ash::Ref<ash::SceneObject> Marker;  // under the panel, placed by its anchors; a Text below it shows the arrow
    ash::Ref<ash::Text> Title;

    // Where a world point (x, z) falls on the panel, as fractions of it (0..1 inside).
    ash::Vec2 toPanel(ash::Vec2 xz) const;
};

class HouseMap : public ash::Behaviour {
    ASH_COMPONENT(HouseMap, ash::Behaviour)
public:
    ash::Ref<ash::Transform> Player;
    std::vector<ash::Ref<MapFloor>> Floors;
    ash::Color hereColor{1.0f, 0.86f, 0.6f, 1};   // the title of the floor the player is on
    ash::Color otherColor{0.5f, 0.45f, 0.38f, 1};
    // Each door's mark on the map (pairs by index) shows whether that door is still locked.
    std::vector<ash::Ref<OpenCloseDoors>> Doors;
    std::vector<ash::Ref<ash::Image>> DoorMarks;
    ash::Color doorColor{0.74f, 0.64f, 0.46f, 1};
    ash::Color lockedColor{0.68f, 0.12f, 0.08f, 1};
    float screenMargin = 8;  // the map shrinks (never grows) to fit its parent's rectangle less this

    // The floor the player stands nearest to (nullptr without floors or player).
    MapFloor* currentFloor() const;
    // One of eight arrows for a heading (degrees clockwise from north, +z).
    static const char* arrowFor(float headingDegrees);

protected:
    void onEnabled() override;
    void onAfterFrame() override;

private:
    void place();
    void colourDoors();
    void fitScreen();
    float restX_ = 0;  // the map's own offset from the centre, as drawn
    bool hasRest_ = false;
};

}  // namespace ashgrove
