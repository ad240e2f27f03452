#include "ScreenshotKey.h"

#include <ash/log/Log.h>
#include <ash/platform/Desktop.h>
#include <ash/render/Render.h>
#include <ash/render/Texture.h>
#include <ash/ui/Canvas.h>
#include <ash/ui/Image.h>
#include <ash/ui/RectLayout.h>
#include <ash/ui/Text.h>

#include <ctime>
#include <filesystem>
#include <system_error>

namespace ashgrove {
namespace {
constexpr const char* kNoticeName = "ScreenshotNotice";
constexpr float kNoticeSeconds = 3;
}  // namespace

std::string freeScreenshotName(const std::string& folder, std::time_t when) {
    std::tm tm{};
    localtime_r(&when, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &tm);
    const std::string base = folder + "/ashgrove-" + stamp;
    std::string name = base + ".png";
    std::error_code ec;
    for (int n = 2; std::filesystem::symlink_status(name, ec).type() != std::filesystem::file_type::not_found && n < 1000; ++n)
        name = base + "-" + std::to_string(n) + ".png";
    return name;
}

ScreenshotKey::ScreenshotKey(ash::Runtime& rt, ash::render::Renderer& renderer, std::string folder)
    : RuntimeService(rt), renderer_(renderer), folder_(std::move(folder)) {}

void ScreenshotKey::run(ash::Phase phase, float) {
    // The key map turns a rebound key into F12, so this is the bound key whatever it is. The
    // frame's key edges are gone once it ends: look before it is drawn.
    if (phase != ash::Phase::Present || pending_ || !runtime().input().keyDown(ash::Key::F12)) return;
    renderer_.requestCapture();
    pending_ = true;
}

void ScreenshotKey::afterFrame(float dt) {
    if (noticeLeft_ > 0 && (noticeLeft_ -= dt) <= 0)
        if (auto* o = runtime().scene().find(kNoticeName)) runtime().scene().destroy(*o);
    if (pending_) save();
}

void ScreenshotKey::save() {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!renderer_.takeCapture(px, w, h)) return;
    pending_ = false;
    const std::string folder = folder_.empty() ? ash::platform::picturesFolder() : folder_;
    std::error_code ec;
    if (folder.empty() || (std::filesystem::create_directories(folder, ec), ec)) {
        ash::log::error("screenshot not saved: no pictures folder" + (folder.empty() ? std::string() : " at " + folder));
        notice("Screenshot not saved: no pictures folder");
        return;
    }
    const std::string file = freeScreenshotName(folder, std::time(nullptr));
    if (!ash::render::writePng(file, w, h, px)) {
        ash::log::error("screenshot not saved: cannot write " + file);
        notice("Screenshot not saved: cannot write " + file);
        return;
    }
    lastFile_ = file;
    ash::log::info("screenshot " + file);
    notice("Screenshot saved: " + file);
}

void ScreenshotKey::notice(const std::string& text) {
    ash::Scene& scene = runtime().scene();
    if (auto* old = scene.find(kNoticeName)) scene.destroy(*old);
    ash::SceneObject& root = scene.create(kNoticeName);
    auto& canvas = root.addComponent<ash::Canvas>();
    canvas.sortOrder = 1000;  // over every menu and the pause
    // A dark plate under the line, so it reads over a lit room as over the menu.
    auto bottomRow = [&](const char* name) -> ash::SceneObject& {
        ash::SceneObject& o = scene.create(name, &root);
        auto& rect = o.addComponent<ash::RectLayout>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 0};
        rect.pivot = {0.5f, 0};
        rect.anchoredPosition = {0, 20};
        rect.sizeDelta = {-40, 40};
        return o;
    };
    auto& plate = bottomRow("Plate").addComponent<ash::Image>();
    plate.color = {0, 0, 0, 0.6f};
    plate.raycastTarget = false;
    auto& t = bottomRow("Text").addComponent<ash::Text>();
    t.text = text;
    t.fontSize = 20;
    t.alignment = ash::TextAlign::Center;
    t.wrap = false;
    noticeLeft_ = kNoticeSeconds;
}

}  // namespace ashgrove
