#include "Scripts/MenuController.h"

#include "Scripts/KeyBindButton.h"
#include "Scripts/KeyBindings.h"
#include "Scripts/OptionsPanel.h"
#include "Scripts/Languages.h"
#include "Scripts/PlayerOptions.h"
#include "Scripts/PrefKeys.h"

#include <ash/audio/AudioSource.h>
#include <ash/i18n/Translation.h>
#include <ash/render/Environment.h>
#include <ash/render/PostEffects.h>
#include <ash/render/Quality.h>
#include <ash/ui/Dropdown.h>
#include <ash/ui/Slider.h>
#include <ash/ui/Text.h>
#include <ash/ui/Toggle.h>
#include <ash/ui/UiSystem.h>
#include <ash/ui/Widget.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace ashgrove {

void MenuController::describe(ash::TypeBuilder<MenuController>& t) {
    t.field("postProcess", &MenuController::postProcess)
        .field("imageEffectsToggle", &MenuController::imageEffectsToggle)
        .field("enchancementsToggle", &MenuController::enchancementsToggle)
        .field("extraLocksToggle", &MenuController::extraLocksToggle)
        .field("nightmareToggle", &MenuController::nightmareToggle)
        .field("itemToggle", &MenuController::itemToggle)
        .field("vornaToggle", &MenuController::vornaToggle)
        .field("babyToggle", &MenuController::babyToggle)
        .field("momToggle", &MenuController::momToggle)
        .field("thaelisToggle", &MenuController::thaelisToggle)
        .field("darkerToggle", &MenuController::darkerToggle)
        .field("diffText", &MenuController::diffText)
        .field("diffSlider", &MenuController::diffSlider)
        .field("QualityDropdown", &MenuController::QualityDropdown)
        .field("languageDropdown", &MenuController::languageDropdown)
        .field("fireDropdown", &MenuController::fireDropdown)
        .field("padPage", &MenuController::padPage)
        .field("padDropdowns", &MenuController::padDropdowns)
        .field("keyButtons", &MenuController::keyButtons)
        .field("diffInfo", &MenuController::diffInfo)
        .field("options", &MenuController::options)
        .field("firstFocus", &MenuController::firstFocus)
        .field("mainPage", &MenuController::mainPage)
        .field("controlsPage", &MenuController::controlsPage)
        .field("howToPage", &MenuController::howToPage)
        .field("howToText", &MenuController::howToText)
        .field("displayPage", &MenuController::displayPage)
        .field("calibratePage", &MenuController::calibratePage)
        .field("calibrateFocus", &MenuController::calibrateFocus)
        .state("loading", &MenuController::loading_)
        .method("OnIEToggleChanged", &MenuController::OnIEToggleChanged)
        .method("OnGEToggleChanged", &MenuController::OnGEToggleChanged)
        .method("OnVornaToggleChanged", &MenuController::OnVornaToggleChanged)
        .method("OnExtlToggleChanged", &MenuController::OnExtlToggleChanged)
        .method("OnNMToggleChanged", &MenuController::OnNMToggleChanged)
        .method("OnEnemyToggleChanged", &MenuController::OnEnemyToggleChanged)
        .method("OnDarkerChanged", &MenuController::OnDarkerChanged)
        .method("OnQualityChanged", &MenuController::OnQualityChanged)
        .method("OnDiffChanged", &MenuController::OnDiffChanged)
        .method("Contunie", &MenuController::Contunie)
        .method("QuitButton", &MenuController::QuitButton)
        .method("OnLanguageChanged", &MenuController::OnLanguageChanged)
        .method("OnFireButtonChanged", &MenuController::OnFireButtonChanged)
        .method("OnPadChanged", &MenuController::OnPadChanged)
        .method("ShowPad", &MenuController::ShowPad)
        .method("ResetBindings", &MenuController::ResetBindings)
        .method("BindingsChanged", &MenuController::BindingsChanged)
        .method("ShowMain", &MenuController::ShowMain)
        .method("ShowControls", &MenuController::ShowControls)
        .method("ShowHowTo", &MenuController::ShowHowTo)
        .method("ShowDisplay", &MenuController::ShowDisplay)
        .method("ShowCalibration", &MenuController::ShowCalibration)
        .method("CalibrationDone", &MenuController::CalibrationDone);
}

// ---- opening the menu ----------------------------------------------------------------------

void MenuController::onStart() {
    // A game left while paused, or by death with the cursor held, leaves both behind.
    time().setScale(1);
    input().setCursorLocked(false);
    input().setCursorVisible(true);

    // Widgets may notify while they are set; the handlers store nothing until all are loaded.
    loading_ = true;
    loadWidgets();
    loadOptions();
    loading_ = false;
    OnIEToggleChanged();

    // First start: the brightness screen. A store without a file (headless runs, tests) could not
    // remember that it was seen and would ask on every start.
    if (calibratePage && !PrefKeys::BrightnessSet.on(prefs()) && !prefs().file().empty())
        ShowCalibration();
    else
        ShowMain();
}

void MenuController::onFrame() {
    // Escape (a pad's Start or Back) leaves a page for the main one, unless a key is being bound.
    if (!input().keyDown(ash::Key::Escape) || !mainPage || mainPage->activeSelf()) return;
    for (auto& b : keyButtons)
        if (b && b->holdsEscape()) return;
    ShowMain();
}

namespace {
void loadToggle(const ash::Ref<ash::Toggle>& t, bool on) {
    if (t) t->setIsOnWithoutNotify(on);
}
}  // namespace

namespace {
// The engine names its quality levels in English; listed here for the catalogue (the catalogues'
// test holds every name of Quality::names() to a translation).
[[maybe_unused]] constexpr const char* kQualityNames[] = {
    ash::i18n::mark("Very Low"), ash::i18n::mark("Low"),       ash::i18n::mark("Medium"),
    ash::i18n::mark("High"),     ash::i18n::mark("Very High"), ash::i18n::mark("Ultra")};
}  // namespace

void MenuController::loadWidgets() {
    const ash::Prefs& p = prefs();
    setNightmareFog();
    if (!imageEffectsToggle) reportMissing("imageEffectsToggle");
    loadToggle(imageEffectsToggle, PrefKeys::IE.on(p));
    loadToggle(extraLocksToggle, PrefKeys::ExtraLocks.on(p));
    loadToggle(itemToggle, PrefKeys::Item.on(p));
    loadToggle(nightmareToggle, PrefKeys::Nightmare.on(p));
    loadToggle(enchancementsToggle, PrefKeys::GE.on(p));
    loadToggle(vornaToggle, PrefKeys::Vorna.on(p));
    loadToggle(momToggle, PrefKeys::Mom.on(p));
    loadToggle(babyToggle, PrefKeys::Baby.on(p));
    loadToggle(thaelisToggle, PrefKeys::Thael.on(p));
    loadToggle(darkerToggle, PrefKeys::Darker.on(p));

    if (auto* d = QualityDropdown.get()) {
        // The engine's own level names, whatever the scene listed.
        d->options = ash::render::Quality::names();
        d->setValueWithoutNotify(PrefKeys::Quality.read(p));
        ash::render::Quality::set(d->value(), true);
    } else {
        reportMissing("QualityDropdown", "is not set; the quality level is not shown");
        ash::render::Quality::set(PrefKeys::Quality.read(p), true);
    }

    const int diff = PrefKeys::Diff.read(p);
    if (auto* s = diffSlider.get()) {
        s->setValueWithoutNotify(float(diff));
        // The text and the lock follow the slider as loaded, without the click or a store.
        showDifficulty(int(std::trunc(s->value())));
    } else {
        reportMissing("diffSlider", "is not set; the difficulty is not shown");
        showDifficulty(std::clamp(diff, kMinDiff, kMaxDiff));
    }
    setFogDistances();
}

void MenuController::loadOptions() {
    if (auto* o = options.get()) o->load();
    if (auto* d = fireDropdown.get()) {
        using ash::MouseButton;
        d->options.clear();
        for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
            d->options.push_back(PlayerOptions::mouseButtonName(b));
        d->setValueWithoutNotify(int(PlayerOptions::fireButton(prefs())));
    }
    loadPad();
    // A damaged store reads as defaults: put the program in line with what the menu shows.
    PlayerOptions::apply(runtime());
    composeTexts();
}

void MenuController::composeTexts() {
    for (auto& b : keyButtons)
        if (b) b->refresh();
    if (auto* t = howToText.get()) {
        t->text = howToPlay();
        t->translate = false;  // put together from translated parts
    }
    if (auto* d = languageDropdown.get()) {
        d->options = Languages::menuRows(runtime());
        d->setValueWithoutNotify(Languages::rowOf(PrefKeys::Language.read(prefs())));
    }
}

void MenuController::loadPad() {
    for (std::size_t i = 0; i < padDropdowns.size() && i < kPadActions.size(); ++i) {
        auto* d = padDropdowns[i].get();
        if (!d) continue;
        d->options.clear();
        for (int b : kPadButtons) d->options.push_back(PadBindings::buttonName(b));
        const int bound = PadBindings::bound(prefs(), kPadActions[i]);
        d->setValueWithoutNotify(int(std::find(kPadButtons.begin(), kPadButtons.end(), bound) - kPadButtons.begin()));
    }
}

void MenuController::OnPadChanged() {
    if (loading_) return;
    // The one whose choice differs from the store is the one the player changed.
    for (std::size_t i = 0; i < padDropdowns.size() && i < kPadActions.size(); ++i) {
        auto* d = padDropdowns[i].get();
        if (!d) continue;
        const int chosen = kPadButtons[std::size_t(std::clamp(d->value(), 0, int(kPadButtons.size()) - 1))];
        if (chosen != PadBindings::bound(prefs(), kPadActions[i])) {
            PadBindings::bind(prefs(), kPadActions[i], chosen);
            break;
        }
    }
    loadPad();  // a swap shows on the other action's row too
    optionsChanged();
}

void MenuController::ShowPad() {
    loadPad();
    showPage(padPage.get());
}

void MenuController::OnFireButtonChanged() {
    if (loading_ || !fireDropdown) return;
    PrefKeys::MouseFire.write(prefs(), std::clamp(fireDropdown->value(), 0, 2));
    save();
    composeTexts();
}

void MenuController::OnLanguageChanged() {
    if (loading_) return;
    if (!languageDropdown) {
        reportMissing("languageDropdown", "is not set; the language is not stored");
        return;
    }
    PrefKeys::Language.write(prefs(), Languages::idOfRow(languageDropdown->value()));
    save();
    PlayerOptions::apply(runtime());
    composeTexts();
}

// ---- the game's settings ---------------------------------------------------------------------

void MenuController::save() { prefs().save(); }

void MenuController::storeToggle(const ash::Ref<ash::Toggle>& t, const char* field, const IntPref& key) {
    if (!t) {
        reportMissing(field, "is not set; its setting is not stored");
        return;
    }
    key.write(prefs(), t->isOn() ? 1 : 0);
}

void MenuController::OnIEToggleChanged() {
    if (loading_) return;
    storeToggle(imageEffectsToggle, "imageEffectsToggle", PrefKeys::IE);
    if (auto* post = postProcess.get())
        post->setEnabled(imageEffectsToggle && imageEffectsToggle->isOn());
    else
        reportMissing("postProcess", "is not set; image effects are not shown in the menu");
    save();
}

void MenuController::OnGEToggleChanged() {
    if (loading_) return;
    storeToggle(enchancementsToggle, "enchancementsToggle", PrefKeys::GE);
    save();
}

void MenuController::OnVornaToggleChanged() {
    if (loading_) return;
    storeToggle(vornaToggle, "vornaToggle", PrefKeys::Vorna);
    save();
}

void MenuController::OnExtlToggleChanged() {
    if (loading_) return;
    storeToggle(extraLocksToggle, "extraLocksToggle", PrefKeys::ExtraLocks);
    save();
}

void MenuController::OnNMToggleChanged() {
    if (loading_) return;
    storeToggle(nightmareToggle, "nightmareToggle", PrefKeys::Nightmare);
    setNightmareFog();
    save();
}

void MenuController::OnEnemyToggleChanged() {
    // While loading, later toggles still hold their scene values: storing them would lose the
    // player's settings.
    if (loading_) return;
    storeToggle(itemToggle, "itemToggle", PrefKeys::Item);
    storeToggle(momToggle, "momToggle", PrefKeys::Mom);
    storeToggle(thaelisToggle, "thaelisToggle", PrefKeys::Thael);
    storeToggle(babyToggle, "babyToggle", PrefKeys::Baby);
    storeToggle(vornaToggle, "vornaToggle", PrefKeys::Vorna);
    save();
}

void MenuController::OnDarkerChanged() {
    if (loading_) return;
    storeToggle(darkerToggle, "darkerToggle", PrefKeys::Darker);
    setFogDistances();
    save();
}

void MenuController::OnQualityChanged() {
    if (loading_) return;
    if (!QualityDropdown) {
        reportMissing("QualityDropdown", "is not set; the quality level is not stored");
        return;
    }
    PrefKeys::Quality.write(prefs(), QualityDropdown->value());
    ash::render::Quality::set(QualityDropdown->value(), true);
    save();
}

void MenuController::OnDiffChanged() {
    if (loading_) return;
    if (!diffSlider) {
        reportMissing("diffSlider", "is not set; the difficulty is not stored");
        return;
    }
    if (auto* click = diffSlider->getComponent<ash::audio::AudioSource>())
        click->play();
    else
        reportMissing("diffSlider (its AudioSource)", "is not on the slider; the slider is silent");
    // The fraction dropped, and held to the four difficulties whatever the slider's range.
    const int value = std::clamp(int(std::trunc(diffSlider->value())), kMinDiff, kMaxDiff);
    PrefKeys::Diff.write(prefs(), value);
    save();
    showDifficulty(value);
}

std::string MenuController::difficultyInfo(int value) {
    // What the enemies' difficulty tables change (speed, sight, blows, knock-out time).
    using ash::i18n::mark;
    static const char* const kInfo[] = {
        mark("Slow enemies, light blows, long knock-outs"),
        mark("Enemies at their usual speed and strength"),
        mark("Faster enemies, farther sight, harder blows"),
        mark("Fastest enemies, hardest blows, darker fog"),
    };
    return value >= kMinDiff && value <= kMaxDiff ? kInfo[value - 1] : std::string();
}

void MenuController::showDifficulty(int value) {
    static constexpr const char* kNames[] = {ash::i18n::mark("Easy"), ash::i18n::mark("Normal"), ash::i18n::mark("Hard"),
                                             ash::i18n::mark("Extreme")};
    if (value >= kMinDiff && value <= kMaxDiff) {
        if (auto* t = diffInfo.get()) t->text = difficultyInfo(value);
        if (auto* t = diffText.get())
            t->text = kNames[value - 1];
        else
            reportMissing("diffText", "is not set; the difficulty's name is not shown");
    }
    if (auto* d = darkerToggle.get()) {
        // "Extreme" is played in the short fog: the toggle is on and cannot be changed.
        if (value == kMaxDiff) {
            if (loading_)
                d->setIsOnWithoutNotify(true);
            else
                d->setIsOn(true);
            d->interactable = false;
        } else {
            d->interactable = true;
        }
    } else {
        reportMissing("darkerToggle", "is not set; the darker fog cannot be chosen");
    }
}

void MenuController::setNightmareFog() {
    auto& env = scene().service<ash::render::Environment>();
    env.fogColor = PrefKeys::Nightmare.on(prefs()) ? ash::Color(1, 0, 0, 1) : ash::Color(0, 0, 0, 1);
}

void MenuController::setFogDistances() {
    auto& env = scene().service<ash::render::Environment>();
    const bool darker = PrefKeys::Darker.on(prefs());
    env.fogStart = darker ? kDarkerFogStart : kFogStart;
    env.fogEnd = darker ? kDarkerFogEnd : kFogEnd;
}

void MenuController::Contunie() { runtime().requestSceneLoad("IntroScene"); }

void MenuController::QuitButton() {
    save();
    runtime().requestQuit();
}

// ---- the player's options ------------------------------------------------------------------

void MenuController::optionsChanged() {
    PlayerOptions::apply(runtime());
    save();
}








void MenuController::ResetBindings() {
    // Every binding of the controls: the keys, the pad's buttons, the fire button.
    KeyBindings::reset(prefs());
    PadBindings::reset(prefs());
    PrefKeys::MouseFire.write(prefs(), PrefKeys::MouseFire.fallback);
    if (auto* d = fireDropdown.get()) d->setValueWithoutNotify(int(PlayerOptions::fireButton(prefs())));
    loadPad();
    BindingsChanged();
}

void MenuController::BindingsChanged() {
    for (auto& b : keyButtons)
        if (b) b->refresh();
    composeTexts();
    optionsChanged();
}

// ---- pages ---------------------------------------------------------------------------------

void MenuController::showPage(ash::SceneObject* page) {
    for (auto* p : {mainPage.get(), controlsPage.get(), howToPage.get(), displayPage.get(), calibratePage.get(),
                    padPage.get()})
        if (p) p->setActive(p == page);
    focusFirst(page);
}

void MenuController::ShowMain() {
    showPage(mainPage.get());
    if (auto* w = firstFocus.get()) scene().service<ash::UiSystem>().setFocus(w);
}

void MenuController::ShowControls() { showPage(controlsPage.get()); }

void MenuController::ShowDisplay() { showPage(displayPage.get()); }

void MenuController::ShowCalibration() {
    showPage(calibratePage.get());
    if (auto* w = calibrateFocus.get()) scene().service<ash::UiSystem>().setFocus(w);
}

void MenuController::CalibrationDone() {
    PrefKeys::BrightnessSet.write(prefs(), 1);
    save();
    ShowMain();
}

void MenuController::ShowHowTo() {
    composeTexts();
    showPage(howToPage.get());
}

void MenuController::focusFirst(ash::SceneObject* page) {
    // Keys and pads go on from the new page's first widget (the old focus is hidden now).
    if (auto* w = page ? page->getComponentInChildren<ash::Widget>() : nullptr)
        scene().service<ash::UiSystem>().setFocus(w);
}

std::string MenuController::howToPlay() const {
    using ash::i18n::tr;
    return tr("Find the door keys and the eight books hidden around the house, then escape through the "
              "front door. Keep out of sight: Mom and Baby chase what they see, Vorna lays traps, and "
              "looking at Thaelis drains your life.") +
           "\n\n" + controlsHelp(runtime());
}

std::string MenuController::controlsHelp(ash::Runtime& rt) {
    using ash::i18n::tr;
    using ash::i18n::trf;
    if (rt.platform().touch)
        return tr("Left stick: walk\nDrag on the right: look\nHand button: interact\nCrouch button: crouch\n"
                  "Map button: map\nFire button: electric gun\nHold the trap button: work free\nPause button: pause");
    const ash::Prefs& p = rt.prefs();
    auto key = [&](std::string_view action) {
        const KeyAction* a = KeyBindings::find(action);
        return KeyBindings::caption(rt.input(), KeyBindings::boundKey(p, *a));
    };
    std::string s;
    s += trf("{} {} {} {} (or arrows), left stick: walk", key("Forward"), key("Left"), key("Back"), key("Right")) + "\n";
    s += tr("Mouse, right stick: look") + "\n";
    s += trf("{}, pad A: interact (hold at a power point to recharge the gun)", key("Interact")) + "\n";
    s += trf("{}, pad B: crouch    {}, pad Y: map", key("Crouch"), key("Map")) + "\n";
    s += trf("{0}: drop the tool    {1} + {0}: throw it", key("Drop"), key("Throw")) + "\n";
    s += trf("{} (hold), pad X: work free of a trap", key("Free")) + "\n";
    s += trf("{}: spin the gun    {}, right trigger: fire", key("Spin"),
             tr(PlayerOptions::mouseButtonName(PlayerOptions::fireButton(p)))) + "\n";
    s += tr("Escape, pad Start: pause");
    return s;
}

}  // namespace ashgrove
