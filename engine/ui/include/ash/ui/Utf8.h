#pragma once
// UTF-8 to code points. Labels come from scene files and translations, so bad bytes must not
// break a layout: each malformed sequence becomes one U+FFFD.
#include <string>
#include <string_view>

namespace ash::ui {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes UTF-8. Overlong forms, surrogates, values above U+10FFFF, stray continuation bytes and
// truncated sequences each give one replacement character.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

}  // namespace ash::ui
