/*
 * Reads the tour's JSON into views, leaving out entries without a room or a three-part position; a
 * missing yaw becomes 0.
 */
#include "HouseTour.h"

#include <ash/core/Asset.h>

#include <nlohmann/json.hpp>

#include <fstream>

namespace scenarios {

std::vector<TourView> houseTour() {
    std::vector<TourView> out;
    std::ifstream in(ash::Assets::searchRoot() + "/house-tour.json");
    // With exceptions off, a failed parse gives a discarded value, which is not an array.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_array()) return out;
    for (const auto& v : j)
        if (v.contains("room") && v.contains("at") && v["at"].size() == 3)
            out.push_back({v["room"].get<std::string>(),
                           {v["at"][0].get<float>(), v["at"][1].get<float>(), v["at"][2].get<float>()},
                           v.value("yaw", 0.0f)});
    return out;
}

}  // namespace scenarios
