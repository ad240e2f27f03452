#include <ash/i18n/PluralForms.h>

#include <gtest/gtest.h>

using ash::i18n::PluralForms;

namespace {

struct Rule {
    const char* name;
    const char* header;
    std::vector<std::pair<std::uint64_t, int>> forms;  // n -> form
};

class PluralRule : public testing::TestWithParam<Rule> {};

TEST_P(PluralRule, PicksTheLanguagesForm) {
    std::string error;
    auto p = PluralForms::parse(GetParam().header, error);
    ASSERT_TRUE(p) << error;
    for (auto [n, form] : GetParam().forms) EXPECT_EQ(p->index(n), form) << "n = " << n;
}

// The rules as the languages' own catalogues write them (gettext's manual).
const Rule kRules[] = {
    {"German", "nplurals=2; plural=(n != 1);", {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},
    {"BrazilianPortuguese", "nplurals=2; plural=(n > 1);", {{0, 0}, {1, 0}, {2, 1}, {100, 1}}},
    {"Japanese", "nplurals=1; plural=0;", {{0, 0}, {1, 0}, {7, 0}}},
    {"Russian",
     "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
     {{1, 0}, {2, 1}, {5, 2}, {11, 2}, {12, 2}, {21, 0}, {22, 1}, {111, 2}, {1001, 0}}},
    {"Polish", "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
     {{1, 0}, {2, 1}, {5, 2}, {12, 2}, {22, 1}, {21, 2}}},
    {"Arabic",
     "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5);",
     {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}, {11, 4}, {99, 4}, {100, 5}, {102, 5}, {103, 3}}},
    {"Slovenian", "nplurals=4; plural=(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3);",
     {{1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {101, 0}}},
    {"SpacesAndNot", "  nplurals = 2 ;  plural = ! ( n == 1 ) ;", {{1, 0}, {2, 1}}},
    {"Arithmetic", "nplurals=3; plural=(n*2-2)/2 % 3 + 0;", {{1, 0}, {2, 1}, {3, 2}, {4, 0}}},
    {"HugeCounts", "nplurals=2; plural=n>1;", {{~std::uint64_t(0), 1}}},
};

INSTANTIATE_TEST_SUITE_P(Languages, PluralRule, testing::ValuesIn(kRules),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadRule {
    const char* name;
    std::string header;
    const char* error;
};

class BadPluralRule : public testing::TestWithParam<BadRule> {};

TEST_P(BadPluralRule, IsRefused) {
    std::string error;
    EXPECT_FALSE(PluralForms::parse(GetParam().header, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

const BadRule kBad[] = {
    {"NoRule", "nplurals=2;", "needs 'nplurals=N; plural=EXPRESSION;'"},
    {"TemplatePlaceholder", "nplurals=INTEGER; plural=EXPRESSION;", "is not a count"},
    {"ZeroForms", "nplurals=0; plural=0;", "is not a count"},
    {"FormsPastCount", "nplurals=2; plural=n==0 ? 0 : n==1 ? 1 : 2;", "n = 2 takes form 2, but there are only 2"},
    {"DividesByZero", "nplurals=2; plural=n/(n-n);", "divides by zero"},
    {"ModuloZero", "nplurals=2; plural=n%0;", "divides by zero"},
    {"Unbalanced", "nplurals=2; plural=(n != 1;", "')' expected"},
    {"MissingElse", "nplurals=2; plural=n==1 ? 0;", "':' expected"},
    {"UnknownName", "nplurals=2; plural=m != 1;", "unexpected 'm'"},
    {"Trailing", "nplurals=2; plural=n != 1 1;", "unexpected '1'"},
    {"SingleBar", "nplurals=2; plural=n | 1;", "unexpected '|'"},
    {"Empty", "nplurals=2; plural=;", "the rule ends early"},
    {"TooDeep", "nplurals=2; plural=" + std::string(200, '(') + "n" + std::string(200, ')') + ";", "nested too deeply"},
    {"NotChain", "nplurals=2; plural=" + std::string(200, '!') + "n;", "nested too deeply"},
};

INSTANTIATE_TEST_SUITE_P(All, BadPluralRule, testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PluralForms, DefaultIsEnglish) {
    PluralForms p;
    EXPECT_EQ(p.count(), 2);
    EXPECT_EQ(p.index(1), 0);
    EXPECT_EQ(p.index(0), 1);
    EXPECT_EQ(p.index(2), 1);
}

}  // namespace
