// The bot reading the screen: the menus, buttons found by their labels, and the restless round's random clicks.
#include "Bot/BotShared.h"

namespace ashgrove {

using namespace bot;

void PlayerBot::menu(ash::Runtime& rt) {
    ash::Input& in = rt.input();
    ++menuFrames_;
    if (sceneTime_ < 0.3) return;  // let the menu settle
    // A click on the button that starts a game: press on one frame, release on a later one.
    ash::Button* start = nullptr;
    for (ash::Component* c : rt.scene().allComponents(ash::typeOf<ash::Button>())) {
        auto* b = static_cast<ash::Button*>(c);
        if (!b->isLive() || !b->interactable) continue;
        const std::string label = lower(buttonLabel(*b));
        for (const char* word : {"start", "play", "new game", "continue", "contunie", "başla"})
            if (label.find(word) != std::string::npos) {
                start = b;
                break;
            }
        if (start) break;
    }
    if (trace_ && menuFrames_ % 60 == 0) {
        std::string labels;
        for (ash::Component* c : rt.scene().allComponents(ash::typeOf<ash::Button>())) {
            auto* b = static_cast<ash::Button*>(c);
            if (b->isLive()) labels += " '" + buttonLabel(*b) + "'" + (b->interactable ? "" : "(off)");
        }
        std::fprintf(stderr, "bot in %s: start %s, fiddled %d, buttons%s\n", sceneName_.c_str(),
                     start ? buttonLabel(*start).c_str() : "none", fiddled_, labels.c_str());
    }
    if (!start) {
        // No button found: the keyboard's way (focus and Return).
        if (menuFrames_ % 60 == 0) tap(in, int(ash::Key::Return));
        return;
    }
    // A soak changes a few settings first, through the menu's own toggles.
    if (fiddleSettings && fiddled_ < 3) {
        std::vector<ash::Toggle*> toggles;
        for (ash::Component* c : rt.scene().allComponents(ash::typeOf<ash::Toggle>())) {
            auto* t = static_cast<ash::Toggle*>(c);
            if (t->isLive() && t->interactable) toggles.push_back(t);
        }
        if (!toggles.empty()) {
            if (!mouseDownSent_) {
                ash::Toggle* t = toggles[std::size_t(random01() * float(toggles.size())) % toggles.size()];
                if (auto* rect = t->object().getComponent<ash::RectLayout>()) fiddleAt_ = rect->screenRect().center();
            }
            click(in, fiddleAt_);
            if (!mouseDownSent_) ++fiddled_;
            return;
        }
        fiddled_ = 3;
    }
    auto* rect = start->object().getComponent<ash::RectLayout>();
    if (!rect) return;
    click(in, rect->screenRect().center());
}

void PlayerBot::click(ash::Input& in, ash::Vec2 at) {
    // Press on one frame, release on the next: the widget sees a whole click.
    in.mouseMove(at);
    in.mouseButton(0, !mouseDownSent_);
    mouseDownSent_ = !mouseDownSent_;
}

bool PlayerBot::clickMenuButton(ash::Runtime& rt) {
    for (ash::Component* c : rt.scene().allComponents(ash::typeOf<ash::Button>())) {
        auto* b = static_cast<ash::Button*>(c);
        if (!b->isLive() || !b->interactable) continue;
        if (lower(buttonLabel(*b)).find("menu") == std::string::npos) continue;
        auto* rect = b->object().getComponent<ash::RectLayout>();
        if (!rect) continue;
        click(rt.input(), rect->screenRect().center());
        return true;
    }
    return false;
}

void PlayerBot::monkey(ash::Runtime& rt) {
    ash::Input& in = rt.input();
    houseClock_ += rt.time().unscaledDelta();
    if (auto* gc = GameController::Instance.get(); gc && gc->Health < 0 && !dead_) {
        dead_ = true;
        noteDeath(rt.scene());
    }
    // Keys held for a while, let go, pressed: anything a restless player does.
    static const ash::Key holds[] = {ash::Key::W, ash::Key::A, ash::Key::S, ash::Key::D, ash::Key::C,
                                     ash::Key::F, ash::Key::E, ash::Key::LeftShift, ash::Key::X};
    static const ash::Key taps[] = {ash::Key::E, ash::Key::R, ash::Key::Space, ash::Key::X, ash::Key::C,
                                    ash::Key::F, ash::Key::Escape};
    for (ash::Key k : holds)
        if (random01() < 0.02f) hold(in, int(k), random01() < 0.5f);
    if (random01() < 0.05f) {
        ash::Key k = taps[std::size_t(random01() * 7) % 7];
        // Pausing is rare, and never leaves the bot paused for long.
        if (k != ash::Key::Escape || random01() < 0.05f || rt.time().scale() == 0) tap(in, int(k));
    }
    in.mouseMotion(ash::Vec2((random01() - 0.5f) * 60, (random01() - 0.5f) * 30));
    if (random01() < 0.01f) in.mouseButton(0, true);
    if (random01() < 0.03f) in.mouseButton(0, false);
    // In the pause screen the main menu button leaves the house now and then.
    if (rt.time().scale() == 0 && houseClock_ > monkeyHouseSeconds) {
        clickMenuButton(rt);
    } else if (houseClock_ > monkeyHouseSeconds && rt.time().scale() != 0 && random01() < 0.02f) {
        tap(in, int(ash::Key::Escape));
    }
}

// ---- the house -----------------------------------------------------------------------------

}  // namespace ashgrove
