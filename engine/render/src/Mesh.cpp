#include <ash/render/Mesh.h>

#include "JsonRead.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>

namespace ash::render {

SubMesh Mesh::submesh(int i) const {
    if (submeshes.empty()) return {0, std::uint32_t(indices.size())};
    return submeshes.at(std::size_t(i));
}

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    bounds.min = bounds.max = positions[0];
    for (const Vec3& p : positions) bounds.encapsulate(p);
}

void Mesh::recalculateNormals() {
    normals.assign(positions.size(), Vec3(0));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        float l = glm::length(n);
        n = l > 0 ? n / l : Vec3(0, 1, 0);
    }
}

bool Mesh::validate(std::string& error) const {
    if (indices.size() % 3 != 0) {
        error = "index count " + std::to_string(indices.size()) + " is not a multiple of 3";
        return false;
    }
    for (std::uint32_t i : indices)
        if (i >= positions.size()) {
            error = "index " + std::to_string(i) + " beyond " + std::to_string(positions.size()) + " vertices";
            return false;
        }
    if (!normals.empty() && normals.size() != positions.size()) {
        error = "normals and positions differ in count";
        return false;
    }
    if (!uvs.empty() && uvs.size() != positions.size()) {
        error = "uvs and positions differ in count";
        return false;
    }
    if (skinned()) {
        if (joints.size() != positions.size() || weights.size() != positions.size()) {
            error = "joints, weights and positions differ in count";
            return false;
        }
        if (jointNames.size() > std::size_t(kMaxJoints) || inverseBinds.size() != jointNames.size()) {
            error = "a skin needs one bind matrix a joint and at most " + std::to_string(kMaxJoints) + " joints";
            return false;
        }
        for (const auto& j : joints)
            for (std::uint8_t k : j)
                if (k >= jointNames.size()) {
                    error = "a vertex names joint " + std::to_string(k) + " of " + std::to_string(jointNames.size());
                    return false;
                }
    } else if (!joints.empty() || !weights.empty()) {
        error = "joints and weights without a skin";
        return false;
    }
    for (const SubMesh& s : submeshes)
        if (std::size_t(s.indexStart) + s.indexCount > indices.size() || s.indexStart % 3 || s.indexCount % 3) {
            error = "a sub-mesh lies outside the index list or splits a triangle";
            return false;
        }
    return true;
}

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Builder {
    Mesh& m;
    std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(uv);
        return std::uint32_t(m.positions.size() - 1);
    }
    // Adds a triangle facing the way its vertices' normals point; drops degenerate ones (poles).
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        Vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
        Vec3 n = glm::cross(pb - pa, pc - pa);
        if (glm::dot(n, n) < 1e-12f) return;
        if (glm::dot(n, m.normals[a] + m.normals[b] + m.normals[c]) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // A flat grid: `right` and `up` as a viewer in front of the face sees them.
    void grid(Vec3 center, Vec3 normal, Vec3 right, Vec3 up, float halfW, float halfH, int segW, int segH,
              Vec2 uvScale) {
        std::uint32_t base = std::uint32_t(m.positions.size());
        for (int j = 0; j <= segH; ++j)
            for (int i = 0; i <= segW; ++i) {
                float u = float(i) / float(segW), v = float(j) / float(segH);
                vertex(center + right * ((u * 2 - 1) * halfW) + up * ((v * 2 - 1) * halfH), normal,
                       Vec2(u, v) * uvScale);
            }
        for (int j = 0; j < segH; ++j)
            for (int i = 0; i < segW; ++i) {
                std::uint32_t p0 = base + std::uint32_t(j * (segW + 1) + i), p1 = p0 + 1;
                std::uint32_t p3 = p0 + std::uint32_t(segW + 1), p2 = p3 + 1;
                triangle(p0, p2, p1);
                triangle(p0, p3, p2);
            }
    }
    // Rings of a surface of revolution about Y: each ring a height, a radius and a normal tilt.
    struct Ring {
        float y, radius, ny, nr, v;
    };
    void lathe(const std::vector<Ring>& rings, int segments) {
        std::uint32_t base = std::uint32_t(m.positions.size());
        for (const Ring& r : rings)
            for (int s = 0; s <= segments; ++s) {
                float a = 2 * kPi * float(s) / float(segments);
                Vec3 dir{std::cos(a), 0, std::sin(a)};
                Vec3 n = glm::normalize(Vec3(dir.x * r.nr, r.ny, dir.z * r.nr));
                vertex(Vec3(dir.x * r.radius, r.y, dir.z * r.radius), n, Vec2(1 - float(s) / float(segments), r.v));
            }
        for (std::size_t k = 0; k + 1 < rings.size(); ++k)
            for (int s = 0; s < segments; ++s) {
                std::uint32_t a = base + std::uint32_t(k * std::size_t(segments + 1) + std::size_t(s));
                std::uint32_t b = a + 1, c = a + std::uint32_t(segments + 1), d = c + 1;
                triangle(a, b, d);
                triangle(a, d, c);
            }
    }
    void disc(float y, float radius, Vec3 normal, int segments) {
        std::uint32_t centre = vertex(Vec3(0, y, 0), normal, Vec2(0.5f));
        std::uint32_t first = std::uint32_t(m.positions.size());
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * float(s) / float(segments);
            vertex(Vec3(std::cos(a) * radius, y, std::sin(a) * radius), normal,
                   Vec2(0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f));
        }
        for (int s = 0; s < segments; ++s) triangle(centre, first + std::uint32_t(s), first + std::uint32_t(s + 1));
    }
};

std::vector<Builder::Ring> sphereRings(int rings, float radius, float split) {
    // split > 0: a capsule, the upper half raised and the lower half lowered by `split`.
    std::vector<Builder::Ring> out;
    auto add = [&](int i, float offset) {
        float t = kPi * float(i) / float(rings);
        float total = 2 * radius + 2 * split;
        float y = std::cos(t) * radius + offset;
        out.push_back({y, std::sin(t) * radius, std::cos(t), std::sin(t), (y + total / 2) / total});
    };
    for (int i = 0; i <= rings / 2; ++i) add(i, split);
    for (int i = rings / 2; i <= rings; ++i)
        if (split > 0 || i != rings / 2) add(i, -split);
    return out;
}

}  // namespace

std::shared_ptr<Mesh> makePrimitive(std::string_view name) {
    auto mesh = std::make_shared<Mesh>();
    Builder b{*mesh};
    const Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    if (name == "cube") {
        // right = normal x up, as seen from outside (left-handed world)
        b.grid(X * 0.5f, X, Z, Y, 0.5f, 0.5f, 1, 1, Vec2(1));
        b.grid(-X * 0.5f, -X, -Z, Y, 0.5f, 0.5f, 1, 1, Vec2(1));
        b.grid(Z * 0.5f, Z, -X, Y, 0.5f, 0.5f, 1, 1, Vec2(1));
        b.grid(-Z * 0.5f, -Z, X, Y, 0.5f, 0.5f, 1, 1, Vec2(1));
        b.grid(Y * 0.5f, Y, X, Z, 0.5f, 0.5f, 1, 1, Vec2(1));
        b.grid(-Y * 0.5f, -Y, X, -Z, 0.5f, 0.5f, 1, 1, Vec2(1));
    } else if (name == "plane") {
        // Subdivided so that lighting at the vertices still shows pools of light.
        b.grid(Vec3(0), Y, X, Z, 5, 5, 10, 10, Vec2(1));
    } else if (name == "quad") {
        b.grid(Vec3(0), -Z, X, Y, 0.5f, 0.5f, 1, 1, Vec2(1));
    } else if (name == "sphere") {
        b.lathe(sphereRings(16, 0.5f, 0), 24);
    } else if (name == "capsule") {
        b.lathe(sphereRings(16, 0.5f, 0.5f), 24);
    } else if (name == "cylinder") {
        b.lathe({{-1, 0.5f, 0, 1, 0}, {1, 0.5f, 0, 1, 1}}, 24);
        b.disc(1, 0.5f, Y, 24);
        b.disc(-1, 0.5f, -Y, 24);
    } else {
        return nullptr;
    }
    mesh->recalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> parseMeshFile(std::string_view text, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    try {
        auto floats = [&](const char* key, std::size_t stride) {
            std::vector<float> v;
            if (j.contains(key)) v = jsonread::floatList(j.at(key), std::string("\"") + key + "\"");
            if (v.size() % stride) throw std::runtime_error(std::string("\"") + key + "\" length is not a multiple of " + std::to_string(stride));
            return v;
        };
        auto p = floats("positions", 3), n = floats("normals", 3), uv = floats("uvs", 2);
        for (std::size_t i = 0; i < p.size(); i += 3) mesh->positions.emplace_back(p[i], p[i + 1], p[i + 2]);
        for (std::size_t i = 0; i < n.size(); i += 3) mesh->normals.emplace_back(n[i], n[i + 1], n[i + 2]);
        for (std::size_t i = 0; i < uv.size(); i += 2) mesh->uvs.emplace_back(uv[i], uv[i + 1]);
        if (j.contains("indices")) {
            const auto& list = j.at("indices");
            if (!list.is_array()) throw std::runtime_error("\"indices\" must be a list of whole numbers");
            for (const auto& i : list) mesh->indices.push_back(jsonread::wholeNumber(i, "an index"));
        }
        if (j.contains("submeshes")) {
            if (!j.at("submeshes").is_array()) throw std::runtime_error("\"submeshes\" must be a list");
            for (auto& s : j.at("submeshes")) {
                if (!s.is_object() || !s.contains("start") || !s.contains("count"))
                    throw std::runtime_error("a submesh needs \"start\" and \"count\"");
                mesh->submeshes.push_back({jsonread::wholeNumber(s.at("start"), "a submesh's \"start\""),
                                           jsonread::wholeNumber(s.at("count"), "a submesh's \"count\"")});
            }
        }
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    if (mesh->positions.empty()) {
        error = "no positions";
        return nullptr;
    }
    if (!mesh->validate(error)) return nullptr;
    if (mesh->normals.empty()) mesh->recalculateNormals();
    mesh->recalculateBounds();
    return mesh;
}

}  // namespace ash::render
