// Offscreen framebuffers: the HDR scene, a depth copy, the sun's shadow map and the glow chain.
#include "engine/render/gl_internal.h"
#include "engine/base/log.h"
#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Creates, resizes and frees the GL objects the renderer draws into. RenderTargets::ensure() is
// the main entry: it compares the wanted size, sample count and glow setting with what the object
// holds and rebuilds the parts that differ, while ensure_shadow() does the same for the shadow map
// on its own size. A zero handle means "not made", and the free helpers restore that zero, so
// releasing twice is harmless and the next ensure call builds again. All of it needs a current GL
// context, and building changes the texture and framebuffer bindings.
GLuint make_texture(GLint internal, int w, int h, GLenum format, GLenum type, GLint filter) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Pass 0 for an attachment the framebuffer lacks. An incomplete framebuffer is logged but still
// returned, and it stays bound on return, so callers must bind their own target before drawing.
GLuint make_fbo(GLuint color, GLuint depth, const char* name) {
    GLuint f = 0;
    glGenFramebuffers(1, &f);
    glBindFramebuffer(GL_FRAMEBUFFER, f);
    if (color) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (depth) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    GLenum none = GL_NONE;
    // With no colour attached, drawing and reading colour are switched off, since some GL versions
    // otherwise call a depth-only framebuffer incomplete.
    if (!color) {
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        log_line("Render", std::string("framebuffer ") + name + " incomplete: " + std::to_string(status));
    return f;
}

void free_fbo(GLuint& f) {
    if (f) glDeleteFramebuffers(1, &f);
    f = 0;
}

void free_tex(GLuint& t) {
    if (t) glDeleteTextures(1, &t);
    t = 0;
}

}  // namespace

static void free_rb(GLuint& r) {
    if (r) glDeleteRenderbuffers(1, &r);
    r = 0;
}

void RenderTargets::release_glow() {
    for (int i = 0; i < GLOW_LEVELS; i++) {
        free_fbo(glow_fbo[i]);
        free_tex(glow_tex[i]);
    }
}

void RenderTargets::ensure(int w, int h, bool glow, int want_samples) {
    if (!empty_vao) glGenVertexArrays(1, &empty_vao);
    if (want_samples > 1) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        want_samples = std::min(want_samples, int(most));
        // A software rasteriser pays for every sample in full (paired runs on llvmpipe: about twice
        // the frame at 4 samples), which no frame budget there allows.
        const char* who = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        if (who && (std::strstr(who, "llvmpipe") || std::strstr(who, "softpipe") || std::strstr(who, "SwiftShader")))
            want_samples = 0;
    }
    // One sample is plain drawing, so it counts as 0 and compares equal to the stored value for
    // "no multisampling".
    if (want_samples < 2) want_samples = 0;
    // This test must run before the block below that stores the new width and height; after it, a
    // resize would go unnoticed here and leave the multisampled buffers at the old size.
    if (w != width || h != height || want_samples != samples || (want_samples && !ms_fbo)) {
        free_fbo(ms_fbo);
        free_rb(ms_color);
        free_rb(ms_depth);
        samples = 0;
        if (want_samples) {
            // Edges are smoothed by drawing at several samples a pixel; the same formats as the
            // single-sample targets, so both resolve by a plain blit.
            samples = want_samples;
            glGenRenderbuffers(1, &ms_color);
            glBindRenderbuffer(GL_RENDERBUFFER, ms_color);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA16F, w, h);
            glGenRenderbuffers(1, &ms_depth);
            glBindRenderbuffer(GL_RENDERBUFFER, ms_depth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
            glGenFramebuffers(1, &ms_fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, ms_fbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ms_color);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, ms_depth);
            // On failure everything multisampled is undone and samples returns to 0, leaving the
            // single-sample scene target to draw into.
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                log_line("Render", "multisampled scene target incomplete; drawing without it");
                free_fbo(ms_fbo);
                free_rb(ms_color);
                free_rb(ms_depth);
                samples = 0;
            }
        }
    }
    if (!no_shadow) {
        no_shadow = make_texture(GL_DEPTH_COMPONENT24, 1, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_LINEAR);
        // These calls act on the texture make_texture has just left bound. Comparison mode is what
        // lets a shader read it through a shadow sampler, the same setup as the real shadow map.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    if (w != width || h != height || !hdr_fbo) {
        free_fbo(hdr_fbo);
        free_tex(hdr_color);
        free_tex(hdr_depth);
        free_fbo(depth_copy_fbo);
        free_tex(depth_copy);
        // Glow sizes derive from the screen size, so the chain goes too; the zeroed glow_fbo[0]
        // then makes the code below rebuild it.
        release_glow();
        width = w;
        height = h;
        // Half floats hold the bright emission that glow feeds on (ES needs EXT_color_buffer_half_float).
        hdr_color = make_texture(GL_RGBA16F, w, h, GL_RGBA, GL_HALF_FLOAT, GL_LINEAR);
        hdr_depth = make_texture(GL_DEPTH_COMPONENT24, w, h, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_NEAREST);
        hdr_fbo = make_fbo(hdr_color, hdr_depth, "scene");
        depth_copy = make_texture(GL_DEPTH_COMPONENT24, w, h, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_NEAREST);
        depth_copy_fbo = make_fbo(0, depth_copy, "depth copy");
    }
    if (!glow) {
        release_glow();
        return;
    }
    if (glow_fbo[0]) return;
    // The chain starts at a quarter of the screen's width and height: glow is a blur, it needs no more.
    int gw = std::max(1, w / 4), gh = std::max(1, h / 4);
    // Each level halves the one before, rounding down: a 1920 by 1080 screen gives 480 by 270, 240
    // by 135, 120 by 67. The floor of 1 keeps tiny windows from asking for an empty texture.
    for (int i = 0; i < GLOW_LEVELS; i++) {
        glow_w[i] = gw;
        glow_h[i] = gh;
        glow_tex[i] = make_texture(GL_RGBA16F, gw, gh, GL_RGBA, GL_HALF_FLOAT, GL_LINEAR);
        glow_fbo[i] = make_fbo(glow_tex[i], 0, "glow");
        gw = std::max(1, gw / 2);
        gh = std::max(1, gh / 2);
    }
}

void RenderTargets::ensure_shadow(int size) {
    if (shadow_fbo && size == shadow_size) return;
    // Releasing also zeroes shadow_size, so the new size has to be stored after this call.
    release_shadow();
    shadow_size = size;
    // Sixteen bits hold the light volume's depth to a few millimetres, under the caster bias, at half the
    // memory and traffic of a 24-bit map.
    shadow_map = make_texture(GL_DEPTH_COMPONENT16, size, size, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    shadow_fbo = make_fbo(0, shadow_map, "shadow");
}

void RenderTargets::release_shadow() {
    free_fbo(shadow_fbo);
    free_tex(shadow_map);
    shadow_size = 0;
}

void RenderTargets::release() {
    free_fbo(ms_fbo);
    free_rb(ms_color);
    free_rb(ms_depth);
    samples = 0;
    free_fbo(hdr_fbo);
    free_tex(hdr_color);
    free_tex(hdr_depth);
    free_fbo(depth_copy_fbo);
    free_tex(depth_copy);
    release_shadow();
    free_tex(no_shadow);
    release_glow();
    if (empty_vao) glDeleteVertexArrays(1, &empty_vao);
    empty_vao = 0;
    // A zero size forces the next ensure() to rebuild the scene targets.
    width = height = 0;
}

// Draws three vertices with no vertex buffers, so the bound program must work out positions from
// gl_VertexID. Core profiles refuse to draw without a vertex array, hence the empty one, which
// ensure() must have made first.
void gl_draw_fullscreen(const RenderTargets& t) {
    glBindVertexArray(t.empty_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}
