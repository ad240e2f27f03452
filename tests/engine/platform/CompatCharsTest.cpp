// The browser build's floating-point to_chars/from_chars (its libc++ lacks them) against the
// desktop's standard library: the same answers where the game relies on them.
#include <ash/compat/FloatChars.h>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Significant digits of a number as text, whichever notation it uses: "1.2345679e+08" and
// "123456790" both give "12345679".
std::string significant(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c == 'e' || c == 'E') break;
        if (c >= '0' && c <= '9') digits += c;
    }
    digits.erase(0, digits.find_first_not_of('0'));
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

template <class T>
struct CompatFloatWriting : testing::Test {};
using FloatTypes = testing::Types<float, double>;
TYPED_TEST_SUITE(CompatFloatWriting, FloatTypes);

TYPED_TEST(CompatFloatWriting, ReadsBackTheSameValueWithTheFewestDigits) {
    using T = TypeParam;
    using L = std::numeric_limits<T>;
    const T values[] = {T(0), -T(0), T(1), T(0.1), T(1) / T(3), T(3.5), T(-2.5e-7), T(123456789), L::min(),
                        L::max(), L::lowest(), L::denorm_min(), L::epsilon(), T(1e20), T(16777217), T(0.3)};
    for (T v : values) {
        char ours[64], theirs[64];
        auto o = ash::compat::floatToChars(ours, ours + sizeof ours, v);
        auto t = std::to_chars(theirs, theirs + sizeof theirs, v);
        ASSERT_EQ(o.ec, std::errc());
        const std::string text(ours, o.ptr), reference(theirs, t.ptr);
        T back{};
        auto r = std::from_chars(ours, o.ptr, back);
        EXPECT_EQ(r.ec, std::errc()) << text;
        EXPECT_EQ(r.ptr, o.ptr) << text;
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text << " read back as a different value";
        // No more digits than the library's shortest form (which, written without an exponent,
        // may need more: 123456792 for what reads back from 1.2345679e+08 too).
        EXPECT_LE(significant(text).size(), significant(reference).size()) << text << " where the library writes " << reference;
    }
}

TYPED_TEST(CompatFloatWriting, RefusesABufferTooSmall) {
    char buf[4];
    auto r = ash::compat::floatToChars(buf, buf + sizeof buf, TypeParam(0.123456));
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
}

template <class T>
struct CompatFloatReading : testing::Test {};
TYPED_TEST_SUITE(CompatFloatReading, FloatTypes);

// Each text read by both: the same error, the same end, the same value (or the value untouched).
TYPED_TEST(CompatFloatReading, AgreesWithTheStandardLibrary) {
    using T = TypeParam;
    const std::string texts[] = {"1.5", "-0", "0x1p3", "1e", "1e+", "1e-2", ".5", "5.", ".", "", " 1", "+1", "-", "e5",
                                 "inf", "-Infinity", "INFx", "nan", "nan(123)", "nan(", "1e999", "-1e999", "1e-999",
                                 "1e-310", "1e-42", "1.5x", "00012", "3.4028235e38", "1.7976931348623157e308",
                                 std::string(200, '9') + ".5", "0." + std::string(300, '0') + "1"};
    for (const std::string& s : texts) {
        const char* first = s.data();
        const char* last = s.data() + s.size();
        T ours = T(42), theirs = T(42);
        auto o = ash::compat::floatFromChars(first, last, ours);
        auto t = std::from_chars(first, last, theirs);
        EXPECT_EQ(o.ec, t.ec) << '"' << s << '"';
        EXPECT_EQ(o.ptr - first, t.ptr - first) << '"' << s << '"';
        if (std::isnan(theirs))
            EXPECT_TRUE(std::isnan(ours)) << '"' << s << '"';
        else
            EXPECT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0) << '"' << s << "\": " << ours << " where the library reads " << theirs;
    }
}

}  // namespace
