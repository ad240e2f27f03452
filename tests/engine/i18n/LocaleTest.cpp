#include <ash/i18n/Locale.h>

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(Locale, NormalisesTheWaysSystemsWriteALanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de_DE"}, {"pt-BR", "pt_BR"}, {"pt_br", "pt_BR"}, {"es", "es"},
        {"EN", "en"},             {"de_DE@euro", "de_DE"}, {"sr_RS.UTF-8@latin", "sr_RS"}, {"es_419", "es_419"},
        {"C", ""},                {"C.UTF-8", ""},       {"POSIX", ""},           {"", ""},
        {"x", ""},                {"de_", ""},           {"../etc", ""},          {"de_DE/x", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(ash::i18n::normalise(in), out) << in;
}

struct EnvCase {
    const char* name;
    std::map<std::string, std::string> env;
    std::vector<std::string> languages;
};

class Environment : public testing::TestWithParam<EnvCase> {};

TEST_P(Environment, GivesTheLanguagesInGettextsOrder) {
    const auto& env = GetParam().env;
    auto read = [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(ash::i18n::environmentLanguages(read), GetParam().languages);
}

const EnvCase kEnv[] = {
    {"Nothing", {}, {}},
    {"LangOnly", {{"LANG", "es_ES.UTF-8"}}, {"es_ES"}},
    {"LcAllOverLang", {{"LANG", "es_ES.UTF-8"}, {"LC_ALL", "de_DE.UTF-8"}}, {"de_DE"}},
    {"LcMessagesOverLang", {{"LANG", "es_ES.UTF-8"}, {"LC_MESSAGES", "pt_BR.UTF-8"}}, {"pt_BR"}},
    {"LanguageListFirst", {{"LANGUAGE", "pt_BR:pt:en"}, {"LANG", "de_DE.UTF-8"}}, {"pt_BR", "pt", "en", "de_DE"}},
    {"LanguageIgnoredUnderC", {{"LANGUAGE", "de"}, {"LC_ALL", "C.UTF-8"}}, {}},
    {"EmptyPartsSkipped", {{"LANGUAGE", ":de::"}, {"LANG", "de_AT"}}, {"de", "de_AT"}},
    {"DuplicatesOnce", {{"LANGUAGE", "es:es"}, {"LANG", "es.UTF-8"}}, {"es"}},
};

INSTANTIATE_TEST_SUITE_P(All, Environment, testing::ValuesIn(kEnv),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Locale, MatchesTheClosestLanguageWeHave) {
    const std::vector<std::string> ours = {"en", "es", "de", "pt_BR"};
    using V = std::vector<std::string>;
    const std::pair<V, std::string> cases[] = {
        {{"de_DE"}, "de"},         {{"pt_BR"}, "pt_BR"},   {{"pt_PT"}, "pt_BR"}, {{"pt"}, "pt_BR"},
        {{"es_MX"}, "es"},         {{"en_US"}, "en"},       {{"fr_FR"}, ""},      {{"fr_FR", "de"}, "de"},
        {{}, ""},                  {{"ja", "es_AR", "de"}, "es"},
    };
    for (const auto& [wanted, got] : cases) EXPECT_EQ(ash::i18n::match(wanted, ours), got) << ::testing::PrintToString(wanted);
}

}  // namespace
