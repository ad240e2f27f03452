// Textures with their side files, loaded through the assets as the game does. The input's last
// byte tells how many of the bytes before it are the side file (NAME.png.json); the rest is the image.
#include "FuzzKit.h"

#include <ash/core/Runtime.h>
#include <ash/render/Render.h>
#include <ash/render/Texture.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ash::fuzz::quiet();
    static ash::Runtime* rt = [] {
        auto* r = new ash::Runtime();
        ash::render::install(*r);
        r->assets().setRoot((ash::fuzz::scratch() / "assets").string());
        return r;
    }();
    if (size == 0) return 0;
    const std::size_t sideSize = std::min<std::size_t>(data[size - 1], size - 1);
    const std::string_view all = ash::fuzz::text(data, size - 1);
    const auto root = ash::fuzz::scratch() / "assets";
    ash::fuzz::writeFile(root / "t.png", all.substr(0, all.size() - sideSize));
    std::error_code ec;
    std::filesystem::remove(root / "t.png.json", ec);
    if (sideSize > 0) ash::fuzz::writeFile(root / "t.png.json", all.substr(all.size() - sideSize));
    rt->assets().clearCache();
    std::string error;
    auto t = rt->assets().load<ash::render::Texture>("t.png", &error);
    if (!t) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (t->width <= 0 || t->height <= 0 || t->width > ash::render::Texture::kMaxSide ||
        t->rgba.size() != std::size_t(t->width) * std::size_t(t->height) * 4)
        std::abort();
    return 0;
}
