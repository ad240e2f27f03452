#include <ash/core/Random.h>

namespace ash {

// splitmix64: small, fast, and the same sequence on every platform.
void Random::reseed(std::uint64_t seed) {
    seed_ = seed;
    state_ = seed;
}

std::uint64_t Random::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    std::uint64_t span = std::uint64_t(std::int64_t(max) - std::int64_t(min));
    // Rejection keeps every value equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do r = next();
    while (r >= limit);
    return int(std::int64_t(min) + std::int64_t(r % span));
}

float Random::value() {
    // 24 bits over [0, 2^24 - 1] so that both 0 and 1 can come out.
    return float(next() >> 40) / float((1u << 24) - 1);
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

}  // namespace ash
