// The windowed runner: SDL2 window and GL 3.3 context, the fixed 60 Hz loop, input, 3D and UI.
#include "app/window_app.h"
#include "app/app_icon.h"
#include "app/demo.h"
#include "app/dev_console.h"
#include "engine/input/input_recorder.h"
#include "engine/assets/image.h"
#include "engine/base/console.h"
#include "engine/base/data_dir.h"
#include "engine/base/frame_stats.h"
#include "engine/base/game_host.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/scene/camera3d.h"
#include "engine/ui/controls.h"
#include "engine/ui/fonts.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_focus.h"
#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include "app/web_hooks.h"
#endif
#include "engine/render/gl_api.h"
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

static const int MAX_CATCH_UP_STEPS = 5;  // after a stall the game slows down rather than spirals
static const int FRAME_STATS_WARMUP = 10;  // shader compiles and first uploads stay out of the figures
// Stick readings go in twentieths: the recorded journal stays exact and short, and a resting
// stick's noise does not flood it.
static const float AXIS_STEPS = 20.0f;

namespace {

class WindowApp {
public:
    WindowApp(const AppOptions& opt, GameHost& host) : opt_(opt), host_(host), console_(host), dev_(console_) {}
    int run();

private:
    const AppOptions& opt_;
    GameHost& host_;
    Console console_;
    DevConsole dev_;
    InputRecorder recorder_;
    std::unique_ptr<Renderer> renderer_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    UiViewport vp_;
    bool quit_ = false;
    double time_ = 0.0, accumulator_ = 0.0;
    int ui_draw_calls_ = 0;
    float pointer_scale_ = 1.0f;  // drawable pixels per window unit (a browser's device pixel ratio)
    int status_ = 0, frames_left_ = 1, untimed_ = 0;
    uint64_t last_counter_ = 0;

    std::map<SDL_FingerID, int> finger_index_;  // SDL finger ids to small touch indices
    std::set<int> ui_fingers_;  // touches that began on the UI stay with it
    bool mouse_to_game_[8] = {};  // presses the game got, so it gets their releases
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::map<std::string, float> pad_axes_;  // last value fed per axis name
    bool focused_ = true, minimised_ = false;
    bool shot_pending_ = false;  // F12: a screenshot after the next frame
    glm::vec2 drag_{0.0f};  // right-button motion not yet written to the journal

    bool open_window();
    void close_window();
    void step_frames(int n);
    void handle_event(const SDL_Event& e);
    void handle_key(const SDL_KeyboardEvent& k);
    void handle_touch(const SDL_TouchFingerEvent& f);
    void feed_game(const InputEvent& ev);
    void pad_axis(const char* name, float value);
    void window_event(const SDL_WindowEvent& w);
    void take_user_screenshot();
    void record_drag();
    void render(double dt);
    void register_window_console();
    bool frame();
#ifdef __EMSCRIPTEN__
    std::string run_console_text(const std::string& text);
#endif
    bool write_screenshot();
    std::string record_path_of(Control* c) const;
};

// Said plainly on standard error, since without a window there is nowhere else to say it.
static void no_window(const std::string& why) {
    std::fprintf(stderr,
                 "pulau: cannot open the game window: %s\n"
                 "       Start it from a desktop session (X11 or Wayland), or run a script without a window:\n"
                 "       pulau --headless --script FILE\n",
                 why.c_str());
}

bool WindowApp::open_window() {
    if (!display_available(opt_)) return false;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_TIMER) != 0) {
        no_window(SDL_GetError());
        return false;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    const char* glsl_version = "#version 300 es";
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    const char* glsl_version = "#version 330";
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
#ifdef __EMSCRIPTEN__
    // Without it SDL's drawable stays in CSS pixels while the page sizes the canvas in device
    // pixels, and the game would fill a corner of it on a screen of more than one pixel per point.
    const Uint32 density = SDL_WINDOW_ALLOW_HIGHDPI;
#else
    const Uint32 density = 0;
#endif
    window_ = SDL_CreateWindow("Pulau Kirau", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt_.window_width,
                               opt_.window_height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | density |
                                   (opt_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
        no_window(SDL_GetError());
        return false;
    }
    // The same picture the desktop entry shows.
    std::vector<uint8_t> icon = draw_app_icon(64);
    if (SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), 64, 64, 32, 64 * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        no_window(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, gl_);
    SDL_GL_SetSwapInterval(opt_.screenshot_path.empty() && !opt_.frame_stats ? 1 : 0);
    log_line(
        "Window",
        std::string("OpenGL ") + (const char*)glGetString(GL_VERSION) + " on " + (const char*)glGetString(GL_RENDERER));

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the UI is saved
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
    ImGui_ImplOpenGL3_Init(glsl_version);
    renderer_ = Renderer::create_gl();
    return true;
}

void WindowApp::close_window() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    renderer_.reset();
    if (ImGui::GetCurrentContext()) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void WindowApp::step_frames(int n) {
    for (int i = 0; i < n; i++) {
        run_fixed_step(host_, FIXED_DELTA);
        recorder_.fixed_step();
        run_frame(host_, FIXED_DELTA);
    }
}

std::string WindowApp::record_path_of(Control* c) const { return c->path_from(host_.root()); }

// ---- input -----------------------------------------------------------------------------------

void WindowApp::feed_game(const InputEvent& ev) {
    using T = InputEvent::Type;
    Input::get().feed(ev);
    if (!recorder_.is_open()) return;
    char buf[96];
    switch (ev.type) {
    case T::Key: recorder_.key(ev); break;
    case T::PadButton: recorder_.line(std::string("pad ") + ev.key + (ev.pressed ? " down" : " up")); break;
    case T::PadAxis: {
        std::snprintf(buf, sizeof buf, "pad_axis %s %.2f", ev.key.c_str(), double(ev.strength));
        recorder_.line(buf);
        break;
    }
    case T::Wheel: recorder_.line(ev.wheel > 0 ? "wheel up" : "wheel down"); break;
    case T::TouchPress:
    case T::TouchDrag:
    case T::TouchRelease: {
        const char* what = ev.type == T::TouchPress ? "press" : ev.type == T::TouchDrag ? "drag" : "release";
        std::snprintf(buf, sizeof buf, "touch %s %d %.1f %.1f", what, ev.index, ev.pos.x, ev.pos.y);
        recorder_.line(buf);
        break;
    }
    default: break;
    }
    recorder_.sync_actions();
}

void WindowApp::handle_key(const SDL_KeyboardEvent& k) {
    bool down = k.type == SDL_KEYDOWN;
    if (down && !k.repeat && k.keysym.sym == SDLK_F11) {
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    if (k.keysym.sym == SDLK_F1 && opt_.dev) {
        if (down && !k.repeat) dev_.toggle();
        return;
    }
    if (dev_.is_open()) return;  // the open console owns the keyboard
    InputEvent ev;
    ev.type = InputEvent::Type::Key;
    ev.key = SDL_GetKeyName(k.keysym.sym);
    if (ev.key.empty()) return;
    ev.pressed = down;
    ev.echo = k.repeat != 0;
    feed_game(ev);
}

void WindowApp::handle_touch(const SDL_TouchFingerEvent& f) {
    InputEvent ev;
    ev.pos = vp_.to_design(glm::vec2(f.x * vp_.window.x, f.y * vp_.window.y));
    if (f.type == SDL_FINGERDOWN) {
        int index = 0;
        while (true) {
            bool used = false;
            for (auto& [id, i] : finger_index_) used |= i == index;
            if (!used) break;
            index++;
        }
        finger_index_[f.fingerId] = index;
    }
    auto it = finger_index_.find(f.fingerId);
    if (it == finger_index_.end()) return;
    ev.index = it->second;
    ev.type = f.type == SDL_FINGERDOWN ? InputEvent::Type::TouchPress
        : f.type == SDL_FINGERUP       ? InputEvent::Type::TouchRelease
                                       : InputEvent::Type::TouchDrag;
    ev.pressed = f.type != SDL_FINGERUP;
    bool took = UiDrawer::get().pointer_event(ev);
    if (f.type == SDL_FINGERDOWN && took) ui_fingers_.insert(ev.index);
    if (!ui_fingers_.count(ev.index)) feed_game(ev);
    if (f.type == SDL_FINGERUP) {
        ui_fingers_.erase(ev.index);
        finger_index_.erase(it);
    }
}

void WindowApp::handle_event(const SDL_Event& e) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    bool console_has_mouse = dev_.is_open() && ImGui::GetIO().WantCaptureMouse;
    switch (e.type) {
    // The close button, SIGTERM and SIGINT all arrive as this: the game saves a world in play.
    case SDL_QUIT: host_.request_quit(); break;
    case SDL_WINDOWEVENT: window_event(e.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: handle_key(e.key); break;
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
        InputEvent ev;
        ev.type = InputEvent::Type::MouseMotion;
        ev.pos = vp_.to_design(glm::vec2(float(e.motion.x), float(e.motion.y)) * pointer_scale_);
        // The camera drag turns as fast whatever the player's interface size.
        ev.relative = glm::vec2(float(e.motion.xrel), float(e.motion.yrel)) * pointer_scale_ * ui_scale() / vp_.scale;
        if (!console_has_mouse) UiDrawer::get().pointer_event(ev);
        Input::get().feed(ev);
        if (mouse_to_game_[3]) drag_ += ev.relative;  // the game turns the camera with it
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        InputEvent ev;
        ev.type = InputEvent::Type::MouseButton;
        ev.index = e.button.button;
        ev.pressed = e.type == SDL_MOUSEBUTTONDOWN;
        ev.pos = vp_.to_design(glm::vec2(float(e.button.x), float(e.button.y)) * pointer_scale_);
        int b = std::clamp(int(e.button.button), 0, 7);
        if (ev.pressed) {
            if (console_has_mouse || UiDrawer::get().pointer_event(ev)) break;
            mouse_to_game_[b] = true;
            feed_game(ev);
        } else {
            if (!console_has_mouse) UiDrawer::get().pointer_event(ev);
            if (b == 3 && mouse_to_game_[b]) record_drag();
            if (mouse_to_game_[b]) feed_game(ev);
            mouse_to_game_[b] = false;
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID || console_has_mouse || e.wheel.y == 0) break;
        InputEvent ev;
        ev.type = InputEvent::Type::Wheel;
        ev.wheel = e.wheel.y > 0 ? 1 : -1;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) ev.wheel = -ev.wheel;
        ev.pos = Input::get().mouse_pos;
        for (int i = 0; i < std::abs(e.wheel.y); i++)
            if (!UiDrawer::get().pointer_event(ev)) feed_game(ev);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: handle_touch(e.tfinger); break;
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
            pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button));
        if (!name) break;
        InputEvent ev;
        ev.type = InputEvent::Type::PadButton;
        ev.key = name;
        ev.pressed = e.type == SDL_CONTROLLERBUTTONDOWN;
        feed_game(ev);
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (const char* name = SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(e.caxis.axis)))
            pad_axis(name, float(e.caxis.value) / 32767.0f);
        break;
    default: break;
    }
}

// The pad's mapping is the engine's (pad_map.h): the window only hands on raw values that changed.
void WindowApp::pad_axis(const char* name, float value) {
    const float v = std::round(std::clamp(value, -1.0f, 1.0f) * AXIS_STEPS) / AXIS_STEPS;
    auto it = pad_axes_.find(name);
    if (it != pad_axes_.end() && it->second == v) return;
    pad_axes_[name] = v;
    InputEvent ev;
    ev.type = InputEvent::Type::PadAxis;
    ev.key = name;
    ev.strength = v;
    feed_game(ev);
}

// A right-button drag goes into the journal as one `drag_right` per frame it moved in.
void WindowApp::record_drag() {
    if (drag_ == glm::vec2(0.0f)) return;
    char buf[64];
    std::snprintf(buf, sizeof buf, "drag_right %.1f %.1f", double(drag_.x), double(drag_.y));
    recorder_.line(buf);
    drag_ = glm::vec2(0.0f);
}

// Focus and minimising: a window in the background suspends the game, as a phone does.
void WindowApp::window_event(const SDL_WindowEvent& w) {
    const bool was = focused_ && !minimised_;
    switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
    // A browser tab out of sight counts as minimised.
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
    default: return;
    }
    const bool now = focused_ && !minimised_;
    if (now == was) return;
    log_line("Window", now ? "focus gained" : "focus lost");
    pad_axes_.clear();
    for (bool& b : mouse_to_game_) b = false;
    focus_changed(host_, now);
    recorder_.line(now ? "focus gained" : "focus lost");
    recorder_.sync_actions();
}

// ---- frame -----------------------------------------------------------------------------------

void WindowApp::render(double dt) {
#ifdef __EMSCRIPTEN__
    web_hooks::fit_canvas();
#endif
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    SDL_GetWindowSize(window_, &ww, &wh);
    pointer_scale_ = ww > 0 ? float(w) / float(ww) : 1.0f;
    vp_ = UiViewport::fit(w, h);
    Camera3D::view_aspect = float(std::max(w, 1)) / float(std::max(h, 1));
    glViewport(0, 0, w, h);
    glClearColor(0.02f, 0.03f, 0.05f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (renderer_) renderer_->render(host_.root(), nullptr, w, h, time_, dt);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);

    ImGui_ImplOpenGL3_NewFrame();
    if (UiFonts::get().prepare(vp_.scale, host_.shows_no_emoji())) {  // the atlas may change only between frames
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
        UiFonts::get().release_built_copies();
    }
    ImGui_ImplSDL2_NewFrame();
    // The UI draws in drawable pixels, so ImGui's display is the drawable, whatever the window's units;
    // its backend reads the mouse in window units, which the pointer scale takes to drawable pixels
    // as it does for the game's own pointer events.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(w), float(h));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    if (io.MousePos.x > -FLT_MAX * 0.5f && io.MousePos.y > -FLT_MAX * 0.5f)
        io.MousePos = ImVec2(io.MousePos.x * pointer_scale_, io.MousePos.y * pointer_scale_);
    ImGui::NewFrame();
    UiDrawer::get().begin_frame(vp_);
    UiDrawer::get().draw(host_.root());
    dev_.draw(vp_.scale, [this](const std::string& line) {
        // Its steps are counted as they run; everything else is input to replay.
        if (line.rfind("step", 0) != 0 && line.rfind("wait", 0) != 0) recorder_.line(line);
    });
    ImGui::Render();
    ImDrawData* draw = ImGui::GetDrawData();
    ui_draw_calls_ = 0;
    for (int i = 0; draw && i < draw->CmdListsCount; i++) ui_draw_calls_ += draw->CmdLists[i]->CmdBuffer.Size;
    ImGui_ImplOpenGL3_RenderDrawData(draw);
}

// Scripts in a window may render between their lines (what only a drawn frame does, the layout at
// the window's size and the font atlas, happens then), and read how often the atlas was built.
void WindowApp::register_window_console() {
    console_.register_command(
        "frames", [this](const std::vector<std::string>& a, const std::string&, std::ostream&, std::string& err) {
            int n = a.empty() ? 0 : std::atoi(a[0].c_str());
            if (n < 1 || n > 6000) {
                err = "usage: frames N (rendered frames, 1 to 6000)";
                return false;
            }
            for (int i = 0; i < n; i++) {
                run_fixed_step(host_, FIXED_DELTA);
                recorder_.fixed_step();
                run_frame(host_, FIXED_DELTA);
                time_ += FIXED_DELTA;
                render(FIXED_DELTA);
                SDL_GL_SwapWindow(window_);
            }
            return true;
        });
    auto game_field = console_.get_field;
    console_.get_field = [game_field](const std::string& name, std::string& out, std::string& err) {
        if (name == "ui_atlas_builds") {
            out = std::to_string(UiFonts::get().builds());
            return true;
        }
        if (name == "ui_font_misses") {
            out = std::to_string(UiFonts::get().size_misses());
            return true;
        }
        if (game_field) return game_field(name, out, err);
        err = "no field " + name;
        return false;
    };
}

bool WindowApp::write_screenshot() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    std::vector<unsigned char> pixels(size_t(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window has no alpha to keep
    if (!write_png(opt_.screenshot_path, w, h, pixels.data(), true)) {
        log_line("Window", "cannot write " + opt_.screenshot_path);
        return false;
    }
    log_line("Window", "screenshot " + opt_.screenshot_path);
    return true;
}

// One pass of the loop: events, fixed steps, the frame's update, drawing. False when the loop ends.
bool WindowApp::frame() {
    bool shooting = !opt_.screenshot_path.empty();
    bool measuring = opt_.frame_stats;
    uint64_t now = SDL_GetPerformanceCounter();
    double dt = std::min(0.25, double(now - last_counter_) / double(SDL_GetPerformanceFrequency()));
    last_counter_ = now;
    // A screenshot is the same picture on every machine, and a measured run the same work.
    if (shooting || measuring) dt = FIXED_DELTA;

    SDL_Event e;
    while (SDL_PollEvent(&e)) handle_event(e);
    if (host_.wants_quit()) return false;  // what was saved on the way out is the last thing that ran

    record_drag();
    accumulator_ += dt;
    int steps = 0;
    while (accumulator_ >= FIXED_DELTA - 1e-9 && steps < MAX_CATCH_UP_STEPS) {
        run_fixed_step(host_, FIXED_DELTA);
        recorder_.fixed_step();
        accumulator_ -= FIXED_DELTA;
        steps++;
    }
    if (steps == MAX_CATCH_UP_STEPS) accumulator_ = 0.0;
    run_frame(host_, dt);
    time_ += dt;

    if (minimised_ && !shooting && !measuring) {
#ifndef __EMSCRIPTEN__
        SDL_Delay(50);  // nothing to show and the game is suspended: wake only for events
#endif
        if (host_.wants_quit()) quit_ = true;
        return !quit_;
    }
    render(dt);
    if (shot_pending_) {
        shot_pending_ = false;
        take_user_screenshot();
    }
    bool final_frame = (shooting || measuring) && --frames_left_ == 0;
    if (final_frame && shooting && !write_screenshot()) status_ = 1;
    SDL_GL_SwapWindow(window_);
    if (measuring) glFinish();  // the rasteriser's work belongs to the frame that asked for it
    FrameSample sample;
    sample.ms = double(SDL_GetPerformanceCounter() - now) * 1000.0 / double(SDL_GetPerformanceFrequency());
    if (renderer_) {
        sample.draw_calls = renderer_->stats().draw_calls;
        sample.triangles = renderer_->stats().triangles;
    }
    sample.ui_draw_calls = ui_draw_calls_;
    if (untimed_ > 0) untimed_--;
    else FrameStats::get().add(sample);
    if (final_frame) return false;
    if (host_.wants_quit()) quit_ = true;
#ifndef __EMSCRIPTEN__
    // Without vsync the loop would spin a core: sleep out the rest of the frame's share. Runs that
    // render a fixed number of frames go as fast as they can. (The browser paces its own frames.)
    if (opt_.max_fps > 0 && !shooting && !measuring) {
        const double budget_ms = 1000.0 / opt_.max_fps;
        const double spent_ms =
            double(SDL_GetPerformanceCounter() - now) * 1000.0 / double(SDL_GetPerformanceFrequency());
        if (spent_ms < budget_ms - 0.5) SDL_Delay(Uint32(budget_ms - spent_ms));
    }
#endif
    return !quit_;
}

#ifdef __EMSCRIPTEN__
// Lines from outside the window (the browser page's console): each runs as a console line, and what
// they printed comes back.
std::string WindowApp::run_console_text(const std::string& text) {
    std::ostringstream out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) console_.run_line(line, ++n, out);
    return out.str();
}
#endif

// F12: a PNG in `screenshots` beside the save, named by the moment it was taken.
void WindowApp::take_user_screenshot() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    const std::string folder = data_dir::path() + "/screenshots";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    char name[64];
    const std::time_t t = std::time(nullptr);
    std::strftime(name, sizeof name, "pulau_%Y%m%d_%H%M%S", std::localtime(&t));
    std::string file = std::string(name) + ".png";
    for (int n = 2; std::filesystem::exists(folder + "/" + file); n++)
        file = std::string(name) + "_" + std::to_string(n) + ".png";
    if (ec || !write_png(folder + "/" + file, w, h, pixels.data(), true)) {
        log_line("Window", "cannot write a screenshot into " + folder);
        host_.screenshot_taken("");
        return;
    }
    log_line("Window", "screenshot " + folder + "/" + file);
    host_.screenshot_taken(file);
}

int WindowApp::run() {
    if (!open_window()) {
        close_window();
        return 1;
    }
    Input::get().set_handler([this](const InputEvent& ev) {
        // F12 is the window's: a console `key F12` takes the same picture as the key does.
        if (ev.type == InputEvent::Type::Key && ev.key == "F12") {
            if (ev.pressed) shot_pending_ = true;
            return;
        }
        host_.input(ev);
    });
    connect_ui_focus(&host_);
    host_.register_console(console_);
    register_window_console();
    // Every glyph the game can show, baked before the first frame (the splash's; its emoji drawn in
    // over the splash's frames), so that no panel opened later waits for the atlas or flashes boxes.
    std::string glyphs;
    std::vector<std::pair<int, bool>> text_sizes;
    host_.ui_text_inventory(glyphs, text_sizes);
    if (!text_sizes.empty()) UiFonts::get().prebuild(glyphs, text_sizes);
    console_.step_frames = [this](int n) { step_frames(n); };
    UiDrawer::get().on_ui_input = [this](Control* c, const char* what, double value) {
        if (!recorder_.is_open()) return;
        std::string path = record_path_of(c);
        if (path.empty()) return;
        if (std::string(what) == "slide") {
            char buf[32];
            std::snprintf(buf, sizeof buf, " %.6g", value);
            recorder_.line("slide " + path + buf);
        } else {
            recorder_.line(std::string(what) + " " + path);
        }
    };

    int status = 0;
    if (!opt_.script_path.empty()) {
        if (opt_.script_path == "-") {
            status = console_.run_script(std::cin, std::cout);
        } else {
            std::ifstream in(opt_.script_path);
            if (!in) {
                log_line("Console", "cannot open script " + opt_.script_path);
                status = 1;
            } else {
                status = console_.run_script(in, std::cout);
            }
        }
        std::cout.flush();
    }
    if (!opt_.record_path.empty()) recorder_.open(opt_.record_path, opt_.seed, opt_.script_path);

    bool measuring = opt_.frame_stats;
    untimed_ = measuring ? FRAME_STATS_WARMUP : 0;
    frames_left_ = std::max(1, opt_.frames) + untimed_;
    FrameStats::get().reset(measuring ? size_t(std::max(1, opt_.frames)) : FrameStats::DEFAULT_CAPACITY);
    status_ = status;
    last_counter_ = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
    // The browser calls the frame from its own loop; this never returns.
    web_hooks::set_console([this](const std::string& text) { return run_console_text(text); });
    web_hooks::run_main_loop([this, measuring] {
        if (frame()) return true;
        if (measuring) std::cout << "frame_stats = " << FrameStats::get().json() << std::endl;
        return false;
    });
#endif
    while (frame()) {}
    status = status_;
    if (measuring) {
        std::cout << "frame_stats = " << FrameStats::get().json() << "\n";
        std::cout.flush();
    }
    recorder_.close();
    connect_ui_focus(nullptr);
    UiDrawer::get().on_ui_input = nullptr;
    UiDrawer::get().drop_text_measurer();  // the fonts go with the window
    Input::get().set_handler(nullptr);
    close_window();
    return status;
}

}  // namespace

bool display_available(const AppOptions& opt) {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas is the display
#endif
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        no_window("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return false;
    }
    // A driver that shows nothing would run the game invisibly; a shot or a measure may use one.
    const bool invisible = driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen");
    if (invisible && opt.screenshot_path.empty() && !opt.frame_stats) {
        no_window(std::string("SDL_VIDEODRIVER=") + driver + " shows nothing");
        return false;
    }
    return true;
}

int run_windowed(const AppOptions& options) {
    std::unique_ptr<GameHost> demo;
    GameHost* host = options.host;
    if (!host && options.demo) host = (demo = create_demo_host()).get();
    if (!host) {
        log_line("Window", "no game to run");
        return 1;
    }
#ifdef __EMSCRIPTEN__
    // The browser's loop outlives this call's stack: the runner and its options live on the heap.
    WindowApp* app = new WindowApp(*new AppOptions(options), *host);
    return app->run();
#else
    WindowApp app(options, *host);
    return app.run();
#endif
}
