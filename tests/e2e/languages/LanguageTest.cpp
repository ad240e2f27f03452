// The Language setting as a player meets it: the system's language at first, a choice in the
// menu that every text follows at once and that survives a restart, and English when a
// catalogue is damaged.
#include "LanguageKit.h"

#include "Scripts/Captions.h"
#include "Scripts/HudDisplay.h"
#include "Scripts/KeyBindButton.h"
#include "Scripts/Languages.h"
#include "Scripts/MenuController.h"
#include "Scripts/PlayerOptions.h"
#include "Scripts/PrefKeys.h"

#include <ash/audio/Mixer.h>
#include <ash/ui/Dropdown.h>
#include <ash/ui/Text.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace ashgrove;
using namespace langtest;

namespace {

// What the player reads on a widget.
std::string shown(Game& g, const std::string& path) {
    auto* t = g.get<ash::Text>(path);
    return t ? std::string(t->shown()) : "(no text at " + path + ")";
}

// Only the platform's list speaks: the machine's own locale is taken out of the way.
struct QuietLocale {
    Env env;
    QuietLocale() {
        env.set("LC_ALL", nullptr);
        env.set("LC_MESSAGES", nullptr);
        env.set("LANG", nullptr);
        env.set("LANGUAGE", nullptr);
    }
};

void choose(Game& g, int row) {
    MenuController* m = g.get<MenuController>("Menu");
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->languageDropdown.get(), nullptr);
    m->languageDropdown->setValue(row);
    g.frames(1);
}

TEST(LanguageSetting, FollowsTheSystemUntilChosenAndTheChoiceSurvivesARestart) {
    QuietLocale quiet;
    const fs::path dir = folder("restart");
    {
        Game g(dir, {"de-DE", "en-US"});
        ASSERT_TRUE(g.open("Menu"));
        EXPECT_EQ(shown(g, "Canvas/MainPage/Nav/Quit/Label"), "Beenden");
        auto* d = g.get<MenuController>("Menu")->languageDropdown.get();
        ASSERT_EQ(d->options.size(), 1 + Languages::all().size());
        EXPECT_EQ(d->options[0], "System (Deutsch)");
        EXPECT_EQ(d->value(), 0);
        // Opening the menu stores no language: the system's stays the one followed.
        EXPECT_FALSE(g.prefs().hasKey(PrefKeys::Language.key));

        choose(g, Languages::rowOf(2));  // Español
        EXPECT_EQ(PrefKeys::Language.read(g.prefs()), 2);
        EXPECT_EQ(shown(g, "Canvas/MainPage/Nav/Quit/Label"), "Salir");
        EXPECT_EQ(d->options[0], "Sistema (Deutsch)");
        // The key is English text whatever the player reads.
        EXPECT_EQ(g.get<ash::Text>("Canvas/MainPage/Nav/Quit/Label")->text, "Quit");
        EXPECT_EQ(g.errors(), 0);
    }
    {
        Game g(dir, {"de-DE"});
        ASSERT_TRUE(g.open("Menu"));
        EXPECT_EQ(shown(g, "Canvas/MainPage/Nav/Quit/Label"), "Salir");
        EXPECT_EQ(g.get<MenuController>("Menu")->languageDropdown->value(), Languages::rowOf(2));
        choose(g, 0);  // back to the system's
        EXPECT_EQ(PrefKeys::Language.read(g.prefs()), 0);
        EXPECT_EQ(shown(g, "Canvas/MainPage/Nav/Quit/Label"), "Beenden");
    }
    {
        Game g(dir, {"pt-BR"});  // the system changed its mind
        ASSERT_TRUE(g.open("Menu"));
        EXPECT_EQ(shown(g, "Canvas/MainPage/Nav/Quit/Label"), "Sair");
    }
}

struct SystemCase {
    const char* name;
    const char* lcAll;
    const char* language;
    std::vector<std::string> platform;
    const char* code;
};

class SystemLanguage : public testing::TestWithParam<SystemCase> {};

TEST_P(SystemLanguage, IsTheClosestOfOurs) {
    QuietLocale quiet;
    quiet.env.set("LC_ALL", GetParam().lcAll);
    quiet.env.set("LANGUAGE", GetParam().language);
    Game g(folder("system"), GetParam().platform);
    EXPECT_EQ(Languages::systemLanguage(g.rt()).code, GetParam().code);
}

const SystemCase kSystem[] = {
    {"NothingSaysEnglish", nullptr, nullptr, {}, "en"},
    {"LocaleOfTheEnvironment", "de_AT.UTF-8", nullptr, {}, "de"},
    {"EnvironmentBeforePlatform", "es_MX.UTF-8", nullptr, {"de-DE"}, "es"},
    {"LanguageListFirst", "de_DE.UTF-8", "fr:pt_BR", {}, "pt_BR"},
    {"CLocaleLeavesThePlatform", "C.UTF-8", "de", {"pt-PT"}, "pt_BR"},
    {"UnknownLanguagesSkipped", nullptr, nullptr, {"ja-JP", "fr", "es-AR"}, "es"},
    {"NoneOfOursIsEnglish", "fr_FR.UTF-8", nullptr, {"ja"}, "en"},
};

INSTANTIATE_TEST_SUITE_P(All, SystemLanguage, testing::ValuesIn(kSystem),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LanguageSetting, AStoredIdOfNoLanguageFollowsTheSystem) {
    QuietLocale quiet;
    const fs::path dir = folder("unknownid");
    std::ofstream(dir / "prefs.json") << R"({"Language": 99})";
    Game g(dir, {"es-ES"});
    ASSERT_TRUE(g.open("Menu"));
    EXPECT_EQ(shown(g, "Canvas/MainPage/Nav/Quit/Label"), "Salir");
    EXPECT_EQ(g.get<MenuController>("Menu")->languageDropdown->value(), 0);
}

TEST(LanguageSetting, TextsPutTogetherInCodeFollowTheLanguage) {
    QuietLocale quiet;
    Game g(folder("composed"), {"de"});
    ASSERT_TRUE(g.open("Menu"));
    auto* how = g.get<ash::Text>("Canvas/HowToPage/Body/Text");
    ASSERT_NE(how, nullptr);
    EXPECT_NE(how->shown().find("E, Pad A: benutzen"), std::string::npos) << how->shown();
    // The keys known by a word are called by the German word.
    EXPECT_NE(how->shown().find("Leertaste: Werkzeug ablegen    Umschalt links + Leertaste: werfen"), std::string::npos)
        << how->shown();
    EXPECT_EQ(shown(g, "Canvas/ControlsPage/Forward/Label"), "Vorwärts gehen:  W");
    auto* forward = g.get<KeyBindButton>("Canvas/ControlsPage/Forward");
    ASSERT_NE(forward, nullptr);
    forward->Listen();
    EXPECT_EQ(shown(g, "Canvas/ControlsPage/Forward/Label"), "Vorwärts gehen:  Taste drücken (Escape: W behalten)");

    choose(g, Languages::rowOf(1));  // English: the same texts as before there were catalogues
    EXPECT_NE(how->shown().find("E, pad A: interact (hold at a power point to recharge the gun)"), std::string::npos)
        << how->shown();
    EXPECT_EQ(shown(g, "Canvas/MainPage/House3/DifficultyRow/DiffText"), "Normal");
}

TEST(LanguageSetting, CaptionsAreShownInTheLanguage) {
    QuietLocale quiet;
    const fs::path dir = folder("captions");
    std::ofstream(dir / "prefs.json") << R"({"Subs": 1, "Language": 4})";
    Game g(dir);
    ASSERT_TRUE(g.open("Scene"));
    ash::audio::Mixer::postCaption({"[a door shuts]", 5});
    g.frames(1);
    EXPECT_EQ(shown(g, "UI/Captions/Line"), "[uma porta se fecha]");
    // A line keeps its English text: a language chosen while it shows takes it over.
    PrefKeys::Language.write(g.prefs(), 3);
    PlayerOptions::apply(g.rt());
    g.frames(1);
    EXPECT_EQ(shown(g, "UI/Captions/Line"), "[eine Tür fällt zu]");
}

TEST(LanguageSetting, TheExitsRefusalCountsTheBooksInTheLanguage) {
    QuietLocale quiet;
    const fs::path dir = folder("refusal");
    std::ofstream(dir / "prefs.json") << R"({"Language": 3})";
    Game g(dir);
    ASSERT_TRUE(g.open("Scene"));
    auto* hud = g.get<HudDisplay>("UI");
    ASSERT_NE(hud, nullptr);
    const std::pair<int, const char*> cases[] = {
        {0, "Die Tür geht nicht auf. Acht Bücher fehlen noch im Haus."},
        {5, "Die Tür geht nicht auf. Drei Bücher fehlen noch im Haus."},
        {7, "Die Tür geht nicht auf. Ein Buch fehlt noch im Haus."},
        {8, "Die Tür geht nicht auf."},
    };
    for (auto [books, text] : cases) EXPECT_EQ(hud->refusal(books), text) << books;
}

TEST(LanguageSetting, ADamagedCatalogueLeavesEnglishAndSaysSoOnce) {
    QuietLocale quiet;
    const fs::path root = folder("damagedassets");
    fs::create_directories(root / "po");
    std::ofstream(root / "po/de.po") << "msgid \"Quit\"\nmsgstr \"Beenden\n";
    Game g(folder("damaged"), {"de"});
    // Starting up chose German from the real assets: start again from English on the damaged ones.
    ash::i18n::use(nullptr, {});
    g.rt().assets().setRoot(root.string());
    Languages::apply(g.rt());
    EXPECT_EQ(ash::i18n::language(), "");
    EXPECT_EQ(ash::i18n::tr("Quit"), "Quit");
    ASSERT_EQ(g.errors(), 1);
    EXPECT_NE(g.log.entries().back().text.find("po/de.po: line 2"), std::string::npos) << g.log.entries().back().text;
    Languages::apply(g.rt());
    EXPECT_EQ(g.errors(), 1);
}

}  // namespace
