// Key bindings: what is stored, what a damaged entry gives, and the key map the input reads.
#include "Scripts/KeyBindings.h"

#include <ash/i18n/Catalogue.h>
#include <ash/i18n/Translation.h>
#include <ash/input/Input.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace ashgrove;
using ash::Key;

namespace {

const KeyAction& action(std::string_view name) { return *KeyBindings::find(name); }

TEST(KeyBindings, DefaultsAreTheGamesKeysAndMakeNoMap) {
    ash::Prefs p;
    EXPECT_EQ(KeyBindings::boundKey(p, action("Forward")), Key::W);
    EXPECT_EQ(KeyBindings::boundKey(p, action("Interact")), Key::E);
    EXPECT_EQ(KeyBindings::boundKey(p, action("Throw")), Key::LeftShift);
    EXPECT_TRUE(KeyBindings::keyMap(p).empty());
}

struct StoredCase {
    const char* name;
    int stored;
    Key expected;
};

class StoredBinding : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredBinding, AStoredNumberThatNamesNoBindableKeyGivesTheDefault) {
    ash::Prefs p;
    p.setInt("Key.Interact", GetParam().stored);
    EXPECT_EQ(KeyBindings::boundKey(p, action("Interact")), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredBinding,
    ::testing::Values(StoredCase{"G", int(Key::G), Key::G}, StoredCase{"Negative", -3, Key::E},
                      StoredCase{"Unknown", int(Key::Unknown), Key::E}, StoredCase{"PastTheLast", 100000, Key::E},
                      StoredCase{"Escape", int(Key::Escape), Key::E}, StoredCase{"Return", int(Key::Return), Key::E},
                      StoredCase{"Arrow", int(Key::Up), Key::E}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyBindings, TakingAnotherActionsKeySwapsThem) {
    ash::Prefs p;
    EXPECT_TRUE(KeyBindings::bind(p, action("Forward"), Key::E));
    EXPECT_EQ(KeyBindings::boundKey(p, action("Forward")), Key::E);
    EXPECT_EQ(KeyBindings::boundKey(p, action("Interact")), Key::W);
    EXPECT_FALSE(KeyBindings::bind(p, action("Forward"), Key::Tab));
    EXPECT_EQ(KeyBindings::boundKey(p, action("Forward")), Key::E);

    ash::Input in;
    in.setKeyMap(KeyBindings::keyMap(p));
    in.keyboardKey(Key::E, true);
    in.beginFrame();
    EXPECT_TRUE(in.keyHeld(Key::W)) << "E walks forward now";
    EXPECT_FALSE(in.keyHeld(Key::E));
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 1);
    in.keyboardKey(Key::E, false);
    in.keyboardKey(Key::W, true);
    in.beginFrame();
    EXPECT_TRUE(in.keyDown(Key::E)) << "W interacts";

    KeyBindings::reset(p);
    EXPECT_TRUE(KeyBindings::keyMap(p).empty());
}

TEST(KeyBindings, AMovedKeyLeavesItsOldKeyDoingNothingAndScriptsNameGameKeys) {
    ash::Prefs p;
    KeyBindings::bind(p, action("Crouch"), Key::LeftCtrl);
    ash::Input in;
    in.setKeyMap(KeyBindings::keyMap(p));
    in.keyboardKey(Key::C, true);
    in.beginFrame();
    EXPECT_FALSE(in.anyKeyDown());
    in.keyboardKey(Key::LeftCtrl, true);
    in.keyEvent(Key::R, true);  // a script or a pad: the game's own key
    in.beginFrame();
    EXPECT_TRUE(in.keyDown(Key::C));
    EXPECT_TRUE(in.keyDown(Key::R));
    EXPECT_FALSE(in.keyHeld(Key::LeftCtrl));
}

}  // namespace

namespace {

// What a key is called on the menu: the keyboard's label (the driver's, under the player's
// layout), the named keys in the player's language, the game's own name turned into that word
// where there is no driver.
struct CaptionCase {
    const char* name;
    Key key;
    const char* label;  // the driver's label; nullptr: no driver (the game's own name)
    const char* english, *german;
};

class KeyCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(KeyCaption, IsTheKeyboardsLabelWithNamedKeysInThePlayersLanguage) {
    const CaptionCase& c = GetParam();
    ash::Input in;
    if (c.label) in.setKeyLabeler([&](Key k) { return k == c.key ? std::string(c.label) : std::string(); });
    EXPECT_EQ(KeyBindings::caption(in, c.key), c.english);
    std::string error;
    auto german = ash::i18n::Catalogue::parse(R"po(
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

msgctxt "key"
msgid "Space"
msgstr "Leertaste"

msgctxt "key"
msgid "Left Shift"
msgstr "Umschalt links"

msgid "Space"
msgstr "Weltraum"
)po", error);
    ASSERT_TRUE(german) << error;
    ash::i18n::use(std::make_shared<ash::i18n::Catalogue>(std::move(*german)), "de");
    EXPECT_EQ(KeyBindings::caption(in, c.key), c.german);
    ash::i18n::use(nullptr, {});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCaption,
    ::testing::Values(CaptionCase{"SpaceFromTheDriver", Key::Space, "Space", "Space", "Leertaste"},
                      CaptionCase{"ShiftWithoutADriver", Key::LeftShift, nullptr, "Left Shift", "Umschalt links"},
                      CaptionCase{"ShiftFromTheDriver", Key::LeftShift, "Left Shift", "Left Shift", "Umschalt links"},
                      // Untranslated named keys stay English; letters are the layout's own.
                      CaptionCase{"AltNotTranslated", Key::LeftAlt, "Left Alt", "Left Alt", "Left Alt"},
                      CaptionCase{"LetterUnderAzerty", Key::W, "Z", "Z", "Z"},
                      CaptionCase{"LetterWithoutADriver", Key::E, nullptr, "E", "E"},
                      // A driver that names the key in its own words is believed.
                      CaptionCase{"DriversOwnWord", Key::Space, "Espace", "Espace", "Espace"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
