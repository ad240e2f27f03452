// Browser build: the page's hooks into the game. ash_web_status() and ash_web_report() answer
// the page (and its browser tests) with what a desktop run would write to --report.
#include "WebHooks.h"

#include "Scripts/GameController.h"

#include <ash/log/Log.h>
#include <ash/platform/WebPage.h>
#include <ash/render/Screen.h>
#include <ash/scene/SceneFile.h>
#include <ash/ui/LayoutReport.h>

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <string>

namespace ashgrove {
namespace {

ash::Runtime* game = nullptr;
std::string answer;  // the last answer handed to the page, alive until the next call

// As Escape or the pause button would: the house stops and shows its pause screen when the
// page comes back. A menu has nothing to pause.
void pauseHouse(ash::Runtime& rt) {
    rt.input().releaseAll();  // a finger held when the page went away never lifts
    GameController* gc = GameController::Instance.get();
    if (!gc || rt.time().scale() == 0) return;
    gc->StopMenu();
    rt.input().setCursorLocked(false);
    rt.input().setCursorVisible(true);
    ash::log::info("web: the house is paused");
}

}  // namespace

void attachWebPage(ash::Runtime& rt) {
    game = &rt;
    ash::platform::web::attachPage(rt, [&rt] { pauseHouse(rt); });
}

void endOfWebGame(ash::Runtime& rt, int status) {
    ash::platform::web::storeSettings(rt);
    ash::log::info("web: the game ended with status " + std::to_string(status));
    ash::platform::web::gameEnded(status);
    game = nullptr;
}

}  // namespace ashgrove

using ashgrove::answer;
using ashgrove::game;

// {"scene", "frame", "timeScale", "touch", "canvas": [w, h], "settings": {...}, "sound" (the Web
// Audio state: "running", "suspended" until a gesture, "none" without a context); in the house also
// "paused", "touchControls" (how many of the on-screen controls show), "player": [x, y, z]}
extern "C" EMSCRIPTEN_KEEPALIVE const char* ash_web_status() {
    nlohmann::json j;
    if (game) {
        ash::Runtime& rt = *game;
        j["scene"] = rt.scene().name();
        j["frame"] = rt.time().frameCount();
        j["timeScale"] = rt.time().scale();
        j["touch"] = rt.platform().touch;
        j["canvas"] = {ash::render::Screen::width(), ash::render::Screen::height()};
        j["settings"] = nlohmann::json::parse(rt.prefs().toJson(), nullptr, false);
        const int sound = EM_ASM_INT({
            var state = 0;
            for (var id in AL.contexts) {
                var c = AL.contexts[id];
                if (c && c.audioCtx) state = Math.max(state, c.audioCtx.state == 'running' ? 2 : 1);
            }
            return state;
        });
        j["sound"] = sound == 2 ? "running" : sound == 1 ? "suspended" : "none";
        if (ashgrove::GameController* gc = ashgrove::GameController::Instance.get()) {
            j["paused"] = rt.time().scale() == 0;
            int shown = 0;
            for (const auto& w : gc->MobileUI)
                if (w && w->activeInHierarchy()) ++shown;
            j["touchControls"] = shown;
            if (gc->Player) {
                const auto p = gc->Player->transform().position();
                j["player"] = {p.x, p.y, p.z};
            }
        }
    }
    answer = j.dump();
    return answer.c_str();
}

// Where every widget lies on the screen, with the safe area and the density (ui::layoutReport).
extern "C" EMSCRIPTEN_KEEPALIVE const char* ash_web_layout() {
    answer = game ? ash::ui::layoutReport(game->scene()) : std::string("{}");
    return answer.c_str();
}

// The scene's state as --report writes it (without the log).
extern "C" EMSCRIPTEN_KEEPALIVE const char* ash_web_report() {
    answer = game ? ash::scene::report(game->scene(), {}, -1) : std::string("{}");
    return answer.c_str();
}
