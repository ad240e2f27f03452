#include "FramePlan.h"

#include <ash/core/SceneObject.h>
#include <ash/core/Transform.h>
#include <ash/render/Camera.h>
#include <ash/render/Display.h>
#include <ash/render/Environment.h>
#include <ash/render/Light.h>
#include <ash/render/MeshDrawer.h>
#include <ash/render/OutlineHighlight.h>
#include <ash/render/Overlay.h>
#include <ash/render/PostEffects.h>
#include <ash/render/RenderScale.h>
#include <ash/render/Screen.h>
#include <ash/render/Skin.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace ash::render::detail {
namespace {

constexpr float kLightInset = 0.05f;

struct Item {
    const Mesh* mesh;
    const Material* material;
    int submesh;
    Mat4 world;
    float distance;
    std::uint32_t lightMask = ~0u;
    std::uint32_t firstJoint = 0, jointCount = 0;
};

// The lights of the plan that reach a box: a point or spot light reaches as far as its range, a
// light kept to a box only what touches it.
std::uint32_t lightsReaching(const std::vector<LightData>& lights, const Bounds& box) {
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const LightData& l = lights[i];
        if (l.limited && (glm::any(glm::greaterThan(box.min, l.boxMax)) || glm::any(glm::lessThan(box.max, l.boxMin))))
            continue;  // kept to a box this object is outside of
        if (l.type != int(LightType::Directional)) {
            Vec3 nearest = glm::clamp(l.position, box.min, box.max);
            Vec3 d = nearest - l.position;
            if (glm::dot(d, d) > l.range * l.range) continue;
        }
        mask |= 1u << i;
    }
    return mask;
}

// Plane extraction from a combined matrix (GL clip space), normals inward.
ViewVolume planesOf(const Mat4& m) {
    auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Vec4 x = row(0), y = row(1), z = row(2), w = row(3);
    Vec4 raw[6] = {w + x, w - x, w + y, w - y, w + z, w - z};
    ViewVolume out;
    for (int i = 0; i < 6; ++i) {
        Vec3 n(raw[i]);
        float l = glm::length(n);
        out[std::size_t(i)] = {n / l, raw[i].w / l};
    }
    return out;
}

Vec3 upFor(Vec3 dir) { return std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0); }

// Groups items by material, mesh and sub-mesh into instanced batches.
void batchSorted(std::vector<Item>& items, std::vector<Mat4>& instances, std::vector<DrawBatch>& out) {
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return std::tie(a.material, a.mesh, a.submesh, a.lightMask, a.firstJoint, a.jointCount) <
               std::tie(b.material, b.mesh, b.submesh, b.lightMask, b.firstJoint, b.jointCount);
    });
    for (std::size_t i = 0; i < items.size();) {
        DrawBatch b{items[i].mesh, items[i].material, items[i].submesh, std::uint32_t(instances.size()), 0,
                    items[i].lightMask, items[i].firstJoint, items[i].jointCount};
        while (i < items.size() && items[i].mesh == b.mesh && items[i].material == b.material &&
               items[i].submesh == b.submesh && items[i].lightMask == b.lightMask && items[i].firstJoint == b.firstJoint &&
               items[i].jointCount == b.jointCount) {
            instances.push_back(items[i].world);
            ++b.instanceCount;
            ++i;
        }
        out.push_back(b);
    }
}

void addQuad(FramePlan& plan, const OverlayQuad& q) {
    Vec4 c = q.color.vec();
    OverlayVertex v0{{q.min.x, q.min.y}, {q.uvMin.x, q.uvMin.y}, c};
    OverlayVertex v1{{q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}, c};
    OverlayVertex v2{{q.max.x, q.max.y}, {q.uvMax.x, q.uvMax.y}, c};
    OverlayVertex v3{{q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}, c};
    plan.overlayVertices.insert(plan.overlayVertices.end(), {v0, v1, v2, v0, v2, v3});
}

void addOverlay(FramePlan& plan, const std::vector<OverlayQuad>& quads, std::vector<OverlayBatch>& out, const Mat4& world) {
    for (const OverlayQuad& q : quads) {
        if (q.color.a <= 0 || q.max.x <= q.min.x || q.max.y <= q.min.y) continue;
        bool extend = !out.empty() && out.back().texture == q.texture && out.back().clip == q.clip &&
                      out.back().world == world &&
                      out.back().firstVertex + out.back().vertexCount == plan.overlayVertices.size();
        if (!extend) out.push_back({q.texture, q.clip, std::uint32_t(plan.overlayVertices.size()), 0, world});
        addQuad(plan, q);
        out.back().vertexCount += 6;
    }
}

void collectOutline(const OutlineHighlight& o, const Transform& t, FramePlan& plan) {
    if (!t.object().activeInHierarchy()) return;
    for (auto* r : t.object().getComponents<MeshDrawer>())
        if (r->isLive())
            if (const Mesh* m = r->mesh(); m && !m->indices.empty()) {
                const Mat4 world = t.localToWorld();
                OutlineDraw d{m, world, o.outlineColor, o.width};
                // A posed mesh is outlined in its pose (a skin that cannot pose it: in bind pose,
                // as it is drawn).
                const Skin* skin = m->skinned() ? t.object().getComponent<Skin>() : nullptr;
                const std::size_t at = plan.joints.size();
                if (skin && skin->palette(*m, glm::inverse(world), plan.joints)) {
                    d.firstJoint = std::uint32_t(at);
                    d.jointCount = std::uint32_t(plan.joints.size() - at);
                }
                plan.outlines.push_back(d);
            }
    for (Transform* c : t.children()) collectOutline(o, *c, plan);
}

}  // namespace

void buildPlan(Scene& scene, float time, FramePlan& plan) {
    plan.screenW = Screen::width();
    plan.screenH = Screen::height();
    plan.time = time;
    plan.quality = Quality::effective();
    plan.brightness = Display::brightness();
    // The level's own resolution is what the targets are made at; the render scale draws a part
    // of them (never under half the window, or the level's own size where that is smaller).
    const float levelScale = plan.quality.resolutionScale;
    plan.renderScale = RenderScale::inForce();
    const float scale = std::max(levelScale * float(plan.renderScale) / 100.0f, std::min(levelScale, 0.5f));
    plan.fullW = std::max(1, int(std::lround(float(plan.screenW) * levelScale)));
    plan.fullH = std::max(1, int(std::lround(float(plan.screenH) * levelScale)));
    plan.targetW = std::clamp(int(std::lround(float(plan.screenW) * scale)), 1, plan.fullW);
    plan.targetH = std::clamp(int(std::lround(float(plan.screenH) * scale)), 1, plan.fullH);
    plan.lights.clear();
    plan.instances.clear();
    plan.joints.clear();
    plan.opaque.clear();
    plan.transparent.clear();
    plan.shadowCasters.clear();
    plan.outlines.clear();
    plan.overlayVertices.clear();
    plan.worldOverlay.clear();
    plan.screenOverlay.clear();
    plan.post.reset();
    plan.shadowLight = -1;
    plan.renderers = plan.visible = plan.shadowRenderers = 0;

    Camera* cam = Camera::main(scene);
    plan.hasCamera = cam != nullptr;
    if (!cam) plan.cells = CellView{};
    const Environment* env = &scene.service<Environment>();
    plan.fog = env->fog;
    plan.fogColor = env->fogColor;
    plan.fogStart = env->fogStart;
    plan.fogEnd = env->fogEnd;
    plan.ambient = env->ambientLight;
    plan.background = Color(0, 0, 0, 1);

    if (cam) {
        plan.view = cam->viewMatrix();
        plan.proj = cam->projectionMatrix(float(plan.screenW) / float(plan.screenH));
        plan.cameraPos = cam->transform().position();
        plan.background = plan.fog ? plan.fogColor : cam->clearColor;
        plan.perPixel = cam->renderingPath == RenderingPath::PerPixel ||
                        (cam->renderingPath == RenderingPath::ProjectDefault && plan.quality.perPixelLighting);
        plan.hdr = cam->allowHdr;
        plan.msaa = cam->allowMsaa;
        const Vec3 camFwd = cam->transform().forward();
        ViewVolume volume = cam->viewVolume();
        plan.cells.update(scene, plan.proj * plan.view, plan.cameraPos);

        // Lights: directional ones first, then the nearest that can reach what is seen.
        std::vector<std::pair<float, std::pair<LightData, bool>>> candidates;
        for (Component* c : scene.allComponents(typeOf<Light>())) {
            auto* l = static_cast<Light*>(c);
            if (!l->isLive() || l->intensity <= 0) continue;
            LightData d;
            d.type = int(l->lightType);
            d.position = l->transform().position();
            d.direction = l->transform().forward();
            d.color = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
            d.range = std::max(l->range, 0.001f);
            float half = glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f);
            d.cosOuter = std::cos(half);
            d.cosInner = std::cos(half * 0.75f);
            float score = -1e9f;
            Bounds reach = Bounds::fromCenterSize(d.position, Vec3(d.range * 2));
            if (l->limitToBox) {
                d.limited = true;
                d.boxMin = glm::min(l->boxMin, l->boxMax);
                d.boxMax = glm::max(l->boxMin, l->boxMax);
                reach = {glm::max(reach.min, d.boxMin), glm::min(reach.max, d.boxMax)};
                if (l->lightType == LightType::Directional) reach = {d.boxMin, d.boxMax};
                if (glm::any(glm::greaterThan(reach.min, reach.max))) continue;  // its box is out of its reach
            }
            if (l->lightType != LightType::Directional || l->limitToBox) {
                // A light that reaches nothing in view takes no slot from one that does.
                // A lamp's box reaches a few centimetres past its room's walls (to take in their
                // faces): only what it lights beyond that counts as lighting the next room.
                if (!touchesVolume(volume, reach) || !plan.cells.sees(reach, kLightInset)) continue;
                if (l->lightType != LightType::Directional) score = glm::distance(d.position, plan.cameraPos) - d.range;
            }
            candidates.push_back({score, {d, l->shadows}});
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        int maxLights = std::clamp(plan.quality.maxLights, 0, kMaxLights);
        for (auto& [score, entry] : candidates) {
            if (int(plan.lights.size()) >= maxLights) break;
            // Shadows belong to the per-pixel path; point lights have none.
            if (entry.second && plan.shadowLight < 0 && plan.quality.shadowMapSize > 0 && plan.perPixel &&
                entry.first.type != int(LightType::Point))
                plan.shadowLight = int(plan.lights.size());
            plan.lights.push_back(entry.first);
        }

        // Visible renderers.
        std::vector<Item> opaque, transparent, shadow;
        std::optional<ViewVolume> shadowVolume;
        if (plan.shadowLight >= 0) {
            const LightData& l = plan.lights[std::size_t(plan.shadowLight)];
            if (l.type == int(LightType::Spot)) {
                Mat4 v = glm::lookAt(l.position, l.position + l.direction, upFor(l.direction));
                Mat4 p = glm::perspective(std::acos(l.cosOuter) * 2 + glm::radians(4.0f), 1.0f, 0.05f, l.range);
                plan.shadowViewProj = p * v;
            } else {
                float h = plan.quality.shadowDistance * 0.5f;
                Vec3 centre = plan.cameraPos + camFwd * (h * 0.8f);
                float back = h + 40;  // casters behind the covered box still throw shadows into it
                Mat4 v = glm::lookAt(centre - l.direction * back, centre, upFor(l.direction));
                Mat4 p = glm::ortho(-h, h, -h, h, 0.05f, back + h);
                plan.shadowViewProj = p * v;
            }
            shadowVolume = planesOf(plan.shadowViewProj);
        }
        for (Component* c : scene.allComponents(typeOf<MeshDrawer>())) {
            auto* r = static_cast<MeshDrawer*>(c);
            if (!r->isLive()) continue;
            const Mesh* mesh = r->mesh();
            const auto& materials = r->drawnMaterials();
            if (!mesh || mesh->indices.empty() || materials.empty()) continue;
            ++plan.renderers;
            Mat4 world = r->transform().localToWorld();
            Bounds box = mesh->bounds.transformed(world);
            std::uint32_t firstJoint = 0, jointCount = 0;
            if (mesh->skinned()) {
                // Posed by its joints: the box of what each joint moves, where the joint is now.
                const Skin* skin = r->object().getComponent<Skin>();
                const std::size_t at = plan.joints.size();
                if (skin && skin->palette(*mesh, glm::inverse(world), plan.joints)) {
                    firstJoint = std::uint32_t(at);
                    jointCount = std::uint32_t(plan.joints.size() - at);
                    box = Skin::posedBounds(*mesh, world, &plan.joints[at]);
                }
            }
            bool seen = touchesVolume(volume, box) && plan.cells.sees(box);
            // A caster in a room out of sight may still throw its shadow into one in sight.
            bool casts = shadowVolume && r->castShadows && touchesVolume(*shadowVolume, box) &&
                         plan.cells.nearSeen(box);
            if (!seen && !casts) continue;
            if (seen) ++plan.visible;
            if (casts) ++plan.shadowRenderers;
            float dist = glm::dot(box.center() - plan.cameraPos, camFwd);
            const std::uint32_t mask = seen ? lightsReaching(plan.lights, box) : 0;
            for (int s = 0; s < mesh->submeshCount(); ++s) {
                const Material* m = materials[std::min(std::size_t(s), materials.size() - 1)].get();
                if (!m || mesh->submesh(s).indexCount == 0) continue;
                Item it{mesh, m, s, world, dist, m->unlit ? 0u : mask, firstJoint, jointCount};
                if (seen) (m->blend == BlendMode::Transparent ? transparent : opaque).push_back(it);
                if (casts && m->blend != BlendMode::Transparent) shadow.push_back({mesh, nullptr, s, world, 0, 0, firstJoint, jointCount});
            }
        }
        batchSorted(opaque, plan.instances, plan.opaque);
        // Nearest batches first: what they hide fails the depth test before it is shaded.
        {
            std::vector<std::pair<float, DrawBatch>> order;
            order.reserve(plan.opaque.size());
            for (const DrawBatch& b : plan.opaque) {
                float nearest = 1e30f;
                for (std::uint32_t i = 0; i < b.instanceCount; ++i) {
                    Bounds box = b.mesh->bounds.transformed(plan.instances[b.firstInstance + i]);
                    Vec3 p = glm::clamp(plan.cameraPos, box.min, box.max);
                    nearest = std::min(nearest, glm::distance(p, plan.cameraPos));
                }
                order.push_back({nearest, b});
            }
            std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (std::size_t i = 0; i < order.size(); ++i) plan.opaque[i] = order[i].second;
        }
        batchSorted(shadow, plan.instances, plan.shadowCasters);
        // Transparent: back to front, merged only where neighbours share everything.
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const Item& a, const Item& b) { return a.distance > b.distance; });
        for (const Item& it : transparent) {
            if (!plan.transparent.empty()) {
                DrawBatch& last = plan.transparent.back();
                if (last.mesh == it.mesh && last.material == it.material && last.submesh == it.submesh &&
                    last.lightMask == it.lightMask && last.firstJoint == it.firstJoint && last.jointCount == it.jointCount) {
                    plan.instances.push_back(it.world);
                    ++last.instanceCount;
                    continue;
                }
            }
            plan.transparent.push_back({it.mesh, it.material, it.submesh, std::uint32_t(plan.instances.size()), 1, it.lightMask,
                                        it.firstJoint, it.jointCount});
            plan.instances.push_back(it.world);
        }

        for (Component* c : scene.allComponents(typeOf<OutlineHighlight>())) {
            auto* o = static_cast<OutlineHighlight*>(c);
            if (o->isLive() && o->outlineColor.a > 0 && o->width > 0) collectOutline(*o, o->transform(), plan);
        }

        if (PostEffects* v = PostEffects::active(scene)) {
            PostParams p;
            p.exposure = v->exposure;
            p.contrast = v->contrast;
            p.saturation = v->saturation;
            p.tint = Vec3(v->tint.r, v->tint.g, v->tint.b);
            p.vignette = v->vignette;
            p.grain = v->grain;
            p.dither = v->dither;
            p.ditherLevels = std::clamp(v->ditherLevels, 2, 256);
            plan.post = p;
        }
    }

    if (const Overlay* ov = scene.findService<Overlay>()) {
        if (cam)
            for (const WorldQuadBatch& b : ov->world) addOverlay(plan, b.quads, plan.worldOverlay, b.world);
        addOverlay(plan, ov->screen, plan.screenOverlay, Mat4(1));
    }
}

FrameStats countPlan(const FramePlan& plan) {
    FrameStats s;
    auto tris = [](const DrawBatch& b) { return int(b.mesh->submesh(b.submesh).indexCount / 3) * int(b.instanceCount); };
    for (auto* list : {&plan.shadowCasters, &plan.opaque, &plan.transparent})
        for (const DrawBatch& b : *list) {
            ++s.drawCalls;
            s.triangles += tris(b);
        }
    for (const DrawBatch& b : plan.shadowCasters) {
        ++s.shadowDrawCalls;
        s.shadowTriangles += tris(b);
    }
    for (const OutlineDraw& o : plan.outlines) {
        s.drawCalls += 2;  // mask, then the shell around it
        s.triangles += 2 * o.mesh->triangleCount();
    }
    for (auto* list : {&plan.worldOverlay, &plan.screenOverlay})
        for (const OverlayBatch& b : *list) {
            ++s.drawCalls;
            s.triangles += int(b.vertexCount / 3);
            s.overlayQuads += int(b.vertexCount / 6);
        }
    s.drawCalls += 1;  // the scene picture to the window (edge filter, or a copy that scales)
    s.triangles += 1;
    // Vignette, grain and dither vary by pixel: the background is then a triangle of its own.
    if (plan.hasCamera && plan.post && plan.post->variesByPixel()) {
        s.drawCalls += 1;
        s.triangles += 1;
    }
    s.renderers = plan.renderers;
    s.visible = plan.visible;
    s.lights = int(plan.lights.size());
    s.shadowCasters = plan.shadowRenderers;
    s.cells = plan.cells.active() ? plan.cells.seenCells() : 0;
    s.targetWidth = plan.targetW;
    s.renderScale = plan.renderScale;
    s.targetHeight = plan.targetH;
    return s;
}

}  // namespace ash::render::detail
