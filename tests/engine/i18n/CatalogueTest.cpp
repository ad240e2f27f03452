#include <ash/i18n/Catalogue.h>
#include <ash/i18n/Translation.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using ash::i18n::Catalogue;

namespace {

// A small German catalogue with every feature the game's own files use.
constexpr const char* kGerman = R"po(# German translations of Ashgrove.
msgid ""
msgstr ""
"Project-Id-Version: ashgrove\n"
"Language: de\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

#. box: Menu Canvas/MainPage/Quit/Label
#: assets/scenes/Menu.json
msgid "Quit"
msgstr "Beenden"

msgctxt "key"
msgid "Back"
msgstr "Zurück"

msgctxt "button"
msgid "Back"
msgstr "Zurück zum Menü"

msgid ""
"Find the keys.\n"
"Then get out."
msgstr ""
"Finde die Schlüssel.\n"
"Dann raus hier."

msgid "Say \"hi\"\tnow\\\x41\101"
msgstr "Sag \"hallo\"\tjetzt\\AA"

msgid "{} book"
msgid_plural "{} books"
msgstr[0] "{} Buch"
msgstr[1] "{} Bücher"

#, fuzzy
msgid "Resume"
msgstr "Weitermachen?"

msgid "Map"
msgstr ""

#~ msgid "Old text"
#~ msgstr "Alter Text"
)po";

Catalogue parsed(std::string_view text) {
    std::string error;
    auto c = Catalogue::parse(text, error);
    EXPECT_TRUE(c) << error;
    return c ? *c : Catalogue{};
}

TEST(Catalogue, ReadsTranslationsContextsEscapesAndPlurals) {
    const Catalogue c = parsed(kGerman);
    EXPECT_EQ(c.header("Language"), "de");
    EXPECT_EQ(c.header("Missing"), "");
    EXPECT_EQ(c.text("Quit"), "Beenden");
    EXPECT_EQ(c.text("Back", "key"), "Zurück");
    EXPECT_EQ(c.text("Back", "button"), "Zurück zum Menü");
    // Without its context the word is another message, not in this catalogue.
    EXPECT_EQ(c.text("Back"), "Back");
    EXPECT_EQ(c.text("Find the keys.\nThen get out."), "Finde die Schlüssel.\nDann raus hier.");
    EXPECT_EQ(c.text("Say \"hi\"\tnow\\AA"), "Sag \"hallo\"\tjetzt\\AA");
    EXPECT_EQ(c.plural("{} book", "{} books", 1), "{} Buch");
    EXPECT_EQ(c.plural("{} book", "{} books", 0), "{} Bücher");
    EXPECT_EQ(c.plural("{} book", "{} books", 8), "{} Bücher");
    // A plural message is not a plain one, and an unknown one keeps English's own two forms.
    EXPECT_EQ(c.find("{} book"), nullptr);
    EXPECT_EQ(c.plural("{} key", "{} keys", 1), "{} key");
    EXPECT_EQ(c.plural("{} key", "{} keys", 3), "{} keys");
}

TEST(Catalogue, FuzzyEmptyAndObsoleteEntriesAreNotTranslations) {
    const Catalogue c = parsed(kGerman);
    EXPECT_EQ(c.text("Resume"), "Resume");
    EXPECT_EQ(c.text("Map"), "Map");
    EXPECT_EQ(c.text("Old text"), "Old text");
    ASSERT_EQ(c.messages().size(), 8u);  // every entry but the header and the obsolete one
    EXPECT_TRUE(c.messages()[6].fuzzy);
    EXPECT_FALSE(c.messages()[6].translated());
}

TEST(Catalogue, KeepsNotesAndLines) {
    const Catalogue c = parsed(kGerman);
    const auto& quit = c.messages()[0];
    EXPECT_EQ(quit.id, "Quit");
    ASSERT_EQ(quit.notes.size(), 1u);
    EXPECT_EQ(quit.notes[0], "box: Menu Canvas/MainPage/Quit/Label");
    EXPECT_EQ(quit.line, 11);
    EXPECT_EQ(c.messages()[1].line, 14);  // a context's message is where its msgctxt is
}

TEST(Catalogue, WithoutHeaderIsEnglishPlurals) {
    const Catalogue c = parsed("msgid \"a\"\nmsgstr \"b\"\r\nmsgid \"x\"\nmsgid_plural \"xs\"\nmsgstr[0] \"y\"\nmsgstr[1] \"ys\"\n");
    EXPECT_EQ(c.text("a"), "b");  // CRLF line ends too
    EXPECT_EQ(c.plural("x", "xs", 1), "y");
    EXPECT_EQ(c.plural("x", "xs", 2), "ys");
    EXPECT_EQ(c.pluralForms().count(), 2);
}

struct Damaged {
    const char* name;
    std::string text;
    const char* error;  // part of the message, line number included
};

std::string header(const char* extra = "") {
    return std::string("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n") + extra + "\n";
}

class DamagedCatalogue : public testing::TestWithParam<Damaged> {};

TEST_P(DamagedCatalogue, IsRefusedWithWhereAndWhat) {
    std::string error;
    EXPECT_FALSE(Catalogue::parse(GetParam().text, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

const Damaged kDamaged[] = {
    {"UnknownKeyword", "msgid \"a\"\nmsgtxt \"b\"\n", "line 2: unknown keyword 'msgtxt'"},
    {"MsgstrFirst", "msgstr \"b\"\nmsgid \"a\"\n", "line 1: msgstr before its msgid"},
    {"NoMsgstr", "msgid \"a\"\nmsgid \"b\"\nmsgstr \"c\"\n", "line 2: a second msgid"},
    {"EndsEarly", "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\"\n", "the file ends before the msgstr"},
    {"UnquotedString", "msgid a\nmsgstr \"b\"\n", "line 1: a quoted string is expected"},
    {"UnclosedString", "msgid \"a\nmsgstr \"b\"\n", "line 1: a quoted string is expected"},
    {"BareQuote", "msgid \"a\"b\"\nmsgstr \"b\"\n", "line 1: a quote inside a string"},
    {"UnknownEscape", "msgid \"a\"\nmsgstr \"\\q\"\n", "line 2: unknown escape \\q"},
    {"LoneBackslash", "msgid \"a\\\"\nmsgstr \"b\"\n", "line 1:"},
    {"EmptyHex", "msgid \"a\"\nmsgstr \"\\xg\"\n", "line 2: \\x needs a hexadecimal digit"},
    {"StrayString", "\"a\"\nmsgid \"a\"\nmsgstr \"b\"\n", "line 1: a string with no keyword"},
    {"GivenTwice", "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n", "line 4: \"a\" is given twice"},
    {"PluralIndexSkipped", "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\nmsgstr[2] \"c\"\n",
     "line 4: msgstr[2] where msgstr[1] is expected"},
    {"PluralWithPlainMsgstr", "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr \"b\"\n", "needs msgstr[0]"},
    {"IndexWithoutPlural", "msgid \"a\"\nmsgstr[0] \"b\"\n", "msgstr[N] without msgid_plural"},
    {"MixedForms", "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\nmsgstr \"c\"\n", "line 4: msgstr and msgstr[N]"},
    {"TooFewForms",
     header("\"Plural-Forms: nplurals=3; plural=n==1 ? 0 : n==2 ? 1 : 2;\\n\"") +
         "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\nmsgstr[1] \"c\"\n",
     "\"a\" has 2 plural forms, the language has 3"},
    {"BadPluralRule", header("\"Plural-Forms: nplurals=2; plural=n !! 1;\\n\"") + "msgid \"a\"\nmsgstr \"b\"\n",
     "plural rule:"},
    {"OtherCharset", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n",
     "charset is iso-8859-1; only UTF-8"},
    {"NotUtf8", "msgid \"a\"\nmsgstr \"caf\xE9\"\n", "line 1: the translation is not UTF-8"},
    {"OverlongUtf8", "msgid \"\xC0\xAF\"\nmsgstr \"b\"\n", "the text is not UTF-8"},
    {"CutUtf8", "msgid \"a\"\nmsgstr \"\xE2\x82\"\n", "not UTF-8"},
    {"TwoHeaders", header() + header(), "a second header entry"},
};

INSTANTIATE_TEST_SUITE_P(All, DamagedCatalogue, testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Catalogue, RefusesMoreThanTheLimit) {
    std::string big = "msgid \"a\"\nmsgstr \"b\"\n";
    big.append(Catalogue::kMaxBytes + 1 - big.size(), '\n');
    std::string error;
    EXPECT_FALSE(Catalogue::parse(big, error));
    EXPECT_NE(error.find("more than a catalogue may have"), std::string::npos) << error;
    big.pop_back();  // exactly the limit is still read
    EXPECT_TRUE(Catalogue::parse(big, error)) << error;
}

TEST(Catalogue, LoadNamesTheFileAndRefusesAHugeOneUnread) {
    const auto dir = std::filesystem::temp_directory_path() / ("ash_i18n_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "po");
    std::ofstream(dir / "po/de.po") << kGerman;
    std::ofstream(dir / "po/bad.po") << "msgid \"a\"\nmsgstr b\n";
    {
        std::ofstream huge(dir / "po/huge.po");
        huge << std::string(Catalogue::kMaxBytes + 10, '#');
    }
    ash::Assets assets(dir.string());
    std::string error;
    auto good = Catalogue::load(assets, "po/de.po", error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->text("Quit"), "Beenden");
    EXPECT_FALSE(Catalogue::load(assets, "po/bad.po", error));
    EXPECT_EQ(error, "po/bad.po: line 2: a quoted string is expected");
    EXPECT_FALSE(Catalogue::load(assets, "po/huge.po", error));
    EXPECT_NE(error.find("po/huge.po: "), std::string::npos) << error;
    EXPECT_NE(error.find("more than a catalogue may have"), std::string::npos) << error;
    EXPECT_FALSE(Catalogue::load(assets, "po/none.po", error));
    EXPECT_NE(error.find("po/none.po"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

TEST(Translation, LooksTextsUpInTheChosenCatalogueUntilEnglishAgain) {
    const auto before = ash::i18n::generation();
    ash::i18n::use(std::make_shared<Catalogue>(parsed(kGerman)), "de");
    EXPECT_NE(ash::i18n::generation(), before);
    EXPECT_EQ(ash::i18n::language(), "de");
    EXPECT_EQ(ash::i18n::tr("Quit"), "Beenden");
    EXPECT_EQ(ash::i18n::trc("key", "Back"), "Zurück");
    EXPECT_EQ(ash::i18n::trn("{} book", "{} books", 2), "{} Bücher");
    EXPECT_EQ(ash::i18n::tr("Not there"), "Not there");
    ash::i18n::use(nullptr, "de");
    EXPECT_EQ(ash::i18n::language(), "");
    EXPECT_EQ(ash::i18n::tr("Quit"), "Quit");
    EXPECT_EQ(ash::i18n::trn("{} book", "{} books", 1), "{} book");
}

}  // namespace

namespace {

TEST(Translation, AFormatTextWhosePlaceholdersDoNotFitFallsBackToEnglish) {
    std::string error;
    auto c = Catalogue::parse("msgid \"{}: drop\"\nmsgstr \"{} {}: ablegen\"\n\nmsgid \"{} key\"\nmsgstr \"Taste {}\"\n", error);
    ASSERT_TRUE(c) << error;
    ash::i18n::use(std::make_shared<Catalogue>(std::move(*c)), "de");
    EXPECT_EQ(ash::i18n::trf("{} key", "E"), "Taste E");
    EXPECT_EQ(ash::i18n::trf("{}: drop", "Space"), "Space: drop");  // two placeholders, one argument
    EXPECT_EQ(ash::i18n::trf("{} and {}", "one"), "{} and {}");       // the caller's own fault, shown as written
    ash::i18n::use(nullptr, {});
}

}  // namespace
