#pragma once
// Assets: data loaded from files under the asset root (meshes, textures, clips, sounds).
// Each asset type names its kind; loaders for a kind are registered by the module that owns it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ash {

struct Asset {
    std::string path;  // as named in scene files, relative to the asset root
    virtual ~Asset() = default;
};

// T is an asset type when it derives from Asset and declares  static constexpr const char* kAssetKind.
template <class T>
concept AssetType = std::is_base_of_v<Asset, T> && requires { T::kAssetKind; };

class Assets {
public:
    using Loader = std::function<std::shared_ptr<Asset>(Assets&, const std::string& path, std::string& error)>;

    // The asset root: $ASHGROVE_ASSETS, else the folder found beside the executable, else ./assets.
    // The executable takes the platform layer's root instead (PlatformInfo::assetRoot).
    Assets();
    // Where the desktop finds its assets by those rules.
    static std::string searchRoot();
    explicit Assets(std::string root) : root_(std::move(root)) {}
    const std::string& root() const { return root_; }
    void setRoot(std::string root) { root_ = std::move(root); }

    // A relative path with no "..", no empty part and no absolute start; anything else is refused
    // so that a scene file can never reach outside the asset root.
    static bool isSafePath(std::string_view path);
    std::optional<std::string> fullPath(std::string_view path) const;
    // Reads a whole file through the one file-system layer (a phone build reads from its package).
    // Only a regular file of at most `limit` bytes is read; anything else is refused by name.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;
    std::optional<std::string> readFile(std::string_view path, std::string* error = nullptr,
                                        std::size_t limit = kMaxFileBytes) const;

    void setLoader(std::string kind, Loader loader) { loaders_[std::move(kind)] = std::move(loader); }
    bool hasLoader(std::string_view kind) const { return loaders_.find(std::string(kind)) != loaders_.end(); }

    // Loads (once; later calls share the object) an asset of the kind, or nullptr with `error` set.
    std::shared_ptr<Asset> load(const std::string& kind, const std::string& path, std::string& error);
    template <AssetType T>
    std::shared_ptr<T> load(const std::string& path, std::string* error = nullptr) {
        std::string e;
        auto a = std::dynamic_pointer_cast<T>(load(T::kAssetKind, path, e));
        if (error) *error = e;
        return a;
    }
    // Adds an asset made in code (procedural meshes, generated textures) under a path.
    void put(const std::string& kind, const std::string& path, std::shared_ptr<Asset> asset);
    void clearCache() { cache_.clear(); }

private:
    std::string root_;
    std::map<std::string, Loader, std::less<>> loaders_;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<Asset>> cache_;
};

}  // namespace ash
