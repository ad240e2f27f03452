#pragma once
// One seedable random source for the whole game (a fixed seed replays a run exactly).
#include <cstdint>

namespace ash {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // Whole number uniform in [min, max); min when max <= min.
    int range(int min, int max);
    // Real number uniform in [min, max], both ends included.
    float range(float min, float max);
    // Real number uniform in [0, 1], both ends included.
    float value();

private:
    std::uint64_t next();
    std::uint64_t state_ = 0;
    std::uint64_t seed_ = 0;
};

}  // namespace ash
