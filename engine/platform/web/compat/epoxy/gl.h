/* Browser build: WebGL 2 is OpenGL ES 3.0 with every entry point linked in, so the GL loader
   is not needed; the three questions the GL backend asks it are answered from the context. */
#pragma once
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <stdbool.h>
#include <string.h>

static inline bool epoxy_is_desktop_gl(void) { return false; }

/* Desktop-only names the backend compiles but uses only on desktop GL (the fragment count of
   the benchmarks: an ES context turns it off). Spelled here so the one source builds for both. */
#ifndef GL_SAMPLES_PASSED
#define GL_SAMPLES_PASSED 0x8914
#endif
static inline void glGetQueryObjectui64v(GLuint id, GLenum pname, GLuint64 *params) {
    GLuint v = 0;
    glGetQueryObjectuiv(id, pname, &v);
    *params = v;
}

/* "OpenGL ES 3.0 (WebGL 2.0 ...)": major * 10 + minor, 0 when there is no context. */
static inline int epoxy_gl_version(void) {
    const char *v = (const char *)glGetString(GL_VERSION);
    if (!v) return 0;
    while (*v && (*v < '0' || *v > '9')) ++v;
    int major = 0, minor = 0;
    while (*v >= '0' && *v <= '9') major = major * 10 + (*v++ - '0');
    if (*v == '.') ++v;
    while (*v >= '0' && *v <= '9') minor = minor * 10 + (*v++ - '0');
    return major * 10 + (minor > 9 ? 9 : minor);
}

static inline bool epoxy_has_gl_extension(const char *name) {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const char *e = (const char *)glGetStringi(GL_EXTENSIONS, (GLuint)i);
        if (e && strcmp(e, name) == 0) return true;
    }
    return false;
}
