#pragma once
// Per-difficulty values. A difficulty outside 1..4 (a damaged or old preference file) reads
// the "Normal" column, so no table is ever indexed out of range.
#include <array>
#include <cstddef>

namespace ashgrove {

inline constexpr int kNormalDifficulty = 2;

// 0..3 for "Easy".."Extreme"; the "Normal" slot for anything else.
inline constexpr std::size_t difficultySlot(int difficulty) {
    return (difficulty >= 1 && difficulty <= 4) ? std::size_t(difficulty - 1) : std::size_t(kNormalDifficulty - 1);
}

// The house's difficulty as the game controller read it when the scene started; "Normal" when
// there is no controller.
int houseDifficulty();

template <class T>
constexpr T byDifficulty(int difficulty, const std::array<T, 4>& table) {
    return table[difficultySlot(difficulty)];
}

}  // namespace ashgrove
