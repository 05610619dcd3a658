// The shared main() of the render benchmarks: a hidden SDL window with a GL 3.3 context, or a skip
// message (exit 0) where there is no display.
#pragma once
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <cstdio>
#include <cstdlib>

// Runs the registered benchmarks; setup() is called once the context is current.
inline int run_gl_benchmarks(const char* name, int width, int height, int argc, char** argv, void (*setup)()) {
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
    setup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
