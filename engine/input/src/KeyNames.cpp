/*
 * Translates Key values to names and names back to keys. Both directions share one table indexed
 * by the key's numeric value; reading a name ignores letter case and falls back to a list of
 * alternative spellings.
 */
#include <ash/input/Input.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace ash {
namespace {

// The position is the key's value, so the order must follow the enum: the assert below catches a
// wrong count but not two swapped names.
constexpr std::string_view kNames[] = {
    "Unknown",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Escape", "Return", "Tab", "Backspace",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
    "Up", "Down", "Left", "Right",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
static_assert(std::size(kNames) == std::size_t(Key::Count), "one name per key");

// Other spellings people write in scripts.
struct Alias {
    std::string_view name;
    Key key;
};
constexpr Alias kAliases[] = {
    {"Num0", Key::Num0}, {"Num1", Key::Num1}, {"Num2", Key::Num2}, {"Num3", Key::Num3},
    {"Num4", Key::Num4}, {"Num5", Key::Num5}, {"Num6", Key::Num6}, {"Num7", Key::Num7},
    {"Num8", Key::Num8}, {"Num9", Key::Num9}, {"Enter", Key::Return}, {"Esc", Key::Escape},
};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char can hold for
               // non-ASCII bytes.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string_view keyName(Key k) {
    auto i = std::size_t(k);
    return i < std::size(kNames) ? kNames[i] : kNames[0];
}

// Starts at 1, so "Unknown" gives nullopt like other unmatched text. "enter" misses the table,
// then matches an alias and gives Key::Return.
std::optional<Key> keyFromName(std::string_view name) {
    for (std::size_t i = 1; i < std::size(kNames); ++i)
        if (sameIgnoringCase(name, kNames[i])) return Key(i);
    for (const Alias& a : kAliases)
        if (sameIgnoringCase(name, a.name)) return a.key;
    return std::nullopt;
}

}  // namespace ash
