// Every catalogue against the game: complete, current with the scenes and code, its
// placeholders and letters usable, and every text fitting the widget it lands in, in every
// language, on a wide and a narrow screen.
#include "LanguageKit.h"

#include "Scripts/HudDisplay.h"
#include "Scripts/KeyBindButton.h"
#include "Scripts/Languages.h"
#include "Scripts/MenuController.h"
#include "Scripts/PrefKeys.h"

#include <ash/i18n/Catalogue.h>
#include <ash/render/Quality.h>
#include <ash/render/Screen.h>
#include <ash/ui/Dropdown.h>
#include <ash/ui/Font.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/Slider.h>
#include <ash/ui/Text.h>
#include <ash/ui/Utf8.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

using namespace ashgrove;
using namespace langtest;
using ash::i18n::Catalogue;

namespace {

const Catalogue& catalogueOf(std::string_view code) {
    static std::map<std::string, Catalogue, std::less<>> loaded;
    auto it = loaded.find(code);
    if (it == loaded.end()) {
        ash::Assets assets;
        std::string error;
        auto c = Catalogue::load(assets, "po/" + std::string(code) + ".po", error);
        EXPECT_TRUE(c) << error;
        it = loaded.emplace(std::string(code), c ? std::move(*c) : Catalogue{}).first;
    }
    return it->second;
}

std::vector<std::string> languageCodes() {
    std::vector<std::string> out;
    for (const auto& l : Languages::all()) out.emplace_back(l.code);
    return out;
}

// ---- the catalogues themselves ---------------------------------------------------------------

TEST(Catalogues, TheTemplateIsCurrentWithTheScenesAndTheCode) {
    const std::string cmd = std::string("python3 ") + ASHGROVE_SOURCE_DIR + "/tools/i18n/extract.py --check";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "run tools/i18n/extract.py and commit its output";
}

class EveryCatalogue : public testing::TestWithParam<std::string> {};

TEST_P(EveryCatalogue, TranslatesEveryTextOfTheTemplate) {
    const Catalogue& c = catalogueOf(GetParam());
    std::string error;
    ash::Assets assets;
    auto text = assets.readFile("po/ashgrove.pot");
    ASSERT_TRUE(text);
    // The template's header is a placeholder; its messages are what counts.
    auto pot = Catalogue::parse(*text, error);
    ASSERT_TRUE(pot) << error;
    EXPECT_EQ(c.header("Language"), GetParam());
    for (const auto& m : pot->messages()) {
        const bool has = m.idPlural.empty() ? c.find(m.id, m.context) != nullptr
                                            : c.plural(m.id, m.idPlural, 2, m.context) != m.idPlural ||
                                                  GetParam() == "en";
        EXPECT_TRUE(has) << GetParam() << ": no translation of \"" << m.id << "\"";
    }
    for (const auto& m : c.messages()) {
        EXPECT_TRUE(m.translated()) << GetParam() << " line " << m.line << ": \"" << m.id << "\" is fuzzy or empty";
        const bool inTemplate = std::any_of(pot->messages().begin(), pot->messages().end(), [&](const auto& t) {
            return t.id == m.id && t.context == m.context;
        });
        EXPECT_TRUE(inTemplate) << GetParam() << ": \"" << m.id << "\" is no longer shown";
    }
}

TEST(Catalogues, TheEnglishOneKeepsEveryTextAsTheGameWritesIt) {
    // Message texts, tags and names are quoted in the game's design and matched by the code: the
    // English catalogue may not reword them.
    for (const auto& m : catalogueOf("en").messages()) {
        ASSERT_EQ(m.strings.size(), m.idPlural.empty() ? 1u : 2u) << m.id;
        EXPECT_EQ(m.strings[0], m.id) << "line " << m.line;
        if (!m.idPlural.empty()) {
            EXPECT_EQ(m.strings[1], m.idPlural) << "line " << m.line;
        }
    }
}

// Placeholders: fmt's "{}", "{0}", and named ones such as "{count}".
std::multiset<std::string> placeholders(std::string_view s) {
    static const std::regex re(R"(\{[0-9A-Za-z_]*\})");
    std::multiset<std::string> out;
    std::string str(s);
    for (auto it = std::sregex_iterator(str.begin(), str.end(), re); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

TEST_P(EveryCatalogue, KeepsThePlaceholdersAndTheFontHasEveryLetter) {
    const Catalogue& c = catalogueOf(GetParam());
    ash::Assets assets;
    auto font = ash::Font::defaultFont(assets);
    ASSERT_NE(font, nullptr);
    for (const auto& m : c.messages()) {
        for (const std::string& s : m.strings) {
            EXPECT_EQ(placeholders(s), placeholders(m.id)) << GetParam() << " line " << m.line << ": \"" << s << "\"";
            for (char32_t cp : ash::ui::decodeUtf8(s)) {
                if (cp == U'\n') continue;
                EXPECT_TRUE(font->hasGlyph(cp)) << GetParam() << ": U+" << std::hex << unsigned(cp) << " in \"" << s << "\"";
            }
        }
    }
    // The menu lists each language in its own name.
    for (const auto& l : Languages::all())
        for (char32_t cp : ash::ui::decodeUtf8(std::string(l.name))) EXPECT_TRUE(font->hasGlyph(cp)) << l.name;
}

TEST_P(EveryCatalogue, NamesEveryQualityLevelOfTheEngine) {
    // The engine names its levels in English and may add one: the menu's list must not show it
    // untranslated.
    const Catalogue& c = catalogueOf(GetParam());
    for (const std::string& name : ash::render::Quality::names()) EXPECT_NE(c.find(name), nullptr) << name;
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryCatalogue, testing::ValuesIn(languageCodes()),
                         [](const auto& info) { return info.param; });

// ---- the fit -----------------------------------------------------------------------------------

struct Screen {
    const char* name;
    int width, height;
};
const Screen kScreens[] = {{"Wide16x9", 1280, 720}, {"Narrow4x3", 1024, 768}, {"Phone20x9", 2400, 1080}, {"Portrait9x20", 1080, 2400}};

// Why `text` does not fit `text`'s widget when laid out there, or "" when it does: each line
// within the width, the lines within the height, and lines broken only at spaces.
std::string misfitAt(ash::Text& widget, std::string_view text, const ash::UiRect& rect, float size);

// A label with a minFontSize shrinks until it fits (down to that size): it fits when it does there.
std::string misfit(ash::Text& widget, std::string_view text, const ash::UiRect& rect) {
    std::string why = misfitAt(widget, text, rect, widget.fontSize);
    if (why.empty() || widget.minFontSize <= 0 || widget.minFontSize >= widget.fontSize) return why;
    return misfitAt(widget, text, rect, widget.minFontSize);
}

std::string misfitAt(ash::Text& widget, std::string_view text, const ash::UiRect& rect, float size) {
    ash::Font* font = widget.usedFont();
    if (!font) return "no font";
    const ash::TextStyle style{size, widget.alignment, widget.wrap, widget.lineSpacing};
    const ash::TextLayout l = ash::layoutText(*font, text, style, rect);
    // Each glyph's place in the text: a line that starts right after a letter broke a word
    // (a break at a space drops the space; one at '\n' follows the newline).
    std::u32string cps;
    for (char32_t c : ash::ui::decodeUtf8(std::string(text)))
        if (c != U'\r') cps.push_back(c == U'\t' ? U' ' : c);
    std::vector<std::size_t> source(l.glyphs.size());
    std::size_t c = 0;
    for (std::size_t g = 0; g < l.glyphs.size(); ++g) {
        while (c < cps.size() && cps[c] != l.glyphs[g].codepoint) ++c;
        source[g] = c++;
    }
    const float tolerance = 0.5f;
    std::ostringstream why;
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        const ash::TextLine& line = l.lines[i];
        if (line.width > rect.width() + tolerance)
            why << "line " << i + 1 << " is " << line.width << " wide in " << rect.width() << "; ";
        if (i > 0 && line.count > 0) {
            const std::size_t at = source[std::size_t(line.first)];
            if (at > 0 && cps[at - 1] != U' ' && cps[at - 1] != U'\n') why << "a word is broken before line " << i + 1 << "; ";
        }
    }
    const float height = l.lines.empty() ? 0 : l.bounds.height();
    if (height > rect.height() + tolerance)
        why << l.lines.size() << " lines are " << height << " high in " << rect.height() << "; ";
    return why.str();
}

ash::UiRect rectOf(ash::SceneObject& o) { return ash::placementOf(o).rect; }

class TextFit : public testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        ash::render::Screen::setSize(GetParam().width, GetParam().height);
    }
    void TearDown() override { ash::render::Screen::setSize(1280, 720); }

    // Every message of every catalogue whose note names a widget of `sceneName`, laid out there.
    void checkBoxes(Game& g, const std::string& sceneName) {
        int checked = 0;
        for (const std::string& code : languageCodes()) {
            for (const auto& m : catalogueOf(code).messages()) {
                for (const std::string& note : m.notes) {
                    if (!note.starts_with("box: ")) continue;
                    std::istringstream in(note.substr(5));
                    std::string scene, path;
                    in >> scene >> path;
                    if (scene != sceneName) continue;
                    ash::SceneObject* o = g.at(path);
                    ASSERT_NE(o, nullptr) << "the note of \"" << m.id << "\" names no object: " << note;
                    // A dropdown shows its texts in its caption and in rows as wide as itself.
                    ash::Text* t = o->getComponent<ash::Text>();
                    ash::UiRect rect = rectOf(*o);
                    if (auto* d = o->getComponent<ash::Dropdown>()) {
                        t = d->captionText.get();
                        ASSERT_NE(t, nullptr) << path;
                    }
                    ASSERT_NE(t, nullptr) << "the note of \"" << m.id << "\" names no label: " << note;
                    if (!o->getComponent<ash::Dropdown>()) rect = rectOf(t->object());
                    for (const std::string& s : m.strings) {
                        EXPECT_EQ(misfit(*t, s, rect), "") << code << ": \"" << s << "\" in " << path;
                        ++checked;
                    }
                }
            }
        }
        EXPECT_GT(checked, 0) << "no catalogue text lands in " << sceneName;
    }

    // The label's own text as the player reads it now.
    void checkShown(ash::Text* t, const std::string& what) {
        ASSERT_NE(t, nullptr) << what;
        EXPECT_EQ(misfit(*t, t->shown(), rectOf(t->object())), "")
            << ash::i18n::language() << ": " << what << ": \"" << t->shown() << "\"";
    }
};

TEST_P(TextFit, EveryTextOfTheScenesFitsItsWidget) {
    for (const char* scene : {"Menu", "IntroScene", "Scene", "TrappScen"}) {
        SCOPED_TRACE(scene);
        Game g(folder(std::string("fit-") + scene));
        ASSERT_TRUE(g.open(scene));
        checkBoxes(g, scene);
    }
}

TEST_P(TextFit, TheMenusTextsPutTogetherInCodeFitInEveryLanguage) {
    for (bool touch : {false, true}) {
        for (const auto& lang : Languages::all()) {
            SCOPED_TRACE(std::string(lang.code) + (touch ? " touch" : " desktop"));
            const fs::path dir = folder(std::string("fitcode-") + std::string(lang.code));
            std::ofstream(dir / "prefs.json") << "{\"Language\": " << lang.id << "}";
            Game g(dir, {}, touch);
            ASSERT_TRUE(g.open("Menu"));
            ASSERT_EQ(ash::i18n::language(), lang.code);
            MenuController* m = g.get<MenuController>("Menu");
            ASSERT_NE(m, nullptr);
            checkShown(m->howToText.get(), "How to play");
            if (touch) continue;
            for (auto& b : m->keyButtons) {
                ASSERT_TRUE(b);
                auto* label = b->label.get();
                checkShown(label, b->action);
                b->Listen();
                checkShown(label, b->action + " (listening)");
                b->refresh();
            }
            for (int diff = 1; diff <= 4; ++diff) {
                m->diffSlider->setValue(float(diff));
                checkShown(m->diffText.get(), "difficulty " + std::to_string(diff));
            }
            // Dropdowns: every option in the caption, and as a row of the open list.
            for (ash::Dropdown* d : {m->QualityDropdown.get(), m->languageDropdown.get()}) {
                ASSERT_NE(d, nullptr);
                ash::Text* caption = d->captionText.get();
                std::vector<std::string> options = d->options;
                // The first row of the languages names whichever language the system speaks.
                if (d == m->languageDropdown.get())
                    for (const auto& other : Languages::all()) options.push_back(ash::i18n::trf("System ({})", other.name));
                for (const std::string& option : options)
                    EXPECT_EQ(misfit(*caption, ash::i18n::tr(option), rectOf(d->object())), "")
                        << lang.code << ": \"" << ash::i18n::tr(option) << "\" in " << d->object().path();
            }
        }
    }
}

TEST_P(TextFit, ThreeCaptionsFitTheirBox) {
    // The longest three captions of each language, shown at once.
    Game g(folder("fitcaptions"));
    ASSERT_TRUE(g.open("Scene"));
    auto* box = g.get<ash::Text>("UI/Captions/Line");
    ASSERT_NE(box, nullptr);
    for (const std::string& code : languageCodes()) {
        std::vector<std::string> captions;
        for (const auto& m : catalogueOf(code).messages())
            for (const std::string& note : m.notes)
                if (note == "box: Scene UI/Captions/Line") captions.push_back(m.strings[0]);
        ASSERT_GE(captions.size(), 3u) << code;
        std::sort(captions.begin(), captions.end(), [](auto& a, auto& b) { return a.size() > b.size(); });
        const std::string three = captions[0] + "\n" + captions[1] + "\n" + captions[2];
        EXPECT_EQ(misfit(*box, three, rectOf(box->object())), "") << code << ": " << three;
    }
}

TEST_P(TextFit, TheExitsRefusalFitsForEveryCountOfBooks) {
    Game g(folder("fitrefusal"));
    ASSERT_TRUE(g.open("Scene"));
    auto* hud = g.get<HudDisplay>("UI");
    ASSERT_NE(hud, nullptr);
    ash::Text* box = hud->BookF.get();
    ASSERT_NE(box, nullptr);
    for (const auto& lang : Languages::all()) {
        auto c = std::make_shared<Catalogue>(catalogueOf(lang.code));
        ash::i18n::use(c, std::string(lang.code));
        for (int books = 0; books <= 8; ++books) {
            const std::string text = hud->refusal(books);
            EXPECT_EQ(misfit(*box, text, rectOf(box->object())), "") << lang.code << ": \"" << text << "\"";
        }
    }
    ash::i18n::use(nullptr, {});
    EXPECT_EQ(hud->refusal(6), "The door will not open. Two books are still missing from the house.");
}

INSTANTIATE_TEST_SUITE_P(Screens, TextFit, testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

// The check itself: a text that is too long, too tall or broken inside a word is caught.
TEST(TextFitCheck, CatchesWhatDoesNotFit) {
    Game g(folder("fitself"));
    ASSERT_TRUE(g.open("Menu"));
    auto* quit = g.get<ash::Text>("Canvas/MainPage/Nav/Quit/Label");
    ASSERT_NE(quit, nullptr);
    const ash::UiRect r = rectOf(quit->object());
    EXPECT_EQ(misfit(*quit, "Quit", r), "");
    EXPECT_NE(misfit(*quit, "Beenden und das Spiel ganz und gar verlassen", r).find("high"), std::string::npos);
    EXPECT_NE(misfit(*quit, "Ausgangstürschlüsselbundhalterungsvorrichtung", r).find("broken"), std::string::npos);
    const bool wrapped = quit->wrap;
    quit->wrap = false;
    EXPECT_NE(misfit(*quit, "Beenden und das Spiel ganz verlassen", r).find("wide"), std::string::npos);
    quit->wrap = wrapped;
}

}  // namespace
