// The one checked reader of JSON numbers: a value that does not fit is refused, never cast.
#include <ash/files/JsonNumber.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

namespace ash::jsonnum {
namespace {

using nlohmann::json;

TEST(JsonNumber, WholeNumbersFitTheirTypeOrAreRefused) {
    const struct {
        const char* text;
        std::optional<long long> asInt;  // as int
        std::optional<long long> asU32;  // as std::uint32_t
    } cases[] = {
        {"0", 0, 0},
        {"-1", -1, std::nullopt},
        {"2147483647", INT_MAX, INT_MAX},
        {"2147483648", std::nullopt, 2147483648ll},
        {"-2147483648", INT_MIN, std::nullopt},
        {"-2147483649", std::nullopt, std::nullopt},
        {"4294967296", std::nullopt, std::nullopt},
        {"18446744073709551615", std::nullopt, std::nullopt},
        {"2.0", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {"\"2\"", std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const json v = json::parse(c.text);
        const auto i = wholeNumber<int>(v);
        EXPECT_EQ(i ? std::optional<long long>(*i) : std::nullopt, c.asInt);
        const auto u = wholeNumber<std::uint32_t>(v);
        EXPECT_EQ(u ? std::optional<long long>(*u) : std::nullopt, c.asU32);
    }
}

TEST(JsonNumber, FloatsMustStayFinite) {
    const struct {
        const char* text;
        std::optional<float> value;
    } cases[] = {
        {"0.5", 0.5f},
        {"-3", -3.0f},
        {"3.4028235e38", FLT_MAX},  // the largest float as written with its shortest digits
        {"-3.4028235e38", -FLT_MAX},
        {"3.4028236e38", std::nullopt},  // rounds to infinity
        {"1e39", std::nullopt},
        {"1e300", std::nullopt},
        {"1e-50", 0.0f},
        {"\"1\"", std::nullopt},
        {"[1]", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto f = number<float>(json::parse(c.text));
        EXPECT_EQ(f, c.value);
    }
    EXPECT_EQ(number<double>(json::parse("1e300")), 1e300);
}

}  // namespace
}  // namespace ash::jsonnum
