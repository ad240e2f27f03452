#pragma once
#include <ash/core/Math.h>

#include <vector>

namespace ash {

// A path over the navigation mesh: its corners from start to end. Where a path enters or
// leaves a door's polygons there is a corner too, so a path through a doorway always has a
// corner at the door.
struct NavPath {
    enum class Status { Invalid, Partial, Complete };
    Status status = Status::Invalid;
    std::vector<Vec3> corners;

    bool valid() const { return status != Status::Invalid; }
    float length() const {
        float l = 0;
        for (std::size_t i = 1; i < corners.size(); ++i) l += glm::length(corners[i] - corners[i - 1]);
        return l;
    }
};

}  // namespace ash
