#include <ash/core/Asset.h>

#include <ash/files/Files.h>
#include <ash/log/Log.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace ash {

namespace fs = std::filesystem;

std::string Assets::searchRoot() {
    if (const char* env = std::getenv("ASHGROVE_ASSETS"); env && *env) return env;
    // Beside the executable: <exe dir>/assets or <exe dir>/../share/ashgrove/assets or the source tree.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (fs::exists(dir / "assets" / "scenes", ec)) return (dir / "assets").string();
            if (fs::exists(dir / "share" / "ashgrove" / "assets", ec)) return (dir / "share" / "ashgrove" / "assets").string();
            if (dir == dir.root_path()) break;
        }
    }
#ifdef ASH_SOURCE_ASSETS
    if (fs::exists(fs::path(ASH_SOURCE_ASSETS) / "scenes", ec)) return ASH_SOURCE_ASSETS;
#endif
    return "assets";
}

Assets::Assets() : root_(searchRoot()) {}

bool Assets::isSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (part.find(':') != std::string_view::npos && start == 0 && part.size() == 2) return false;  // "C:"
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Assets::fullPath(std::string_view path) const {
    if (!isSafePath(path)) return std::nullopt;
    return (fs::path(root_) / fs::path(std::string(path))).string();
}

std::optional<std::string> Assets::readFile(std::string_view path, std::string* error, std::size_t limit) const {
    auto full = fullPath(path);
    if (!full) {
        if (error) *error = "refused asset path \"" + std::string(path) + "\" (must be relative, without \"..\")";
        return std::nullopt;
    }
    std::string why;
    auto bytes = files::readLimited(*full, why, {.limit = limit});
    if (!bytes && error) *error = why;
    return bytes;
}

std::shared_ptr<Asset> Assets::load(const std::string& kind, const std::string& path, std::string& error) {
    auto key = std::make_pair(kind, path);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto lit = loaders_.find(kind);
    if (lit == loaders_.end()) {
        error = "no loader for assets of kind " + kind;
        return nullptr;
    }
    auto a = lit->second(*this, path, error);
    if (!a) {
        if (error.empty()) error = "cannot load " + kind + " \"" + path + "\"";
        return nullptr;
    }
    a->path = path;
    cache_[key] = a;
    return a;
}

void Assets::put(const std::string& kind, const std::string& path, std::shared_ptr<Asset> asset) {
    if (asset) asset->path = path;
    cache_[{kind, path}] = std::move(asset);
}

}  // namespace ash
