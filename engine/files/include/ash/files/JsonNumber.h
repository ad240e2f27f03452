#pragma once
// Checked reads of numbers from outside JSON. nlohmann's get<float>() and get<int>() cast whatever
// they hold, and a cast out of range is undefined: these give nothing for a value that does not fit.
#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace ash::jsonnum {

// A whole number written as one (2, not 2.0 or 1e3) that fits T.
template <std::integral T>
std::optional<T> wholeNumber(const nlohmann::json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (std::cmp_less_equal(u, std::numeric_limits<T>::max())) return T(u);
    } else if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (std::in_range<T>(i)) return T(i);
    }
    return std::nullopt;
}

// Any number, whole or not, that is finite as a float (or a double). The largest float written
// with its shortest digits (3.4028235e38) is a hair above it as a double and still reads.
template <std::floating_point T>
std::optional<T> number(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // Halfway between the largest float and the next power of two: from there on it rounds to infinity.
    constexpr double kRoundsToInfinity = std::is_same_v<T, float> ? 0x1.ffffffp127 : std::numeric_limits<double>::infinity();
    if (!std::isfinite(d) || std::fabs(d) >= kRoundsToInfinity) return std::nullopt;
    return T(d);
}

}  // namespace ash::jsonnum
