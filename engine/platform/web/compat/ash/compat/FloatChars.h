#pragma once
// Floating-point to_chars/from_chars for standard libraries that have only the integer ones
// (the browser build's libc++ 13). The <charconv> beside this folder adds them to std only when
// the library lacks them; the desktop tests compare these against the real ones.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace ash::compat {

// The fewest significant digits that read back as the same value ("%.Ng"): the value survives
// a round trip, though the characters may differ from a full shortest-form library (1.2345679e+08
// where it writes 123456790).
template <class T>
std::to_chars_result floatToChars(char* first, char* last, T value) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
    constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
    char buf[64];
    int n = 0;
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
        n = std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
        if (value != value) break;  // nan: one spelling is as good as any
        T back{};
        if constexpr (std::is_same_v<T, float>)
            back = std::strtof(buf, nullptr);
        else
            back = std::strtod(buf, nullptr);
        if (back == value) break;
    }
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, buf, std::size_t(n));
    return {first + n, std::errc()};
}

namespace detail {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
inline bool startsWithWord(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || lower(*p) != *word) return false;
    return true;
}

// Length of the longest prefix of [first, last) that the general format reads: an optional
// minus (no plus, no spaces), then digits with an optional fraction and exponent, or inf,
// infinity, nan, nan(chars). 0 when there is none. strtod alone would also take spaces, a plus
// and hexadecimal, which from_chars refuses.
inline std::size_t numberLength(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (startsWithWord(p, last, "infinity")) return std::size_t(p + 8 - first);
    if (startsWithWord(p, last, "inf")) return std::size_t(p + 3 - first);
    if (startsWithWord(p, last, "nan")) {
        p += 3;
        const char* q = p;
        if (q != last && *q == '(') {
            ++q;
            while (q != last && (isDigit(*q) || (lower(*q) >= 'a' && lower(*q) <= 'z') || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        return std::size_t(p - first);
    }
    const char* digitsStart = p;
    while (p != last && isDigit(*p)) ++p;
    bool any = p != digitsStart;
    if (p != last && *p == '.') {
        const char* frac = p + 1;
        const char* q = frac;
        while (q != last && isDigit(*q)) ++q;
        if (any || q != frac) {
            any = true;
            p = q;
        }
    }
    if (!any) return 0;
    if (p != last && lower(*p) == 'e') {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* expDigits = q;
        while (q != last && isDigit(*q)) ++q;
        if (q != expDigits) p = q;
    }
    return std::size_t(p - first);
}

}  // namespace detail

// The general format as from_chars reads it: `value` is untouched on failure and when the number
// is outside the type's range (then ptr is past it and ec is result_out_of_range).
template <class T>
std::from_chars_result floatFromChars(const char* first, const char* last, T& value) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
    const std::size_t len = detail::numberLength(first, last);
    if (len == 0) return {first, std::errc::invalid_argument};
    // Past a few hundred characters only the digits' count matters to the value, but strtod
    // needs them all: copy onto the heap when the stack buffer is too small.
    char small[128];
    char* buf = small;
    if (len >= sizeof small) buf = static_cast<char*>(std::malloc(len + 1));
    if (!buf) return {first, std::errc::not_enough_memory};
    std::memcpy(buf, first, len);
    buf[len] = 0;
    errno = 0;
    T v{};
    if constexpr (std::is_same_v<T, float>)
        v = std::strtof(buf, nullptr);
    else
        v = std::strtod(buf, nullptr);
    const bool overflow = errno == ERANGE && (v > 1 || v < -1);
    // Underflow to zero from digits that are not all zero is out of range too; a subnormal is a value.
    const bool underflow = errno == ERANGE && v == 0;
    if (buf != small) std::free(buf);
    if (overflow || underflow) return {first + len, std::errc::result_out_of_range};
    value = v;
    return {first + len, std::errc()};
}

}  // namespace ash::compat
