// The OpenGL 3.3 core backend (GLES 3 compatible calls only, so a phone build reuses it).
#include <ash/log/Log.h>
#include <ash/render/Light.h>
#include <ash/render/Render.h>

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>

#include "GLBackend.h"
#include "GLShaders.h"

namespace ash::render {
namespace gl {

LightSet lightSetOf(const FramePlan& plan, std::uint32_t mask, bool shadows) {
    LightSet set;
    const int n = int(std::min<std::size_t>(plan.lights.size(), detail::kMaxLights));
    const bool shadowed = shadows && plan.shadowLight >= 0 && plan.shadowLight < n && (mask >> plan.shadowLight & 1u);
    const int shadowType = shadowed ? plan.lights[std::size_t(plan.shadowLight)].type : -1;
    auto typeOf = [&](int i) { return plan.lights[std::size_t(i)].type; };
    int* out = set.order.data();
    auto take = [&](int type) {
        int before = int(out - set.order.data());
        if (shadowType == type) *out++ = plan.shadowLight;  // first in its group
        for (int i = 0; i < n; ++i)
            if ((mask >> i & 1u) && typeOf(i) == type && !(shadowType == type && i == plan.shadowLight)) *out++ = i;
        return int(out - set.order.data()) - before;
    };
    set.shadowType = shadowType;
    set.dir = take(int(LightType::Directional));
    if (plan.perPixel) {
        std::uint32_t local = 0;
        for (int i = 0; i < n; ++i)
            if (typeOf(i) != int(LightType::Directional)) local |= 1u << i;
        if (std::popcount(mask & local) <= kFixedLocalLights) {
            // A fixed loop over the batch's own point and spot lights, shadowed one first: the
            // grid's lookups and data-dependent indexing cost more per pixel than the few lights
            // an object in one room has. A point light's cone never cuts, so one loop serves both.
            if (shadowType == int(LightType::Spot)) *out++ = plan.shadowLight;
            for (int i = 0; i < n; ++i)
                if ((mask & local) >> i & 1u && !(shadowType == int(LightType::Spot) && i == plan.shadowLight)) *out++ = i;
            set.spot = int(out - set.order.data()) - set.dir;
            set.n = int(out - set.order.data());
            return set;
        }
        set.grid = true;
        for (int i = 0; i < n; ++i)
            if (typeOf(i) != int(LightType::Directional)) {
                if (i == plan.shadowLight && shadowType >= 0) set.shadowIndex = int(out - set.order.data());
                *out++ = i;
            }
    } else {
        set.point = take(int(LightType::Point));
        set.spot = take(int(LightType::Spot));
    }
    set.n = int(out - set.order.data());
    return set;
}

namespace {

constexpr int kVertexFloats = 11;  // position, normal, uv, smoothed normal

GLuint compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLBackend::~GLBackend() {
    queue_->alive = false;
    for (auto& [k, p] : programs_) glDeleteProgram(p.id);
    for (auto& [k, s] : samplers_) glDeleteSamplers(1, &s);
    GLuint bufs[] = {instanceVbo_, overlayVbo_};
    glDeleteBuffers(2, bufs);
    GLuint arrays[] = {emptyVao_, overlayVao_};
    glDeleteVertexArrays(2, arrays);
    glDeleteTextures(1, &white_);
    if (fragmentQuery_) glDeleteQueries(1, &fragmentQuery_);
    GLuint fbos[] = {t_.fbo, t_.msFbo, shadowFbo_, movingShadowFbo_};
    glDeleteFramebuffers(4, fbos);
    GLuint texs[] = {t_.color, shadowTex_, movingShadowTex_, gridTex_};
    glDeleteTextures(4, texs);
    GLuint rbs[] = {t_.depth, t_.msColor, t_.msDepth};
    glDeleteRenderbuffers(3, rbs);
}

bool GLBackend::init(std::string& error) {
    if (es_ ? epoxy_gl_version() < 30 : epoxy_gl_version() < 33) {
        error = "OpenGL " + std::string(es_ ? "ES 3.0" : "3.3") + " is needed, the context has " +
                std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
                " (update the graphics driver, or try LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software renderer)";
        return false;
    }
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso_);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    auto glString = [](GLenum e) {
        const auto* p = reinterpret_cast<const char*>(glGetString(e));
        return std::string(p ? p : "?");
    };
    log::info("render: " + glString(GL_VERSION) + ", " + glString(GL_RENDERER));

    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    const GLsizei stride = sizeof(detail::OverlayVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(detail::OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(detail::OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(detail::OverlayVertex, color)));
    glBindVertexArray(0);

    // Compile what every frame needs now, so a broken driver shows at start-up.
    LightSet one;
    one.point = one.n = 1;
    if (!sceneProgram(0, one) || !postProgram(kEdgeFilter) || !finishedProgram("overlay", kOverlayVertex, kOverlayFragment, finish_) ||
        !depthProgram(false)) {
        error = "shaders did not build (see the log)";
        return false;
    }
    return true;
}

Program* GLBackend::program(const std::string& key, const char* vs, const char* fs, const std::string& defines) {
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second.id ? &it->second : nullptr;
    Program& p = programs_[key];
    std::string head = std::string(versionHeader(es_)) + defines;
    std::string error;
    GLuint v = compile(GL_VERTEX_SHADER, head + vs, error);
    GLuint f = v ? compile(GL_FRAGMENT_SHADER, head + fs, error) : 0;
    if (!v || !f) {
        log::error("render: shader \"" + key + "\" failed: " + error);
        if (v) glDeleteShader(v);
        return nullptr;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        log::error("render: shader \"" + key + "\" did not link: " + log);
        glDeleteProgram(p.id);
        p.id = 0;
        return nullptr;
    }
    return &p;
}

Program* GLBackend::sceneProgram(int variant, const LightSet& lights) {
    std::string key;
    if (lights.grid) variant |= kLightGrid;
    std::string defines = sceneDefines(variant, lights.dir, lights.point, lights.spot, lights.shadowType, finish_, key);
    return program(key, kSceneVertex, kSceneFragment, defines);
}

Program* GLBackend::postProgram(int variant) {
    std::string key;
    std::string defines = postDefines(variant, key);
    return program(key, kPostVertex, kPostFragment, defines);
}

Program* GLBackend::depthProgram(bool skinned) {
    std::string key;
    std::string defines = depthDefines(skinned, key);
    return program(key, kDepthVertex, kDepthFragment, defines);
}

// The outline shell, finished as the scene is.
Program* GLBackend::outlineProgram(bool skinned) {
    std::string key;
    std::string defines = outlineDefines(skinned, finish_, key);
    return program(key, kOutlineVertex, kOutlineFragment, defines);
}

// A skinned draw's joint matrices (no more than the palette holds).
void GLBackend::jointUniforms(Program& p, const FramePlan& plan, std::uint32_t first, std::uint32_t count) {
    count = std::min<std::uint32_t>(count, std::uint32_t(Mesh::kMaxJoints));
    glUniformMatrix4fv(p.u("uJoints"), GLsizei(count), GL_FALSE, glm::value_ptr(plan.joints[first]));
}

// A program that finishes its colour with the given finishing bits (the scene's: finish_).
Program* GLBackend::finishedProgram(const char* name, const char* vs, const char* fs, int finish) {
    std::string key;
    std::string defines = finishedDefines(name, finish, key);
    return program(key, vs, fs, defines);
}

void GLBackend::flushDeletes() {
    DeleteQueue& q = *queue_;
    if (!q.buffers.empty()) glDeleteBuffers(GLsizei(q.buffers.size()), q.buffers.data());
    if (!q.arrays.empty()) glDeleteVertexArrays(GLsizei(q.arrays.size()), q.arrays.data());
    if (!q.textures.empty()) glDeleteTextures(GLsizei(q.textures.size()), q.textures.data());
    q.buffers.clear();
    q.arrays.clear();
    q.textures.clear();
}

GLMesh* GLBackend::meshFor(const Mesh& m) {
    auto gm = std::static_pointer_cast<GLMesh>(m.gpuResource);
    if (gm && m.gpuVersion == m.version) return gm.get();
    if (!gm) {
        gm = std::make_shared<GLMesh>();
        gm->queue = queue_;
        glGenVertexArrays(1, &gm->vao);
        glGenBuffers(1, &gm->vbo);
        glGenBuffers(1, &gm->ibo);
        m.gpuResource = gm;
        m.gpuHandle = gm->vao;
    }
    // Smoothed normals (the average over every vertex at one position) keep outline shells
    // closed at hard edges.
    std::map<std::tuple<int, int, int>, Vec3> smooth;
    auto keyOf = [](Vec3 p) {
        return std::tuple<int, int, int>(int(std::lround(p.x * 1e4f)), int(std::lround(p.y * 1e4f)), int(std::lround(p.z * 1e4f)));
    };
    const std::size_t n = m.positions.size();
    for (std::size_t i = 0; i < n; ++i) smooth[keyOf(m.positions[i])] += i < m.normals.size() ? m.normals[i] : Vec3(0);
    std::vector<float> data(n * kVertexFloats);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &data[i * kVertexFloats];
        Vec3 p = m.positions[i];
        Vec3 nn = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
        Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2(0);
        Vec3 s = smooth[keyOf(p)];
        s = glm::length(s) > 1e-6f ? glm::normalize(s) : nn;
        float vals[kVertexFloats] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, s.x, s.y, s.z};
        std::copy(vals, vals + kVertexFloats, v);
    }
    glBindVertexArray(gm->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gm->vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    const GLsizei stride = kVertexFloats * sizeof(float);
    auto attrib = [&](GLuint loc, int size, int offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(std::size_t(offset) * sizeof(float)));
    };
    attrib(0, 3, 0);
    attrib(1, 3, 3);
    attrib(2, 2, 6);
    attrib(7, 3, 8);
    if (m.skinned()) {
        std::vector<float> skin(n * 8);
        for (std::size_t i = 0; i < n; ++i)
            for (int k = 0; k < 4; ++k) {
                skin[i * 8 + std::size_t(k)] = float(m.joints[i][std::size_t(k)]);
                skin[i * 8 + 4 + std::size_t(k)] = m.weights[i][k];
            }
        if (!gm->skinVbo) glGenBuffers(1, &gm->skinVbo);
        glBindBuffer(GL_ARRAY_BUFFER, gm->skinVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(skin.size() * sizeof(float)), skin.data(), GL_STATIC_DRAW);
        for (GLuint loc : {8u, 9u}) {
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                                  reinterpret_cast<void*>(std::size_t(loc - 8) * 4 * sizeof(float)));
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribDivisor(3 + i, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(std::uint32_t)), m.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    m.gpuVersion = m.version;
    return gm.get();
}

GLuint GLBackend::sampler(bool repeat, bool nearest, bool mips, int aniso) {
    // Point-sampled textures keep their blocky look: anisotropy would blend them even when forced on.
    aniso = nearest ? 1 : std::clamp(aniso, 1, std::max(1, int(maxAniso_)));
    int key = (repeat ? 1 : 0) | (nearest ? 2 : 0) | (mips ? 4 : 0) | (aniso << 3);
    auto it = samplers_.find(key);
    if (it != samplers_.end()) return it->second;
    GLuint s = 0;
    glGenSamplers(1, &s);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    GLint minf = nearest ? (mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST) : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, minf);
    if (maxAniso_ > 1) glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY_EXT, float(aniso));
    samplers_[key] = s;
    return s;
}

GLuint GLBackend::textureFor(const Texture* t, GLuint& samp) {
    if (!t || t->width <= 0 || t->height <= 0 || t->rgba.size() < std::size_t(t->width) * std::size_t(t->height) * 4) {
        samp = sampler(false, true, false, 1);
        return white_;
    }
    auto gt = std::static_pointer_cast<GLTexture>(t->gpuResource);
    if (!gt || t->gpuVersion != t->version) {
        if (!gt) {
            gt = std::make_shared<GLTexture>();
            gt->queue = queue_;
            glGenTextures(1, &gt->tex);
            t->gpuResource = gt;
            t->gpuHandle = gt->tex;
        }
        glBindTexture(GL_TEXTURE_2D, gt->tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->rgba.data());
        gt->mips = t->mipmaps;
        if (gt->mips) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, gt->mips ? 1000 : 0);
        t->gpuVersion = t->version;
    }
    samp = sampler(t->repeat, t->nearest, gt->mips, gt->mips ? Quality::anisotropyFor(t->anisoLevel) : 1);
    return gt->tex;
}

void GLBackend::ensureTargets(const FramePlan& plan) {
    int samples = plan.msaa ? std::min(plan.quality.msaa, maxSamples_) : 0;
    if (samples == 1) samples = 0;
    // Levels below the window's size are scaled up in hard pixels (their low-fi look); a render
    // scale at the other levels is scaled up filtered (whole-texel steps at 85 % would jitter).
    const bool nearest = plan.quality.resolutionScale < 1.0f;
    // Made at the level's own size: the render scale draws a corner of them, so following the
    // frame budget rebuilds nothing.
    t_.drawW = plan.targetW;
    t_.drawH = plan.targetH;
    if (t_.fbo && t_.w == plan.fullW && t_.h == plan.fullH && t_.wantedSamples == samples && t_.nearest == nearest)
        return;
    GLuint fbos[] = {t_.fbo, t_.msFbo};
    glDeleteFramebuffers(2, fbos);
    glDeleteTextures(1, &t_.color);
    GLuint rbs[] = {t_.depth, t_.msColor, t_.msDepth};
    glDeleteRenderbuffers(3, rbs);
    t_ = {};
    shadowCache_.reset();
    t_.w = plan.fullW;
    t_.h = plan.fullH;
    t_.drawW = plan.targetW;
    t_.drawH = plan.targetH;
    t_.samples = t_.wantedSamples = samples;
    t_.nearest = nearest;
    // Finished, display-space colour: the shaders tone-map in float before they write, so an
    // 8-bit target loses no bright light (and costs no float packing per pixel).
    const GLenum colorFormat = GL_RGBA8;

    glGenTextures(1, &t_.color);
    glBindTexture(GL_TEXTURE_2D, t_.color);
    glTexStorage2D(GL_TEXTURE_2D, 1, colorFormat, t_.w, t_.h);
    // A smaller internal picture is scaled up in hard pixels (the low-fi look); a larger one is
    // filtered down.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, &t_.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t_.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t_.color, 0);
    // With MSAA the scene is drawn into the multisampled buffers and only colour is resolved
    // here: no second depth buffer.
    if (samples == 0) {
        glGenRenderbuffers(1, &t_.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t_.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t_.w, t_.h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t_.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) log::error("render: the scene target is incomplete");

    if (samples > 0) {
        glGenFramebuffers(1, &t_.msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t_.msFbo);
        glGenRenderbuffers(1, &t_.msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, t_.msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colorFormat, t_.w, t_.h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t_.msColor);
        glGenRenderbuffers(1, &t_.msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, t_.msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, t_.w, t_.h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t_.msDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log::error("render: the multisampled target is incomplete; drawing without anti-aliasing");
            glDeleteFramebuffers(1, &t_.msFbo);
            GLuint ms[] = {t_.msColor, t_.msDepth};
            glDeleteRenderbuffers(2, ms);
            t_.msFbo = t_.msColor = t_.msDepth = 0;
            t_.samples = 0;
            glBindFramebuffer(GL_FRAMEBUFFER, t_.fbo);
            glGenRenderbuffers(1, &t_.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t_.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t_.w, t_.h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t_.depth);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void makeShadowMap(int size, GLuint& tex, GLuint& fbo) {
    glDeleteTextures(1, &tex);
    glDeleteFramebuffers(1, &fbo);
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // 16 bits cover a room-sized light's depth finely enough, at half the memory.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, size, size);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) log::error("render: the shadow map is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The moving casters' map is made only once one is drawn, at the same size.
void GLBackend::ensureShadowMap(int size) {
    if (shadowTex_ && shadowSize_ == size) return;
    shadowCache_.reset();
    shadowSize_ = size;
    makeShadowMap(size, shadowTex_, shadowFbo_);
    glDeleteFramebuffers(1, &movingShadowFbo_);
    glDeleteTextures(1, &movingShadowTex_);
    movingShadowFbo_ = movingShadowTex_ = 0;
}

void GLBackend::bindInstances(GLMesh& m, std::uint32_t first) {
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<void*>(std::size_t(first) * sizeof(Mat4) + i * sizeof(Vec4)));
}

void GLBackend::drawBatch(const DrawBatch& b) {
    GLMesh* gm = meshFor(*b.mesh);
    SubMesh s = b.mesh->submesh(b.submesh);
    bindInstances(*gm, b.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(s.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(std::size_t(s.indexStart) * sizeof(std::uint32_t)), GLsizei(b.instanceCount));
}

void GLBackend::frameUniforms(Program& p, const FramePlan& plan) {
    if (p.frameStamp == frame_) return;
    p.frameStamp = frame_;
    p.material = nullptr;
    p.lightsLoaded = false;
    glUniformMatrix4fv(p.u("uViewProj"), 1, GL_FALSE, glm::value_ptr(plan.proj * plan.view));
    glUniform3fv(p.u("uCameraPos"), 1, glm::value_ptr(plan.cameraPos));
    glUniform3fv(p.u("uEye"), 1, glm::value_ptr(plan.cameraPos));
    glUniform3f(p.u("uAmbient"), plan.ambient.r, plan.ambient.g, plan.ambient.b);
    glUniform3f(p.u("uFogColor"), plan.fogColor.r, plan.fogColor.g, plan.fogColor.b);
    glUniform3f(p.u("uFog"), plan.fogStart, fogScale(plan), plan.fog ? 1.0f : 0.0f);
    glUniform1i(p.u("uMainTex"), 0);
    glUniform1i(p.u("uShadowMap"), 1);
    glUniformMatrix4fv(p.u("uShadowViewProj"), 1, GL_FALSE, glm::value_ptr(plan.shadowViewProj));
    glUniform1i(p.u("uLightGrid"), 2);
    glUniform3fv(p.u("uGrid"), 1, glm::value_ptr(gridParams_));
    glUniform2i(p.u("uGridSize"), gridW_, gridH_);
    finishUniforms(p, plan);
}

void GLBackend::finishUniforms(Program& p, const FramePlan& plan) {
    const detail::PostParams pp = plan.post.value_or(detail::PostParams{});
    glUniform2f(p.u("uTargetSize"), float(t_.drawW), float(t_.drawH));  // the part drawn
    glUniform1f(p.u("uExposure"), pp.exposure);
    glUniform1f(p.u("uContrast"), pp.contrast);
    glUniform1f(p.u("uSaturation"), pp.saturation);
    glUniform3fv(p.u("uTint"), 1, glm::value_ptr(pp.tint));
    glUniform1f(p.u("uVignette"), pp.vignette);
    glUniform1f(p.u("uGrain"), pp.grain);
    glUniform1f(p.u("uTime"), std::fmod(plan.time, 1000.0f));
    glUniform1f(p.u("uLevels"), pp.dither ? float(pp.ditherLevels) : 0.0f);
    glUniform1f(p.u("uGamma"), plan.brightness);
}

void GLBackend::buildLightGrid(const FramePlan& plan) {
    const int n = int(std::min<std::size_t>(plan.lights.size(), detail::kMaxLights));
    // Grid indices follow the per-pixel light order: directional lights, then the others.
    int dirCount = 0;
    std::vector<int> local;
    for (int i = 0; i < n; ++i) {
        if (plan.lights[std::size_t(i)].type == int(LightType::Directional)) ++dirCount;
        else local.push_back(i);
    }
    if (local.empty()) return;
    Vec2 lo(1e30f), hi(-1e30f);
    for (int i : local) {
        const auto& l = plan.lights[std::size_t(i)];
        lo = glm::min(lo, Vec2(l.position.x, l.position.z) - l.range);
        hi = glm::max(hi, Vec2(l.position.x, l.position.z) + l.range);
    }
    // Cells of half a metre or more, at most 64 along a side, with a border of empty cells
    // where everything beyond the lights' reach lands.
    const float cell = std::max(0.5f, std::max(hi.x - lo.x, hi.y - lo.y) / 62.0f);
    const int w = int(std::ceil((hi.x - lo.x) / cell)) + 2, h = int(std::ceil((hi.y - lo.y) / cell)) + 2;
    const Vec2 origin = lo - cell;
    gridParams_ = Vec3(origin.x, origin.y, 1.0f / cell);
    gridData_.assign(std::size_t(w) * std::size_t(h) * 4, 255);
    std::vector<std::pair<float, int>> reach;
    for (int z = 1; z < h - 1; ++z)
        for (int x = 1; x < w - 1; ++x) {
            const Vec2 a = origin + Vec2(float(x), float(z)) * cell, b = a + cell;
            reach.clear();
            for (std::size_t k = 0; k < local.size(); ++k) {
                const auto& l = plan.lights[std::size_t(local[k])];
                Vec2 p(l.position.x, l.position.z);
                Vec2 d = glm::clamp(p, a, b) - p;
                float r2 = l.range * l.range;
                if (glm::dot(d, d) <= r2) reach.push_back({glm::dot(d, d) / r2, dirCount + int(k)});
            }
            // More than four: the ones nearest for their range (the strongest here) stay.
            std::sort(reach.begin(), reach.end());
            std::uint8_t* px = &gridData_[(std::size_t(z) * std::size_t(w) + std::size_t(x)) * 4];
            for (std::size_t k = 0; k < std::min<std::size_t>(reach.size(), 4); ++k) px[k] = std::uint8_t(reach[k].second);
        }
    if (!gridTex_) glGenTextures(1, &gridTex_);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, gridTex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (w != gridW_ || h != gridH_) {
        gridW_ = w;
        gridH_ = h;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8UI, w, h, 0, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE, gridData_.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE, gridData_.data());
    }
    glActiveTexture(GL_TEXTURE0);
}

void GLBackend::lightUniforms(Program& p, const FramePlan& plan, const LightSet& set) {
    const int n = set.n;
    if (n == 0 || (p.lightsLoaded && std::equal(set.order.begin(), set.order.begin() + n, p.lights.begin()))) return;
    p.lightsLoaded = true;
    p.lights = set.order;
    glUniform1i(p.u("uShadowLight"), set.shadowIndex);
    std::array<Vec4, detail::kMaxLights> pos{}, dir{}, col{}, spot{};
    std::array<Vec3, detail::kMaxLights> boxMin{}, boxMax{};
    for (int i = 0; i < n; ++i) {
        const auto& l = plan.lights[std::size_t(set.order[std::size_t(i)])];
        // A light without a box of its own lights everything.
        boxMin[std::size_t(i)] = l.limited ? l.boxMin : Vec3(-1e30f);
        boxMax[std::size_t(i)] = l.limited ? l.boxMax : Vec3(1e30f);
        pos[std::size_t(i)] = Vec4(l.position, 1);
        dir[std::size_t(i)] = Vec4(glm::normalize(l.direction), 1.0f / (l.range * l.range));
        col[std::size_t(i)] = Vec4(l.color, 1);
        // A point light's cone never cuts (the grid loop treats both kinds alike).
        spot[std::size_t(i)] = l.type == int(LightType::Spot) ? Vec4(l.cosOuter, l.cosInner, 0, 0) : Vec4(-2, -1, 0, 0);
    }
    glUniform4fv(p.u("uLightPos"), n, glm::value_ptr(pos[0]));
    glUniform4fv(p.u("uLightDir"), n, glm::value_ptr(dir[0]));
    glUniform4fv(p.u("uLightColor"), n, glm::value_ptr(col[0]));
    glUniform4fv(p.u("uLightSpot"), n, glm::value_ptr(spot[0]));
    glUniform3fv(p.u("uLightBoxMin"), n, glm::value_ptr(boxMin[0]));
    glUniform3fv(p.u("uLightBoxMax"), n, glm::value_ptr(boxMax[0]));
}

void GLBackend::materialUniforms(Program& p, const Material& m) {
    GLuint samp = 0;
    GLuint tex = textureFor(m.mainTexture().get(), samp);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindSampler(0, samp);
    if (p.material == &m && p.materialVersion == m.version) return;
    p.material = &m;
    p.materialVersion = m.version;
    Color c = m.color();
    glUniform4f(p.u("uColor"), c.r, c.g, c.b, c.a);
    Vec4 st = m.getVector("_MainTex_ST", Vec4(1, 1, 0, 0));
    glUniform4f(p.u("uMainTexST"), st.x, st.y, st.z, st.w);
    const float gloss = std::clamp(m.getFloat("_Glossiness"), 0.0f, 1.0f);
    glUniform1f(p.u("uGloss"), gloss);
    glUniform1f(p.u("uShininess"), std::exp2(gloss * 10.0f + 1.0f));
    Color e = m.getColor("_EmissionColor");
    glUniform3f(p.u("uEmission"), e.r, e.g, e.b);
    glUniform1f(p.u("uCutoff"), m.getFloat("_Cutoff"));
}

void GLBackend::drawOverlay(const FramePlan& plan, const std::vector<detail::OverlayBatch>& batches, const Mat4& matrix,
                            bool fog) {
    if (batches.empty()) return;
    // World widgets are finished with the scene; screen widgets are drawn after it as they are.
    Program* p = finishedProgram("overlay", kOverlayVertex, kOverlayFragment, fog ? finish_ : 0);
    if (!p) return;
    glUseProgram(p->id);
    if (fog) finishUniforms(*p, plan);
    glUniformMatrix4fv(p->u("uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform1i(p->u("uTex"), 0);
    glUniform3f(p->u("uFogColor"), plan.fogColor.r, plan.fogColor.g, plan.fogColor.b);
    glUniform3f(p->u("uFog"), plan.fogStart, fogScale(plan), fog && plan.fog ? 1.0f : 0.0f);
    glUniform3fv(p->u("uEye"), 1, glm::value_ptr(plan.cameraPos));
    glBindVertexArray(overlayVao_);
    glActiveTexture(GL_TEXTURE0);
    for (const auto& b : batches) {
        glUniformMatrix4fv(p->u("uModelM"), 1, GL_FALSE, glm::value_ptr(b.world));
        GLuint samp = 0;
        GLuint tex = textureFor(b.texture, samp);
        glBindTexture(GL_TEXTURE_2D, tex);
        glBindSampler(0, samp);
        if (b.clip) {
            glEnable(GL_SCISSOR_TEST);
            Vec4 c = *b.clip;
            glScissor(GLint(std::floor(c.x)), GLint(std::floor(c.y)), GLsizei(std::max(0.0f, std::ceil(c.z - c.x))),
                      GLsizei(std::max(0.0f, std::ceil(c.w - c.y))));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, GLint(b.firstVertex), GLsizei(b.vertexCount));
    }
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace gl

Renderer* installGL(Runtime& rt, std::string& error) {
    auto backend = std::make_unique<gl::GLBackend>(!epoxy_is_desktop_gl());
    if (!backend->init(error)) return nullptr;
    Renderer& r = installNull(rt);
    r.setBackend(std::move(backend));
    return &r;
}

}  // namespace ash::render
