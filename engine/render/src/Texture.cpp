#include <ash/render/Texture.h>

#include <ash/files/Files.h>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace ash::render {

namespace {
// The decoder grows its buffer to a chunk's stated length before it reads the chunk, so 145
// bytes that claim a 2 GiB chunk cost 2 GiB. Every chunk must fit in the bytes there are.
bool pngChunksFit(std::string_view bytes, std::string& error) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return true;  // not a PNG
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const std::uint32_t length = std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
        if (length > bytes.size() - at - 12) {
            error = "cannot decode image: a PNG chunk of " + std::to_string(length) + " bytes at byte " + std::to_string(at) +
                    " runs past the end of the " + std::to_string(bytes.size()) + "-byte file";
            return false;
        }
        if (std::memcmp(p + 4, "IEND", 4) == 0) return true;
        at += 12 + std::size_t(length);
    }
    error = "cannot decode image: the PNG ends before its last chunk";
    return false;
}
}  // namespace

std::shared_ptr<Texture> decodeImage(std::string_view bytes, std::string& error) {
    int w = 0, h = 0, n = 0;
    if (!pngChunksFit(bytes, error)) return nullptr;
    // The header first: a few bytes may claim an image of gigabytes.
    if (bytes.size() > std::size_t(std::numeric_limits<int>::max()) ||
        !stbi_info_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()), &w, &h, &n)) {
        const char* why = stbi_failure_reason();
        error = std::string("cannot decode image: ") + (why ? why : "unknown format");
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > Texture::kMaxSide || h > Texture::kMaxSide) {
        error = "image of " + std::to_string(w) + " x " + std::to_string(h) + " px is larger than " +
                std::to_string(Texture::kMaxSide) + " px a side";
        return nullptr;
    }
    // GL reads rows bottom-up.
    stbi_set_flip_vertically_on_load_thread(1);
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()),
                                              &w, &h, &n, 4);
    stbi_set_flip_vertically_on_load_thread(0);
    if (!px) {
        const char* why = stbi_failure_reason();
        error = std::string("cannot decode image: ") + (why ? why : "unknown format");
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->rgba.assign(px, px + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(px);
    return t;
}

bool writePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba, std::string* error) {
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) {
        if (error) *error = "cannot write " + file + ": no picture";
        return false;
    }
    // Stored bottom-up; PNG rows go top-down.
    const std::size_t row = std::size_t(width) * 4;
    std::vector<std::uint8_t> flipped(row * std::size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + std::size_t(y) * row, rgba.data() + std::size_t(height - 1 - y) * row, row);
    // Encoded in memory, then written whole beside the target and renamed over it.
    std::string png;
    const auto append = [](void* to, void* data, int size) { static_cast<std::string*>(to)->append(static_cast<const char*>(data), std::size_t(size)); };
    std::string why;
    if (stbi_write_png_to_func(append, &png, width, height, 4, flipped.data(), int(row)) == 0) why = "cannot write " + file + ": encoding failed";
    else if (files::writeReplacing(file, png, why)) return true;
    if (error) *error = why;
    return false;
}

}  // namespace ash::render
