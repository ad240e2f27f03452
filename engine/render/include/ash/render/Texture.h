#pragma once
// A texture: RGBA8 pixels kept on the CPU, uploaded by the renderer when `version` changes.
// Loaded from PNG files by the render module's loader, or made in code (font atlases).
#include <ash/core/Asset.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ash::render {

struct Texture : Asset {
    static constexpr const char* kAssetKind = "Texture";
    static constexpr int kMaxSide = 4096;  // larger images are refused (256 px is this game's style)

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, rows bottom-up as GL reads them
    bool mipmaps = true;
    bool nearest = false;            // nearest-neighbour filtering (the low-fi look)
    bool repeat = true;              // wrap, else clamp to edge
    int anisoLevel = 1;              // anisotropic filtering asked for (see Quality::anisotropyFor)
    std::uint32_t version = 1;       // bump after changing pixels or flags

    // Renderer-private upload state.
    mutable std::uint32_t gpuHandle = 0;
    mutable std::uint32_t gpuVersion = 0;
    mutable std::shared_ptr<void> gpuResource;  // frees the GPU copy when the texture goes
};

// Decodes PNG (or any format stb_image reads) bytes into a texture; nullptr with `error` set.
std::shared_ptr<Texture> decodeImage(std::string_view bytes, std::string& error);
// Writes RGBA8 pixels (rows bottom-up) as a PNG file; false when it cannot.
// Replaces `file` whole or not at all (a link, FIFO or folder at the path is refused); false with
// `error` saying why.
bool writePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba, std::string* error = nullptr);

}  // namespace ash::render
