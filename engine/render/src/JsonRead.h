#pragma once
// Checked reads of numbers from asset files. nlohmann's get<float>() and get<uint32_t>() cast
// whatever double they hold, and a cast out of range is undefined: these refuse such values with
// a message instead (thrown as std::runtime_error, caught by each file reader).
#include <ash/files/JsonNumber.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace ash::render::jsonread {

inline float finiteFloat(const nlohmann::json& v, const std::string& what) {
    if (!v.is_number()) throw std::runtime_error(what + " must be a number");
    const auto f = jsonnum::number<float>(v);
    if (!f) throw std::runtime_error(what + " is out of range");
    return *f;
}

inline std::vector<float> floatList(const nlohmann::json& v, const std::string& what) {
    if (!v.is_array()) throw std::runtime_error(what + " must be a list of numbers");
    std::vector<float> out;
    out.reserve(v.size());
    for (const auto& e : v) out.push_back(finiteFloat(e, what));
    return out;
}

// A whole number from 0 to max (a float such as 2.0 or 1e30 is not one).
inline std::uint32_t wholeNumber(const nlohmann::json& v, const std::string& what,
                                 std::uint64_t max = std::numeric_limits<std::uint32_t>::max()) {
    if (const auto w = jsonnum::wholeNumber<std::uint32_t>(v); w && *w <= max) return *w;
    throw std::runtime_error(what + " must be a whole number from 0 to " + std::to_string(max));
}

inline bool flag(const nlohmann::json& v, const std::string& what) {
    if (!v.is_boolean()) throw std::runtime_error(what + " must be true or false");
    return v.get<bool>();
}

}  // namespace ash::render::jsonread
