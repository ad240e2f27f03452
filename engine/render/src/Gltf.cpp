#include <ash/render/Gltf.h>

#include <ash/log/Log.h>

#include <GltfReader.h>

#ifdef ASH_HAVE_MESHOPTIMIZER
#include <meshoptimizer.h>
#endif

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace ash::render {
namespace {

constexpr int kNearest = 9728, kLinear = 9729, kClampToEdge = 33071;
constexpr int kMaxDepth = 64;

// glTF's colour factors are linear; our materials hold the colour as it is seen (the shaders do
// no conversion), so the factor a Blender user picked looks the same here.
float toDisplay(double linear) {
    double c = std::clamp(linear, 0.0, 1.0);
    return float(c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
}

Mat4 nodeMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        Mat4 m;
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = float(n.matrix[std::size_t(i)]);
        return m;
    }
    Mat4 m(1);
    if (n.translation.size() == 3)
        m = glm::translate(m, Vec3(float(n.translation[0]), float(n.translation[1]), float(n.translation[2])));
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(glm::normalize(Quat(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]))));
    if (n.scale.size() == 3) m = glm::scale(m, Vec3(float(n.scale[0]), float(n.scale[1]), float(n.scale[2])));
    return m;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class Builder {
public:
    Builder(const tinygltf::Model& model, const GltfLimits& limits) : model_(model), limits_(limits) {}

    std::shared_ptr<Mesh> build() {
        if (model_.scenes.empty()) fail("the file has no scene");
        int sceneIndex = model_.defaultScene >= 0 ? model_.defaultScene : 0;
        if (std::size_t(sceneIndex) >= model_.scenes.size()) fail("the default scene does not exist");
        visited_.assign(model_.nodes.size(), false);
        for (int n : model_.scenes[std::size_t(sceneIndex)].nodes) visit(n, Mat4(1), 0);
        if (positions_.empty()) fail("the scene holds no triangles");

        auto mesh = std::make_shared<Mesh>();
        mesh->positions = std::move(positions_);
        mesh->normals = std::move(normals_);
        mesh->uvs = std::move(uvs_);
        for (auto& [material, list] : byMaterial_) {
            SubMesh s{std::uint32_t(mesh->indices.size()), std::uint32_t(list.size())};
#ifdef ASH_HAVE_MESHOPTIMIZER
            // Fewer vertex shader runs for the same triangles; the order is only a reordering.
            std::vector<std::uint32_t> sorted(list.size());
            meshopt_optimizeVertexCache(sorted.data(), list.data(), list.size(), mesh->positions.size());
            list.swap(sorted);
#endif
            mesh->indices.insert(mesh->indices.end(), list.begin(), list.end());
            mesh->submeshes.push_back(s);
            mesh->materials.push_back(materialFor(material));
        }
        if (!hasNormals_) mesh->normals.clear();
        if (skin_ >= 0) readSkin(*mesh);
        std::string why;
        if (!mesh->validate(why)) fail(why);
        if (mesh->normals.empty()) mesh->recalculateNormals();
        mesh->recalculateBounds();
        return mesh;
    }

    [[noreturn]] static void fail(const std::string& why) { throw std::runtime_error(why); }

private:
    void visit(int index, const Mat4& parent, int depth) {
        if (index < 0 || std::size_t(index) >= model_.nodes.size()) fail("node " + std::to_string(index) + " does not exist");
        if (depth > kMaxDepth) fail("nodes nest deeper than " + std::to_string(kMaxDepth));
        if (visited_[std::size_t(index)]) fail("node " + std::to_string(index) + " is reached twice");
        visited_[std::size_t(index)] = true;
        const tinygltf::Node& node = model_.nodes[std::size_t(index)];
        Mat4 world = parent * nodeMatrix(node);
        if (node.mesh >= 0) {
            if (std::size_t(node.mesh) >= model_.meshes.size()) fail("node " + std::to_string(index) + " names a missing mesh");
            const tinygltf::Mesh& m = model_.meshes[std::size_t(node.mesh)];
            const std::string name = m.name.empty() ? "mesh " + std::to_string(node.mesh) : "mesh \"" + log::printable(m.name) + "\"";
            const bool skinned = node.skin >= 0;
            if (skinned) {
                if (std::size_t(node.skin) >= model_.skins.size()) fail(name + ": its skin does not exist");
                if (skin_ >= 0 && skin_ != node.skin) fail("more than one skin in the file");
                skin_ = node.skin;
            }
            if ((skinned && sawStatic_) || (!skinned && skin_ >= 0)) fail("a skinned model's meshes must all be skinned");
            sawStatic_ = sawStatic_ || !skinned;
            // A skinned mesh is placed by its joints, never by its node.
            for (std::size_t p = 0; p < m.primitives.size(); ++p)
                addPrimitive(m.primitives[p], skinned ? Mat4(1) : world, name + " primitive " + std::to_string(p), skinned);
        }
        for (int child : node.children) visit(child, world, depth + 1);
    }

    void addPrimitive(const tinygltf::Primitive& prim, const Mat4& world, const std::string& what, bool skinned) {
        if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES)
            fail(what + ": only triangle lists are read (mode " + std::to_string(prim.mode) + ")");
        auto attr = [&](const char* name) {
            auto it = prim.attributes.find(name);
            return it == prim.attributes.end() ? -1 : it->second;
        };
        std::string error;
        gltf::AccessorView pos, nrm, uv, idx;
        if (attr("POSITION") < 0) fail(what + ": no POSITION");
        if (!gltf::viewAccessor(model_, attr("POSITION"), TINYGLTF_TYPE_VEC3, pos, error, what + " POSITION")) fail(error);
        if (pos.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) fail(what + " POSITION: not floats");
        const std::size_t n = pos.count;
        const bool withNormals = attr("NORMAL") >= 0, withUvs = attr("TEXCOORD_0") >= 0;
        if (withNormals) {
            if (!gltf::viewAccessor(model_, attr("NORMAL"), TINYGLTF_TYPE_VEC3, nrm, error, what + " NORMAL")) fail(error);
            if (nrm.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) fail(what + " NORMAL: not floats");
            if (nrm.count != n) fail(what + ": NORMAL has " + std::to_string(nrm.count) + " elements, POSITION " + std::to_string(n));
        }
        if (withUvs) {
            if (!gltf::viewAccessor(model_, attr("TEXCOORD_0"), TINYGLTF_TYPE_VEC2, uv, error, what + " TEXCOORD_0")) fail(error);
            if (uv.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT && !uv.normalized) fail(what + " TEXCOORD_0: neither floats nor normalized");
            if (uv.count != n) fail(what + ": TEXCOORD_0 has " + std::to_string(uv.count) + " elements, POSITION " + std::to_string(n));
        }
        gltf::AccessorView jnt, wgt;
        if (skinned) {
            if (attr("JOINTS_0") < 0 || attr("WEIGHTS_0") < 0) fail(what + ": a skinned primitive needs JOINTS_0 and WEIGHTS_0");
            if (!gltf::viewAccessor(model_, attr("JOINTS_0"), TINYGLTF_TYPE_VEC4, jnt, error, what + " JOINTS_0")) fail(error);
            if (!gltf::viewAccessor(model_, attr("WEIGHTS_0"), TINYGLTF_TYPE_VEC4, wgt, error, what + " WEIGHTS_0")) fail(error);
            if (jnt.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && jnt.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)
                fail(what + " JOINTS_0: not unsigned bytes or shorts");
            if (wgt.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT && !wgt.normalized) fail(what + " WEIGHTS_0: neither floats nor normalized");
            if (jnt.count != n || wgt.count != n)
                fail(what + ": JOINTS_0 and WEIGHTS_0 have " + std::to_string(jnt.count) + " and " + std::to_string(wgt.count) +
                     " elements, POSITION " + std::to_string(n));
        }
        if (positions_.size() + n > limits_.maxVertices)
            fail("more than " + std::to_string(limits_.maxVertices) + " vertices");

        std::vector<std::uint32_t> local;
        if (prim.indices >= 0) {
            if (!gltf::viewAccessor(model_, prim.indices, TINYGLTF_TYPE_SCALAR, idx, error, what + " indices")) fail(error);
            if (idx.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                idx.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                idx.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
                fail(what + " indices: not unsigned integers");
            local.reserve(idx.count);
            for (std::size_t i = 0; i < idx.count; ++i) {
                std::uint32_t v = idx.whole(i, 0);
                if (v >= n) fail(what + ": index " + std::to_string(v) + " beyond " + std::to_string(n) + " vertices");
                local.push_back(v);
            }
        } else {
            for (std::size_t i = 0; i < n; ++i) local.push_back(std::uint32_t(i));
        }
        if (local.size() % 3) fail(what + ": " + std::to_string(local.size()) + " indices is not whole triangles");
        if (triangles_ + local.size() / 3 > limits_.maxTriangles)
            fail("more than " + std::to_string(limits_.maxTriangles) + " triangles");
        triangles_ += local.size() / 3;

        const auto base = std::uint32_t(positions_.size());
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(world));
        for (std::size_t i = 0; i < n; ++i) {
            Vec3 p = Vec3(world * Vec4(pos.real(i, 0), pos.real(i, 1), pos.real(i, 2), 1));
            if (!finite(p)) fail(what + ": a position is not a finite number");
            positions_.emplace_back(-p.x, p.y, p.z);
            Vec3 nn(0, 1, 0);
            if (withNormals) {
                Vec3 raw = normalMatrix * Vec3(nrm.real(i, 0), nrm.real(i, 1), nrm.real(i, 2));
                float len = glm::length(raw);
                if (std::isfinite(len) && len > 0) nn = raw / len;
            }
            normals_.emplace_back(-nn.x, nn.y, nn.z);
            // glTF's texture rows run top-down, ours bottom-up.
            uvs_.push_back(withUvs ? Vec2(uv.real(i, 0), 1 - uv.real(i, 1)) : Vec2(0));
            if (skinned) {
                std::array<std::uint8_t, 4> j{};
                Vec4 w(0);
                for (int k = 0; k < 4; ++k) {
                    std::uint32_t v = jnt.whole(i, k);
                    float f = wgt.real(i, k);
                    if (!(f > 0)) continue;  // an unused slot may name any joint
                    if (v >= std::uint32_t(Mesh::kMaxJoints)) fail(what + ": joint " + std::to_string(v) + " is beyond the palette");
                    j[std::size_t(k)] = std::uint8_t(v);
                    w[k] = f;
                }
                float sum = w.x + w.y + w.z + w.w;
                if (!(sum > 0) || !std::isfinite(sum)) fail(what + ": a vertex has no joint weight");
                joints_.push_back(j);
                weights_.push_back(w / sum);
            }
        }
        hasNormals_ = hasNormals_ || withNormals;
        // Mirroring x turns every face over, unless the node mirrors it back.
        const bool swap = glm::determinant(glm::mat3(world)) > 0;
        std::vector<std::uint32_t>& out = byMaterial_[prim.material];
        for (std::size_t t = 0; t < local.size(); t += 3) {
            out.push_back(base + local[t]);
            out.push_back(base + local[swap ? t + 2 : t + 1]);
            out.push_back(base + local[swap ? t + 1 : t + 2]);
        }
    }

    // The skin's joints by name, their bind matrices turned into our axes, and the bind-space box
    // of the vertices each one moves.
    void readSkin(Mesh& mesh) {
        const tinygltf::Skin& skin = model_.skins[std::size_t(skin_)];
        if (skin.joints.empty() || skin.joints.size() > std::size_t(Mesh::kMaxJoints))
            fail("a skin needs 1 to " + std::to_string(Mesh::kMaxJoints) + " joints");
        for (int j : skin.joints) {
            if (j < 0 || std::size_t(j) >= model_.nodes.size()) fail("a skin's joint node does not exist");
            const std::string& name = model_.nodes[std::size_t(j)].name;
            if (name.empty()) fail("a skin's joint has no name");
            if (std::find(mesh.jointNames.begin(), mesh.jointNames.end(), name) != mesh.jointNames.end())
                fail("two joints are called \"" + log::printable(name) + "\"");
            mesh.jointNames.push_back(name);
        }
        const Mat4 mirror = glm::scale(Mat4(1), Vec3(-1, 1, 1));
        mesh.inverseBinds.assign(skin.joints.size(), Mat4(1));
        if (skin.inverseBindMatrices >= 0) {
            std::string error;
            gltf::AccessorView ib;
            if (!gltf::viewAccessor(model_, skin.inverseBindMatrices, TINYGLTF_TYPE_MAT4, ib, error, "the skin's bind matrices")) fail(error);
            if (ib.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || ib.count != skin.joints.size())
                fail("the skin's bind matrices are not one float matrix a joint");
            for (std::size_t j = 0; j < ib.count; ++j) {
                Mat4 m;
                for (int k = 0; k < 16; ++k) glm::value_ptr(m)[k] = ib.real(j, k);
                for (int k = 0; k < 16; ++k)
                    if (!std::isfinite(glm::value_ptr(m)[k])) fail("a bind matrix is not finite");
                mesh.inverseBinds[j] = mirror * m * mirror;
            }
        }
        for (const auto& j : joints_)
            for (std::uint8_t k : j)
                if (k >= skin.joints.size()) fail("a vertex names joint " + std::to_string(k) + " of " + std::to_string(skin.joints.size()));
        mesh.joints = std::move(joints_);
        mesh.weights = std::move(weights_);
        std::vector<bool> seen(skin.joints.size(), false);
        mesh.jointBounds.assign(skin.joints.size(), Bounds{});
        for (std::size_t v = 0; v < mesh.positions.size(); ++v)
            for (int k = 0; k < 4; ++k) {
                if (mesh.weights[v][k] <= 0) continue;
                std::size_t j = mesh.joints[v][std::size_t(k)];
                if (!seen[j]) mesh.jointBounds[j] = {mesh.positions[v], mesh.positions[v]};
                else mesh.jointBounds[j].encapsulate(mesh.positions[v]);
                seen[j] = true;
            }
        for (std::size_t j = 0; j < seen.size(); ++j)
            if (!seen[j]) {  // moves nothing: a point at the joint
                Vec3 at = Vec3(glm::inverse(mesh.inverseBinds[j])[3]);
                mesh.jointBounds[j] = {at, at};
            }
    }

    std::shared_ptr<Texture> textureFor(int index) {
        if (auto it = textures_.find(index); it != textures_.end()) return it->second;
        if (index < 0 || std::size_t(index) >= model_.textures.size()) fail("texture " + std::to_string(index) + " does not exist");
        const tinygltf::Texture& t = model_.textures[std::size_t(index)];
        if (t.source < 0 || std::size_t(t.source) >= model_.images.size()) fail("texture " + std::to_string(index) + " has no image");
        const tinygltf::Image& img = model_.images[std::size_t(t.source)];
        std::string why;
        auto tex = decodeImage(std::string_view(reinterpret_cast<const char*>(img.image.data()), img.image.size()), why);
        if (!tex) fail("image " + std::to_string(t.source) + ": " + why);
        if (t.sampler >= 0 && std::size_t(t.sampler) < model_.samplers.size()) {
            const tinygltf::Sampler& s = model_.samplers[std::size_t(t.sampler)];
            tex->nearest = s.magFilter == kNearest;
            if (s.minFilter == kNearest || s.minFilter == kLinear) tex->mipmaps = false;
            tex->repeat = s.wrapS != kClampToEdge && s.wrapT != kClampToEdge;
        }
        tex->path = img.name.empty() ? "image " + std::to_string(t.source) : img.name;
        textures_[index] = tex;
        return tex;
    }

    std::shared_ptr<Material> materialFor(int index) {
        auto m = std::make_shared<Material>();
        if (index < 0) {
            m->path = "default";
            return m;
        }
        if (std::size_t(index) >= model_.materials.size()) fail("material " + std::to_string(index) + " does not exist");
        const tinygltf::Material& g = model_.materials[std::size_t(index)];
        m->path = g.name.empty() ? "material " + std::to_string(index) : log::printable(g.name);
        const auto& pbr = g.pbrMetallicRoughness;
        if (pbr.baseColorFactor.size() == 4)
            m->setColor(Color(toDisplay(pbr.baseColorFactor[0]), toDisplay(pbr.baseColorFactor[1]),
                              toDisplay(pbr.baseColorFactor[2]), float(std::clamp(pbr.baseColorFactor[3], 0.0, 1.0))));
        if (pbr.baseColorTexture.index >= 0) m->setMainTexture(textureFor(pbr.baseColorTexture.index));
        m->setFloat("_Glossiness", float(std::clamp(1.0 - pbr.roughnessFactor, 0.0, 1.0)));
        double strength = 1;
        if (auto it = g.extensions.find("KHR_materials_emissive_strength"); it != g.extensions.end() &&
                                                                            it->second.Has("emissiveStrength"))
            strength = std::clamp(it->second.Get("emissiveStrength").GetNumberAsDouble(), 0.0, 100.0);
        if (g.emissiveFactor.size() == 3 && (g.emissiveFactor[0] > 0 || g.emissiveFactor[1] > 0 || g.emissiveFactor[2] > 0))
            m->setColor("_EmissionColor", Color(toDisplay(g.emissiveFactor[0]) * float(strength),
                                                toDisplay(g.emissiveFactor[1]) * float(strength),
                                                toDisplay(g.emissiveFactor[2]) * float(strength), 1));
        if (g.alphaMode == "BLEND") m->blend = BlendMode::Transparent;
        else if (g.alphaMode == "MASK") {
            m->blend = BlendMode::Cutout;
            m->setFloat("_Cutoff", float(std::clamp(g.alphaCutoff, 0.0, 1.0)));
        }
        m->doubleSided = g.doubleSided;
        m->unlit = g.extensions.count("KHR_materials_unlit") > 0;
        return m;
    }

    const tinygltf::Model& model_;
    const GltfLimits& limits_;
    std::vector<bool> visited_;
    std::vector<Vec3> positions_, normals_;
    std::vector<Vec2> uvs_;
    std::map<int, std::vector<std::uint32_t>> byMaterial_;  // material index (-1: none) -> indices
    std::map<int, std::shared_ptr<Texture>> textures_;
    std::size_t triangles_ = 0;
    bool hasNormals_ = false;
    int skin_ = -1;
    bool sawStatic_ = false;
    std::vector<std::array<std::uint8_t, 4>> joints_;
    std::vector<Vec4> weights_;
};

}  // namespace

bool isGltfPath(std::string_view path) { return path.ends_with(".glb") || path.ends_with(".gltf"); }

std::shared_ptr<Mesh> parseGltf(std::string_view bytes, std::string& error, const GltfLimits& limits) {
    tinygltf::Model model;
    if (!gltf::readDocument(bytes, model, error, limits.maxBytes)) return nullptr;
    try {
        return Builder(model, limits).build();
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace ash::render
