// Labels read in the current language: the English text stays the key, the layout follows a
// change of language, and a label code filled in itself is left as it is.
#include <ash/i18n/Catalogue.h>
#include <ash/i18n/Translation.h>
#include <ash/render/Overlay.h>
#include <ash/ui/Dropdown.h>
#include <ash/ui/Text.h>

#include <gtest/gtest.h>

#include "UiKit.h"

namespace {

constexpr const char* kSpanish = R"po(msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

msgid "Quit"
msgstr "Salir del juego"

msgctxt "key"
msgid "Back"
msgstr "Retroceder"

msgid "Back"
msgstr "Volver"
)po";

struct Spanish {
    Spanish() {
        std::string error;
        auto c = ash::i18n::Catalogue::parse(kSpanish, error);
        EXPECT_TRUE(c) << error;
        ash::i18n::use(std::make_shared<ash::i18n::Catalogue>(std::move(*c)), "es");
    }
    ~Spanish() { ash::i18n::use(nullptr, {}); }
};

std::u32string letters(const ash::TextLayout& l) {
    std::u32string out;
    for (const auto& g : l.glyphs) out.push_back(g.codepoint);
    return out;
}

TEST(TranslatedText, ShowsTheTranslationAndLaysOutAgainWhenTheLanguageChanges) {
    uitest::Ui ui;
    auto& o = ui.box("Label", {0, 0}, {400, 40}, nullptr, false);
    auto& t = o.addComponent<ash::Text>();
    t.text = "Quit";
    ui.frame();
    EXPECT_EQ(letters(t.layout()), U"Quit");
    {
        Spanish es;
        ui.frame();
        EXPECT_EQ(t.shown(), "Salir del juego");
        EXPECT_EQ(letters(t.layout()), U"Salir del juego");  // the same text, a new layout
        EXPECT_EQ(t.text, "Quit");
        t.translate = false;
        EXPECT_EQ(letters(t.layout()), U"Quit");
        t.translate = true;
        t.context = "key";
        t.text = "Back";
        EXPECT_EQ(letters(t.layout()), U"Retroceder");
        t.context.clear();
        EXPECT_EQ(letters(t.layout()), U"Volver");
        t.text = "Not in the catalogue";
        EXPECT_EQ(t.shown(), "Not in the catalogue");
    }
    t.text = "Quit";
    EXPECT_EQ(letters(t.layout()), U"Quit");  // English again
}

TEST(TranslatedText, AnOpenDropdownListsItsOptionsInTheLanguage) {
    uitest::Ui ui;
    auto& o = ui.box("Choice", {100, 400}, {300, 30});
    auto& d = o.addComponent<ash::Dropdown>();
    d.options = {"Quit", "Back"};
    d.open();
    Spanish es;
    ui.frame();
    int letters = 0;
    for (const auto& q : ui.scene().service<ash::render::Overlay>().screen) letters += q.texture != nullptr;
    EXPECT_EQ(letters, 13 + 6);  // "Salirdeljuego" and "Volver": spaces draw nothing
}

}  // namespace
