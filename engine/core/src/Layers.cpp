/*
 * Names the two built-in layers and finds a layer's number by name; unnamed slots never match.
 */
#include <ash/core/Layers.h>

namespace ash {

Layers::Layers() {
    names_[kDefault] = "Default";
    names_[kIgnoreRays] = "IgnoreRays";
}

std::optional<int> Layers::index(std::string_view name) const {
    for (int i = 0; i < kCount; ++i)
        if (!names_[i].empty() && names_[i] == name) return i;
    return std::nullopt;
}

}  // namespace ash
