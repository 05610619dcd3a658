// The shared main() of the render benchmarks: a hidden SDL window with a GL 3.3 context and an offscreen
// target to draw into, or a skip message (exit 0) where there is no display.
#pragma once
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <cstdio>
#include <cstdlib>

// The offscreen framebuffer the benchmarks bind before they render.
inline GLuint g_bench_fbo = 0;

inline void create_offscreen_target(int width, int height) {
    GLuint color = 0, depth = 0;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &g_bench_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g_bench_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
}

// Runs the registered benchmarks once the context and the offscreen target exist.
inline int run_gl_benchmarks(const char* name, int width, int height, int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::printf("%s: no display, skipped (run it under xvfb-run)\n", name);
        return 0;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("%s: no video (%s), skipped\n", name, SDL_GetError());
        return 0;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow(name, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::printf("%s: no OpenGL 3.3 context (%s), skipped\n", name, SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 0;
    }
    std::printf("%s: %s, %dx%d offscreen\n", name, (const char*)glGetString(GL_RENDERER), width, height);
    create_offscreen_target(width, height);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
