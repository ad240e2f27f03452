#pragma once
// The tour of the house (assets/house-tour.json, written with the house and walked by
// tools/house_tour.py for its pictures): every room seen from just inside its first doorway.
#include <ash/core/Math.h>

#include <string>
#include <vector>

namespace scenarios {

struct TourView {
    std::string room;
    ash::Vec3 feet;  // where the viewer stands
    float yaw;       // degrees, looking into the room
};

// The views in the file's order; none when the file is missing or not a list of views.
std::vector<TourView> houseTour();

}  // namespace scenarios
