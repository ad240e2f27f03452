#pragma once
// 32 named layers per project and masks over them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ash {

struct LayerMask {
    std::uint32_t bits = 0;
    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static constexpr LayerMask all() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask none() { return {0}; }
    static constexpr LayerMask of(int layer) { return {1u << layer}; }
    constexpr LayerMask operator|(LayerMask o) const { return {bits | o.bits}; }
    constexpr LayerMask without(int layer) const { return {bits & ~(1u << layer)}; }
    bool operator==(const LayerMask&) const = default;
};

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRays = 2;  // casts with the default mask skip this layer

    Layers();
    const std::string& name(int layer) const { return names_.at(layer); }
    void setName(int layer, std::string name) { names_.at(layer) = std::move(name); }
    std::optional<int> index(std::string_view name) const;
    // Every layer except kIgnoreRays: the mask of casts that name none.
    static constexpr LayerMask defaultCastMask() { return LayerMask::all().without(kIgnoreRays); }

private:
    std::array<std::string, kCount> names_;
};

}  // namespace ash
