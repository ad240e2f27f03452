#include <ash/render/Material.h>

#include "JsonRead.h"

#include <nlohmann/json.hpp>

namespace ash::render {
namespace {

float knownFloat(std::string_view name) {
    if (name == "_Glossiness") return 0.2f;
    if (name == "_Cutoff") return 0.5f;
    return 0;
}
Color knownColor(std::string_view name) {
    if (name == "_EmissionColor") return {0, 0, 0, 1};
    return {1, 1, 1, 1};
}

template <class Map>
auto find(const Map& m, std::string_view name) {
    return m.find(name);
}

}  // namespace

void Material::setTexture(std::string_view name, std::shared_ptr<Texture> t) {
    textures[std::string(name)] = std::move(t);
    ++version;
}
std::shared_ptr<Texture> Material::texture(std::string_view name) const {
    auto it = find(textures, name);
    return it == textures.end() ? nullptr : it->second;
}
void Material::setFloat(std::string_view name, float v) {
    floats[std::string(name)] = v;
    ++version;
}
float Material::getFloat(std::string_view name, float fallback) const {
    auto it = find(floats, name);
    return it == floats.end() ? fallback : it->second;
}
float Material::getFloat(std::string_view name) const { return getFloat(name, knownFloat(name)); }
void Material::setColor(std::string_view name, Color c) {
    colors[std::string(name)] = c;
    ++version;
}
Color Material::getColor(std::string_view name, Color fallback) const {
    auto it = find(colors, name);
    return it == colors.end() ? fallback : it->second;
}
Color Material::getColor(std::string_view name) const { return getColor(name, knownColor(name)); }
void Material::setVector(std::string_view name, Vec4 v) {
    vectors[std::string(name)] = v;
    ++version;
}
Vec4 Material::getVector(std::string_view name, Vec4 fallback) const {
    auto it = find(vectors, name);
    return it == vectors.end() ? fallback : it->second;
}
bool Material::hasProperty(std::string_view name) const {
    return find(textures, name) != textures.end() || find(floats, name) != floats.end() ||
           find(colors, name) != colors.end() || find(vectors, name) != vectors.end();
}

std::shared_ptr<Material> Material::clone() const {
    auto m = std::make_shared<Material>();
    m->path = path.empty() ? std::string() : path + " (copy)";
    m->blend = blend;
    m->unlit = unlit;
    m->doubleSided = doubleSided;
    m->textures = textures;
    m->floats = floats;
    m->colors = colors;
    m->vectors = vectors;
    return m;
}

std::shared_ptr<Material> parseMaterialFile(Assets& assets, std::string_view text, std::string& error) {
    using nlohmann::json;
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    try {
        for (auto& [key, value] : j.items()) {
            if (key == "blend") {
                std::string b = value.get<std::string>();
                if (b == "Opaque") m->blend = BlendMode::Opaque;
                else if (b == "Cutout") m->blend = BlendMode::Cutout;
                else if (b == "Transparent") m->blend = BlendMode::Transparent;
                else throw std::runtime_error("\"blend\" is \"" + b + "\"; expected Opaque, Cutout or Transparent");
            } else if (key == "unlit") {
                m->unlit = jsonread::flag(value, "\"unlit\"");
            } else if (key == "doubleSided") {
                m->doubleSided = jsonread::flag(value, "\"doubleSided\"");
            } else if (key == "textures") {
                for (auto& [name, file] : value.items()) {
                    std::string e;
                    auto t = assets.load<Texture>(file.get<std::string>(), &e);
                    if (!t) throw std::runtime_error(std::string("texture \"").append(name).append("\": ").append(e));
                    m->textures[name] = t;
                }
            } else if (key == "floats") {
                for (auto& [name, v] : value.items()) m->floats[name] = jsonread::finiteFloat(v, "float \"" + name + "\"");
            } else if (key == "colors") {
                for (auto& [name, v] : value.items()) {
                    auto c = jsonread::floatList(v, "colour \"" + name + "\"");
                    if (c.size() != 3 && c.size() != 4) throw std::runtime_error("colour \"" + name + "\" needs 3 or 4 numbers");
                    m->colors[name] = Color(c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0f);
                }
            } else if (key == "vectors") {
                for (auto& [name, v] : value.items()) {
                    auto c = jsonread::floatList(v, "vector \"" + name + "\"");
                    if (c.size() != 4) throw std::runtime_error("vector \"" + name + "\" needs 4 numbers");
                    m->vectors[name] = Vec4(c[0], c[1], c[2], c[3]);
                }
            } else {
                throw std::runtime_error("unknown key \"" + key + "\"");
            }
        }
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    return m;
}

}  // namespace ash::render
