#include "Scripts/HouseMap.h"

#include "Scripts/OpenCloseDoors.h"

#include <ash/ui/Image.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/Text.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ashgrove {

void MapFloor::describe(ash::TypeBuilder<MapFloor>& t) {
    t.field("worldMin", &MapFloor::worldMin)
        .field("worldMax", &MapFloor::worldMax)
        .field("floorHeight", &MapFloor::floorHeight)
        .field("Marker", &MapFloor::Marker)
        .field("Title", &MapFloor::Title);
}

ash::Vec2 MapFloor::toPanel(ash::Vec2 xz) const {
    const ash::Vec2 span = worldMax - worldMin;
    auto frac = [](float v, float lo, float len) { return std::abs(len) < 1e-6f ? 0.5f : (v - lo) / len; };
    return {frac(xz.x, worldMin.x, span.x), frac(xz.y, worldMin.y, span.y)};
}

void HouseMap::describe(ash::TypeBuilder<HouseMap>& t) {
    t.field("Player", &HouseMap::Player)
        .field("Floors", &HouseMap::Floors)
        .field("hereColor", &HouseMap::hereColor)
        .field("otherColor", &HouseMap::otherColor)
        .field("Doors", &HouseMap::Doors)
        .field("DoorMarks", &HouseMap::DoorMarks)
        .field("doorColor", &HouseMap::doorColor)
        .field("lockedColor", &HouseMap::lockedColor)
        .field("screenMargin", &HouseMap::screenMargin);
}

MapFloor* HouseMap::currentFloor() const {
    const ash::Transform* p = Player.get();
    if (!p) return nullptr;
    const float y = p->position().y;
    MapFloor* best = nullptr;
    float bestGap = std::numeric_limits<float>::max();
    for (const auto& f : Floors) {
        MapFloor* floor = f.get();
        if (!floor) continue;
        const float gap = std::abs(y - floor->floorHeight);
        if (gap < bestGap) {
            bestGap = gap;
            best = floor;
        }
    }
    return best;
}

const char* HouseMap::arrowFor(float headingDegrees) {
    static const char* const arrows[8] = {"\u2191", "\u2197", "\u2192", "\u2198", "\u2193", "\u2199", "\u2190", "\u2196"};
    if (!std::isfinite(headingDegrees)) headingDegrees = 0;  // a broken transform still gets an arrow
    float h = std::fmod(headingDegrees, 360.0f);
    if (h < 0) h += 360.0f;
    const int i = static_cast<int>(std::floor((h + 22.5f) / 45.0f)) % 8;
    return arrows[i];
}

// Placed as the map is shown, so its first frame already has the marker right.
void HouseMap::onEnabled() {
    fitScreen();
    place();
    colourDoors();
}

void HouseMap::onAfterFrame() {
    fitScreen();
    place();
    colourDoors();
}

// A wide phone's screen is fewer canvas units high than the map was drawn for: scaled down about
// its pivot, the whole map stays in sight.
void HouseMap::fitScreen() {
    ash::RectLayout* r = getComponent<ash::RectLayout>();
    ash::SceneObject* parent = object().parent();
    if (!r || !parent) return;
    if (!hasRest_) {
        restX_ = r->anchoredPosition.x;
        hasRest_ = true;
    }
    const ash::Vec2 room = ash::placementOf(*parent).rect.size() - ash::Vec2(2 * screenMargin);
    const ash::Vec2 size = r->sizeDelta + (r->anchorMax - r->anchorMin) * ash::placementOf(*parent).rect.size();
    if (size.x <= 0 || size.y <= 0 || room.x <= 0 || room.y <= 0) return;
    const float s = std::min({1.0f, room.x / size.x, room.y / size.y});
    r->scale = {s, s, r->scale.z};
    // Shifted off the centre, it keeps inside the parent as it shrinks.
    const float slack = std::max(0.0f, (room.x - size.x * s) / 2);
    r->anchoredPosition.x = std::clamp(restX_, -slack, slack);
}

void HouseMap::colourDoors() {
    if (Doors.size() != DoorMarks.size()) {
        reportMissing("Doors", "and DoorMarks differ in length; the doors' marks are left as drawn");
        return;
    }
    for (size_t i = 0; i < Doors.size(); ++i) {
        const OpenCloseDoors* door = Doors[i].get();
        ash::Image* mark = DoorMarks[i].get();
        if (door && mark) mark->color = door->isLocked ? lockedColor : doorColor;
    }
}

void HouseMap::place() {
    if (!Player) {
        reportMissing("Player", "is not set; the map shows no marker");
        return;
    }
    MapFloor* here = currentFloor();
    const ash::Vec3 pos = Player->position();
    const ash::Vec3 fwd = Player->forward();
    const float heading = glm::degrees(std::atan2(fwd.x, fwd.z));
    for (const auto& f : Floors) {
        MapFloor* floor = f.get();
        if (!floor) continue;
        const bool on = floor == here;
        if (auto* t = floor->Title.get()) t->color = on ? hereColor : otherColor;
        ash::SceneObject* marker = floor->Marker.get();
        if (!marker) {
            reportMissing("Marker", "of a floor is not set; that floor shows no marker");
            continue;
        }
        if (marker->activeSelf() != on) marker->setActive(on);
        if (!on) continue;
        if (auto* r = marker->getComponent<ash::RectLayout>()) {
            const ash::Vec2 at = glm::clamp(floor->toPanel({pos.x, pos.z}), ash::Vec2(0), ash::Vec2(1));
            r->anchorMin = r->anchorMax = at;
            r->anchoredPosition = ash::Vec2(0);
        }
        if (auto* t = marker->getComponentInChildren<ash::Text>()) t->text = arrowFor(heading);
    }
}

}  // namespace ashgrove
