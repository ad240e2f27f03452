#pragma once
// A material: a shading model plus named properties (textures, floats, colours, vectors), shared
// by every renderer that names it. Known properties: "_MainTex" (albedo), "_Color" (main colour,
// multiplies the texture), "_MainTex_ST" (tiling xy, offset zw), "_Glossiness" (0..1 smoothness
// of the highlight), "_EmissionColor", "_Cutoff" (alpha test in Cutout mode).
#include <ash/core/Asset.h>
#include <ash/core/Math.h>
#include <ash/render/Texture.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ash::render {

enum class BlendMode { Opaque, Cutout, Transparent };

struct Material : Asset {
    static constexpr const char* kAssetKind = "Material";

    BlendMode blend = BlendMode::Opaque;
    bool unlit = false;        // colour and texture only: no lights, still fogged
    bool doubleSided = false;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, Vec4, std::less<>> vectors;
    std::uint32_t version = 1;  // bumped by every setter

    void setTexture(std::string_view name, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> texture(std::string_view name) const;
    void setFloat(std::string_view name, float v);
    // The stored value, else `fallback` (the defaults of the known properties when not given).
    float getFloat(std::string_view name, float fallback) const;
    float getFloat(std::string_view name) const;
    void setColor(std::string_view name, Color c);
    Color getColor(std::string_view name, Color fallback) const;
    Color getColor(std::string_view name) const;
    void setVector(std::string_view name, Vec4 v);
    Vec4 getVector(std::string_view name, Vec4 fallback) const;
    bool hasProperty(std::string_view name) const;

    // The main colour and texture under their usual names.
    Color color() const { return getColor("_Color"); }
    void setColor(Color c) { setColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return texture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> t) { setTexture("_MainTex", std::move(t)); }

    // A copy with the same properties (sharing the textures), not cached under any path.
    std::shared_ptr<Material> clone() const;
};

// Parses the material file format (JSON, docs/rendering.md); textures are loaded through
// `assets`. nullptr with `error` set when the file is malformed or a texture is missing.
std::shared_ptr<Material> parseMaterialFile(Assets& assets, std::string_view text, std::string& error);

}  // namespace ash::render
