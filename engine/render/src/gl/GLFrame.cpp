// The OpenGL backend's frame: one function per pass, in the order they draw.
#include <ash/log/Log.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

#include "GLBackend.h"
#include "GLShaders.h"

namespace ash::render::gl {

namespace {

// The finishing the frame's colour gets (FinishVariant bits).
int finishOf(const FramePlan& plan) {
    const detail::PostParams pp = plan.post.value_or(detail::PostParams{});
    const bool grade = plan.post.has_value();
    return finishBits((plan.hdr ? kToneMap : 0) | (grade ? kGrade : 0) | (pp.vignette > 0 ? kVignette : 0) |
                      (pp.grain > 0 ? kGrain : 0) | (pp.dithers() ? kDither : 0) | (plan.brightness != 1.0f ? kGamma : 0));
}

// The finishing of a colour the same on every pixel (no vignette, grain or dither), as the
// shaders do it: for the clear colour.
Vec3 finishedColor(Vec3 c, int finish, const detail::PostParams& pp, float gamma) {
    if (finish & kGrade) c *= pp.exposure;
    if (finish & kToneMap) {
        c = glm::max(c, Vec3(0)) * 0.6f;
        c = (c * (2.51f * c + 0.03f)) / (c * (2.43f * c + 0.59f) + 0.14f);
    } else {
        c = glm::clamp(c, Vec3(0), Vec3(1));
    }
    if (finish & kGrade) {
        c = (c - 0.5f) * pp.contrast + 0.5f;
        const float l = glm::dot(c, Vec3(0.2126f, 0.7152f, 0.0722f));
        c = glm::mix(Vec3(l), c, pp.saturation) * pp.tint;
    }
    c = glm::clamp(c, Vec3(0), Vec3(1));
    if (finish & kGamma) c = glm::pow(c, Vec3(1.0f / gamma));
    return c;
}

}  // namespace

void GLBackend::draw(const FramePlan& plan, FrameStats& stats) {
    ++frame_;
    flushDeletes();
    screenW_ = plan.screenW;
    screenH_ = plan.screenH;
    ensureTargets(plan);
    useFinish(finishOf(plan));
    uploadFrame(plan);
    const bool shadows = drawShadows(plan, stats);
    beginScene(plan, shadows);
#ifdef GL_SAMPLES_PASSED  // desktop GL only: GLES 3 (and WebGL 2) count no samples
    if (countFragments_) {
        if (!fragmentQuery_) glGenQueries(1, &fragmentQuery_);
        glBeginQuery(GL_SAMPLES_PASSED, fragmentQuery_);
    }
#endif
    if (plan.hasCamera) {
        drawOpaque(plan, shadows);
        drawOutlines(plan);
        drawTransparent(plan, shadows);
    }
#ifdef GL_SAMPLES_PASSED
    if (countFragments_) {
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint64 n = 0;
        glGetQueryObjectui64v(fragmentQuery_, GL_QUERY_RESULT, &n);
        stats.fragments = static_cast<long long>(n);
    }
#endif
    drawFinishing(plan);
    drawScreenWidgets(plan);
    stats.programs = int(programs_.size());
    glBindVertexArray(0);
    glUseProgram(0);

    if (GLenum e = glGetError(); e != GL_NO_ERROR && !reportedError_) {
        reportedError_ = true;
        log::error("render: OpenGL error " + std::to_string(unsigned(e)) + " in a frame");
    }
}

void GLBackend::useFinish(int finish) {
    if (finish == finish_) return;
    // Programs of the finishing left behind go (the screen widgets' unfinished one stays): each
    // costs about a megabyte of driver memory under software GL, and the finishing changes only
    // with the player's settings or the scene's volume.
    const std::string suffix = finishKey(finish_), screenWidgets = "overlay" + finishKey(0);
    for (auto it = programs_.begin(); it != programs_.end();) {
        const std::string& k = it->first;
        const bool stale =
            k != screenWidgets && k.size() > suffix.size() && k.compare(k.size() - suffix.size(), suffix.size(), suffix) == 0;
        if (stale) {
            glDeleteProgram(it->second.id);
            it = programs_.erase(it);
        } else {
            ++it;
        }
    }
    finish_ = finish;
}

// Every model matrix of the frame in one upload (the plan's, then one per outline), and every
// widget vertex in another.
void GLBackend::uploadFrame(const FramePlan& plan) {
    instanceData_.assign(plan.instances.begin(), plan.instances.end());
    outlineFirst_ = std::uint32_t(instanceData_.size());
    for (const auto& o : plan.outlines) instanceData_.push_back(o.world);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    std::size_t bytes = std::max<std::size_t>(instanceData_.size(), 1) * sizeof(Mat4);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    if (!instanceData_.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instanceData_.size() * sizeof(Mat4)), instanceData_.data());
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    bytes = std::max<std::size_t>(plan.overlayVertices.size(), 1) * sizeof(detail::OverlayVertex);
    if (bytes > overlayCapacity_) {
        overlayCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(overlayCapacity_), nullptr, GL_STREAM_DRAW);
    }
    if (!plan.overlayVertices.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(plan.overlayVertices.size() * sizeof(detail::OverlayVertex)),
                        plan.overlayVertices.data());

    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// The shadow map; false when the frame has none. The still casters' map is kept from frame to
// frame while they and the light hold; the moving casters are drawn over a copy of it while
// they move. Casters not drawn this frame leave the statistics.
bool GLBackend::drawShadows(const FramePlan& plan, FrameStats& stats) {
    const bool shadows = plan.hasCamera && plan.shadowLight >= 0 && plan.quality.shadowMapSize > 0 && plan.perPixel;
    if (!shadows) return false;
    ensureShadowMap(plan.quality.shadowMapSize);
    const ShadowCache::Work& work = shadowCache_.update(plan, plan.quality.shadowMapSize);
    int calls = 0, triangles = 0;
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glViewport(0, 0, shadowSize_, shadowSize_);
    if (work.drawCached) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glClear(GL_DEPTH_BUFFER_BIT);
        drawCasters(plan, work.still, calls, triangles);
    }
    if (work.drawMoving) {
        if (!movingShadowTex_) makeShadowMap(shadowSize_, movingShadowTex_, movingShadowFbo_);
        // Same size and format: a depth copy that OpenGL 3.3, GLES 3 and WebGL 2 all have.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, shadowFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, movingShadowFbo_);
        glBlitFramebuffer(0, 0, shadowSize_, shadowSize_, 0, 0, shadowSize_, shadowSize_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, movingShadowFbo_);
        drawCasters(plan, work.moving, calls, triangles);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    sampledShadowTex_ = work.sampleMoving ? movingShadowTex_ : shadowTex_;
    stats.drawCalls -= stats.shadowDrawCalls - calls;
    stats.triangles -= stats.shadowTriangles - triangles;
    stats.shadowDrawCalls = calls;
    stats.shadowTriangles = triangles;
    return true;
}

// The listed shadow casters into the bound map. Skinned ones take the skinned depth program,
// built only once one is drawn.
void GLBackend::drawCasters(const FramePlan& plan, const std::vector<std::size_t>& which, int& calls, int& triangles) {
    Program* current = nullptr;
    for (std::size_t i : which) {
        const DrawBatch& b = plan.shadowCasters[i];
        Program* p = depthProgram(b.jointCount > 0);
        if (!p) continue;
        if (p != current) {
            glUseProgram(p->id);
            glUniformMatrix4fv(p->u("uViewProj"), 1, GL_FALSE, glm::value_ptr(plan.shadowViewProj));
            current = p;
        }
        if (b.jointCount) jointUniforms(*p, plan, b.firstJoint, b.jointCount);
        drawBatch(b);
        ++calls;
        triangles += int(b.mesh->submesh(b.submesh).indexCount / 3) * int(b.instanceCount);
    }
}

// The scene target cleared to the finished background, with the shadow map and light grid bound.
void GLBackend::beginScene(const FramePlan& plan, bool shadows) {
    glBindFramebuffer(GL_FRAMEBUFFER, t_.msFbo ? t_.msFbo : t_.fbo);
    glViewport(0, 0, t_.drawW, t_.drawH);
    // Only the part drawn is cleared (the rest is never read).
    const bool part = t_.drawW < t_.w || t_.drawH < t_.h;
    if (part) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, t_.drawW, t_.drawH);
    }
    const Vec3 clear = finishedColor(Vec3(plan.background.r, plan.background.g, plan.background.b), finish_,
                                     plan.post.value_or(detail::PostParams{}), plan.brightness);
    glClearColor(clear.r, clear.g, clear.b, glm::dot(clear, Vec3(0.299f, 0.587f, 0.114f)));  // luma in alpha
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (part) glDisable(GL_SCISSOR_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view matrix mirrors Z, so front faces (outward cross product) turn clockwise
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? sampledShadowTex_ : 0);
    glBindSampler(1, 0);
    if (plan.hasCamera && plan.perPixel) {
        buildLightGrid(plan);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, gridTex_);
        glBindSampler(2, 0);
        glActiveTexture(GL_TEXTURE0);
    }
}

void GLBackend::drawBatches(const FramePlan& plan, const std::vector<DrawBatch>& list, bool blend, bool shadows) {
    Program* current = nullptr;
    for (const DrawBatch& b : list) {
        const LightSet set = lightSetOf(plan, b.lightMask, shadows);
        int variant = (plan.perPixel ? 0 : kVertexLit) | (b.material->unlit ? kUnlit : 0) | (blend ? kBlend : 0) |
                      (b.material->blend == BlendMode::Cutout ? kCutout : 0) | (set.shadowType >= 0 ? kShadows : 0) |
                      (b.jointCount ? kSkinned : 0);
        Program* p = sceneProgram(variant, set);
        if (!p) continue;
        if (p != current) {
            glUseProgram(p->id);
            frameUniforms(*p, plan);
            current = p;
        }
        lightUniforms(*p, plan, set);
        materialUniforms(*p, *b.material);
        if (b.jointCount) jointUniforms(*p, plan, b.firstJoint, b.jointCount);
        if (b.material->doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        drawBatch(b);
    }
    glEnable(GL_CULL_FACE);
}

// The opaque batches, then the background where vignette, grain or dither make it vary by
// pixel (otherwise the clear colour was finished on the CPU): drawn where nothing else was.
void GLBackend::drawOpaque(const FramePlan& plan, bool shadows) {
    drawBatches(plan, plan.opaque, false, shadows);
    if ((finish_ & (kVignette | kGrain | kDither)) == 0) return;
    Program* p = finishedProgram("background", kBackgroundVertex, kBackgroundFragment, finish_);
    if (!p) return;
    glUseProgram(p->id);
    finishUniforms(*p, plan);
    glUniform3f(p->u("uBackground"), plan.background.r, plan.background.g, plan.background.b);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Each outlined object is marked in the stencil, then its shell, pushed out along smoothed
// normals, is drawn where the mark is not.
void GLBackend::drawOutlines(const FramePlan& plan) {
    if (plan.outlines.empty()) return;
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    // The shell's opacity is one value: a constant blend mixes its luma into alpha too.
    glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
    glDepthMask(GL_FALSE);
    const Mat4 vp = plan.proj * plan.view;
    int ref = 0;
    for (std::size_t i = 0; i < plan.outlines.size(); ++i) {
        const auto& o = plan.outlines[i];
        // A posed mesh is marked and shelled in its pose, by the skinned variants of both.
        const bool skinned = o.jointCount > 0;
        Program* mask = depthProgram(skinned);
        Program* shell = outlineProgram(skinned);
        if (!mask || !shell) continue;
        if (++ref > 255) {
            glClear(GL_STENCIL_BUFFER_BIT);
            ref = 1;
        }
        const auto count = GLsizei(o.mesh->indices.size());
        bindInstances(*meshFor(*o.mesh), outlineFirst_ + std::uint32_t(i));
        glUseProgram(mask->id);
        glUniformMatrix4fv(mask->u("uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
        if (skinned) jointUniforms(*mask, plan, o.firstJoint, o.jointCount);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_ALWAYS, ref, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, 1);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glUseProgram(shell->id);
        if (shell->frameStamp != frame_) {
            shell->frameStamp = frame_;
            finishUniforms(*shell, plan);
        }
        glUniformMatrix4fv(shell->u("uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
        if (skinned) jointUniforms(*shell, plan, o.firstJoint, o.jointCount);
        // Widths are window pixels; the internal target may be smaller.
        glUniform2f(shell->u("uPixel"), 2.0f / float(plan.screenW), 2.0f / float(plan.screenH));
        glUniform1f(shell->u("uWidth"), o.width);
        glUniform4f(shell->u("uColor"), o.color.r, o.color.g, o.color.b, o.color.a);
        glBlendColor(0, 0, 0, o.color.a);
        glStencilFunc(GL_NOTEQUAL, ref, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glDisable(GL_CULL_FACE);
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, 1);
        glEnable(GL_CULL_FACE);
    }
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Transparent batches back to front, then the widgets in the world (depth-tested, fogged):
// both blend over finished colour, and alpha keeps the luma of what is beneath.
void GLBackend::drawTransparent(const FramePlan& plan, bool shadows) {
    if (plan.transparent.empty() && plan.worldOverlay.empty()) return;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    if (!plan.transparent.empty()) drawBatches(plan, plan.transparent, true, shadows);
    if (!plan.worldOverlay.empty()) {
        glDisable(GL_CULL_FACE);
        drawOverlay(plan, plan.worldOverlay, plan.proj * plan.view, true);
        glEnable(GL_CULL_FACE);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// MSAA resolved, then the picture to the window.
void GLBackend::drawFinishing(const FramePlan& plan) {
    if (t_.msFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t_.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t_.fbo);
        glBlitFramebuffer(0, 0, t_.drawW, t_.drawH, 0, 0, t_.drawW, t_.drawH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    present(plan);
}

// Screen widgets on top, in window pixels, as they are (never finished with the scene).
void GLBackend::drawScreenWidgets(const FramePlan& plan) {
    if (plan.screenOverlay.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawOverlay(plan, plan.screenOverlay, glm::ortho(0.0f, float(plan.screenW), 0.0f, float(plan.screenH), -1.0f, 1.0f), false);
    glDisable(GL_BLEND);
}

// The finished scene picture to the window. At the window's size it is a copy, or the edge
// filter (which needs its neighbours) in a pass of its own; a smaller picture is scaled up (in
// hard pixels at the low levels, filtered under a render scale) and a larger one filtered down
// by a pass that reads it once a pixel (as cheap as a scaling blit under software GL, and
// measured a little cheaper in CPU time). The scale-up is this one pass: under a render scale
// the edge filter gives way to it, as the filtered scale-up softens the edges itself.
void GLBackend::present(const FramePlan& plan) {
    const bool sameSize = t_.drawW == plan.screenW && t_.drawH == plan.screenH;
    const bool edgeFilter = plan.quality.edgeFilter && plan.msaa && t_.samples == 0 && sameSize;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, plan.screenW, plan.screenH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (sameSize && !edgeFilter) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t_.fbo);
        glBlitFramebuffer(0, 0, t_.drawW, t_.drawH, 0, 0, t_.drawW, t_.drawH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    Program* p = postProgram(edgeFilter ? kEdgeFilter : t_.nearest ? kPointSample : 0);
    if (!p) return;
    glUseProgram(p->id);
    glUniform1i(p->u("uScene"), 0);
    glUniform2f(p->u("uOutSize"), float(plan.screenW), float(plan.screenH));
    glUniform2f(p->u("uSceneSize"), float(t_.drawW), float(t_.drawH));
    // Filtered reads stay half a texel inside the part drawn.
    glUniform4f(p->u("uUvArea"), float(t_.drawW) / float(t_.w), float(t_.drawH) / float(t_.h),
                (float(t_.drawW) - 0.5f) / float(t_.w), (float(t_.drawH) - 0.5f) / float(t_.h));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t_.color);
    glBindSampler(0, 0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

bool GLBackend::capture(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (screenW_ <= 0 || screenH_ <= 0) return false;
    width = screenW_;
    height = screenH_;
    rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

}  // namespace ash::render::gl
