// Browser build: settings written back to browser storage, the hidden page, the pixel-ratio cap,
// the safe area and density.
#include <ash/platform/WebPage.h>

#include <ash/log/Log.h>
#include <ash/ui/ScreenMetrics.h>

#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

extern "C" void ash_web_resume_audio_on_gesture();  // web/library.js
extern "C" void ash_web_screen_metrics(float* out);  // web/library.js

namespace ash::platform::web {
namespace {

Runtime* page = nullptr;
std::function<void()> hiddenHandler;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

void syncStorage() {
    // pre.js queues a second write behind one still running.
    EM_ASM({ if (Module['ashSyncStorage']) Module['ashSyncStorage'](); });
}

// The menu and the pause screen save the store when a setting changes; its file on the page's
// file system is written back to browser storage within half a second of that.
class SettingsSync : public RuntimeService {
public:
    explicit SettingsSync(Runtime& rt) : RuntimeService(rt), file_(rt.prefs().file()), synced_(readFile(file_)) {}
    void run(Phase phase, float) override {
        if (phase != Phase::Present || file_.empty() || ++frames_ % kCheckEvery != 0) return;
        check();
    }
    void check() {
        std::string now = readFile(file_);
        if (now == synced_) return;
        synced_ = std::move(now);
        syncStorage();
    }

private:
    static constexpr int kCheckEvery = 30;  // frames
    std::string file_, synced_;
    int frames_ = 0;
};

// The safe area and the density, read from the page a few times a second: a phone turned round,
// the browser's bars coming and going and full screen all change them without a new window.
class ScreenMetricsFeed : public RuntimeService {
public:
    using RuntimeService::RuntimeService;
    void run(Phase phase, float) override {
        if (phase != Phase::Input || frames_++ % kReadEvery != 0) return;
        float m[5];
        ash_web_screen_metrics(m);
        const ui::SafeInsets insets{m[0], m[1], m[2], m[3]};
        if (insets != ui::safeInsets() || m[4] != ui::pixelsPerDp()) {
            std::ostringstream line;
            line << "web: safe area insets " << m[0] << " " << m[1] << " " << m[2] << " " << m[3]
                 << " px (left right bottom top), " << m[4] << " px per dp";
            log::info(line.str());
        }
        ui::setSafeInsets(insets);
        ui::setPixelsPerDp(m[4]);
    }

private:
    static constexpr int kReadEvery = 15;  // frames
    int frames_ = 0;
};

}  // namespace

int maxPixelRatio(const Prefs& prefs) {
    // ?env=ASHGROVE_MAX_PIXEL_RATIO=N (measurements, a device that needs it) wins over the store.
    if (const char* env = std::getenv("ASHGROVE_MAX_PIXEL_RATIO")) {
        const int v = std::atoi(env);
        if (v >= 1 && v <= 4) return v;
        log::error(std::string("ASHGROVE_MAX_PIXEL_RATIO=") + env + " is not a whole number from 1 to 4");
    }
    const int v = prefs.getInt(kMaxPixelRatioKey, kDefaultMaxPixelRatio);
    return v >= 1 && v <= 4 ? v : kDefaultMaxPixelRatio;
}

void attachPage(Runtime& rt, std::function<void()> onHidden) {
    page = &rt;
    hiddenHandler = std::move(onHidden);
    const int cap = maxPixelRatio(rt.prefs());
    const double ratio = EM_ASM_DOUBLE({
        Module['ashMaxPixelRatio'] = $0;
        return (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
    }, cap);
    std::ostringstream line;
    line << "web: device pixel ratio " << ratio << ", drawn at most at " << cap;
    log::info(line.str());
    if (!rt.findService<SettingsSync>()) rt.addService<SettingsSync>();
    if (!rt.findService<ScreenMetricsFeed>()) rt.addService<ScreenMetricsFeed>();
    ash_web_resume_audio_on_gesture();
    EM_ASM({
        var hidden = function() { _ash_web_page_hidden(); };
        document.addEventListener('visibilitychange', function() { if (document.visibilityState == 'hidden') hidden(); });
        window.addEventListener('pagehide', hidden);
    });
}

void storeSettings(Runtime& rt) {
    if (rt.prefs().hasUnsavedChanges()) rt.prefs().save();
    if (auto* s = rt.findService<SettingsSync>()) s->check();
    // A hidden page may never come back: write even when nothing looked changed.
    syncStorage();
}

void gameEnded(int status) {
    EM_ASM({ if (Module['ashGameEnded']) Module['ashGameEnded']($0); }, status);
}

}  // namespace ash::platform::web

extern "C" EMSCRIPTEN_KEEPALIVE void ash_web_page_hidden() {
    using namespace ash::platform::web;
    if (!page) return;
    ash::log::info("web: page hidden");
    if (hiddenHandler) hiddenHandler();
    storeSettings(*page);
}
