// The browser side of the platform layer: the frame loop, the canvas size, the save's sync to IndexedDB, the page's console.
#include "app/web_hooks.h"
#include "engine/base/data_dir.h"
#include <emscripten.h>
#include <emscripten/html5.h>
#include <algorithm>
#include <cmath>

namespace {
// Kept at file scope because emscripten_set_main_loop takes a plain function pointer, which cannot
// carry captured state.
std::function<bool()> g_frame;
std::function<std::string(const std::string&)> g_console;
// Owns the last reply, so the pointer handed to the page stays valid until the next console call.
std::string g_console_out;

void frame_thunk() {
    if (!g_frame()) emscripten_cancel_main_loop();
}

}  // namespace

namespace web_hooks {
void start(std::string& data_dir) {
    if (data_dir.empty()) data_dir = "/save";
    data_dir::set_after_write([] { EM_ASM({ Module.pulauSyncSave(); }); });
}

void run_main_loop(std::function<bool()> frame) {
    g_frame = std::move(frame);
    EM_ASM({ Module.pulauStarted(); });
    // Rate 0 follows the browser's animation frames; the final 1 leaves by a throw, so control
    // never comes back here and g_frame must already be set.
    emscripten_set_main_loop(frame_thunk, 0, 1);
    __builtin_unreachable();
}

void fit_canvas() {
    double css_w = 0, css_h = 0;
    emscripten_get_element_css_size("#canvas", &css_w, &css_h);
    double ratio = emscripten_get_device_pixel_ratio();
    // Device pixels, at least 1: 800 CSS pixels at ratio 1.5 give 1200.
    int want_w = std::max(1, int(std::lround(css_w * ratio))), want_h = std::max(1, int(std::lround(css_h * ratio)));
    int w = 0, h = 0;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    // Setting a canvas size clears it, even to the same value, so only a change goes through.
    if (w != want_w || h != want_h) emscripten_set_canvas_element_size("#canvas", want_w, want_h);
}

void set_console(std::function<std::string(const std::string&)> run) { g_console = std::move(run); }
}  // namespace web_hooks

extern "C" {
EMSCRIPTEN_KEEPALIVE const char* pulau_web_console(const char* text) {
    g_console_out = g_console ? g_console(text ? text : "") : std::string("error: the game is not running yet\n");
    return g_console_out.c_str();
}
}
