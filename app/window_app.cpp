// The windowed runner: SDL2 window and GL 3.3 context, the fixed 60 Hz loop, input, 3D and UI.
#include "app/window_app.h"
#include "app/demo.h"
#include "app/dev_console.h"
#include "engine/input/input_recorder.h"
#include "engine/assets/image.h"
#include "engine/base/console.h"
#include "engine/base/frame_stats.h"
#include "engine/base/game_host.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/controls.h"
#include "engine/ui/fonts.h"
#include "engine/ui/ui_draw.h"
#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include "app/web_hooks.h"
#endif
#include "engine/render/gl_api.h"
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

static const int MAX_CATCH_UP_STEPS = 5;  // after a stall the game slows down rather than spirals
static const float STICK_DEADZONE = 0.2f;
static const int FRAME_STATS_WARMUP = 10;  // shader compiles and first uploads stay out of the figures

// Gamepad buttons as actions (Start pauses like Escape, the D-pad walks the hotbar like the wheel).
static const struct { SDL_GameControllerButton button; const char* action; } PAD_ACTIONS[] = {
    {SDL_CONTROLLER_BUTTON_A, "interact"},        {SDL_CONTROLLER_BUTTON_B, "crouch"},
    {SDL_CONTROLLER_BUTTON_X, "toggle_craft"},    {SDL_CONTROLLER_BUTTON_Y, "open_bag"},
    {SDL_CONTROLLER_BUTTON_BACK, "toggle_map"},   {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "sprint"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "sprint"},  {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "toggle_codex"},
};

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
    std::set<int> ui_fingers_;                  // touches that began on the UI stay with it
    bool mouse_to_game_[8] = {};                // presses the game got, so it gets their releases
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::map<std::string, float> pad_strength_;

    bool open_window();
    void close_window();
    void step_frames(int n);
    void handle_event(const SDL_Event& e);
    void handle_key(const SDL_KeyboardEvent& k);
    void handle_touch(const SDL_TouchFingerEvent& f);
    void feed_game(const InputEvent& ev);
    void update_gamepad_sticks();
    void render(double dt);
    bool frame();
#ifdef __EMSCRIPTEN__
    std::string run_console_text(const std::string& text);
#endif
    bool write_screenshot();
    std::string record_path_of(Control* c) const;
};

bool WindowApp::open_window() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_TIMER) != 0) {
        log_line("Window", std::string("SDL_Init failed: ") + SDL_GetError());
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
    window_ = SDL_CreateWindow("Pulau Kirau", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window_) {
        log_line("Window", std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        log_line("Window", std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window_, gl_);
    SDL_GL_SetSwapInterval(opt_.screenshot_path.empty() && !opt_.frame_stats ? 1 : 0);
    log_line("Window", std::string("OpenGL ") + (const char*)glGetString(GL_VERSION) + " on " + (const char*)glGetString(GL_RENDERER));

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
            : f.type == SDL_FINGERUP   ? InputEvent::Type::TouchRelease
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
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
        // A window behind another, minimised, or a browser tab hidden: the game pauses and stands still.
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: focus_changed(host_, false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED: focus_changed(host_, true); break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: handle_key(e.key); break;
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
        InputEvent ev;
        ev.type = InputEvent::Type::MouseMotion;
        ev.pos = vp_.to_design(glm::vec2(float(e.motion.x), float(e.motion.y)) * pointer_scale_);
        ev.relative = glm::vec2(float(e.motion.xrel), float(e.motion.yrel)) * pointer_scale_ / vp_.scale;
        if (!console_has_mouse) UiDrawer::get().pointer_event(ev);
        Input::get().feed(ev);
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
        bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        InputEvent ev;
        ev.pressed = down;
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) {
            ev.type = InputEvent::Type::Key;
            ev.key = "Escape";
            feed_game(ev);
        } else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT || e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
            if (!down) break;
            ev.type = InputEvent::Type::Wheel;
            ev.wheel = e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT ? 1 : -1;
            feed_game(ev);
        } else {
            for (auto& m : PAD_ACTIONS)
                if (m.button == e.cbutton.button) {
                    ev.type = InputEvent::Type::Action;
                    ev.action = m.action;
                    ev.strength = down ? 1.0f : 0.0f;
                    feed_game(ev);
                }
        }
        break;
    }
    default: break;
    }
}

// Sticks as analogue strengths, written only when they change so console holds survive.
void WindowApp::update_gamepad_sticks() {
    if (pads_.empty() && pad_strength_.empty()) return;
    std::map<std::string, float> now;
    auto axis = [](SDL_GameController* pad, SDL_GameControllerAxis a) {
        float v = std::clamp(SDL_GameControllerGetAxis(pad, a) / 32767.0f, -1.0f, 1.0f);
        float mag = std::fabs(v);
        if (mag < STICK_DEADZONE) return 0.0f;
        float s = (mag - STICK_DEADZONE) / (1.0f - STICK_DEADZONE);
        s = std::round(s * 20.0f) / 20.0f;  // coarse steps keep the recorded journal exact and short
        return v < 0 ? -s : s;
    };
    for (auto& [id, pad] : pads_) {
        float lx = axis(pad, SDL_CONTROLLER_AXIS_LEFTX), ly = axis(pad, SDL_CONTROLLER_AXIS_LEFTY);
        float rx = axis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
        auto put = [&](const char* a, float v) { now[a] = std::max(now[a], v); };
        put("move_left", std::max(0.0f, -lx));
        put("move_right", std::max(0.0f, lx));
        put("move_up", std::max(0.0f, -ly));
        put("move_down", std::max(0.0f, ly));
        put("cam_left", std::max(0.0f, -rx));
        put("cam_right", std::max(0.0f, rx));
    }
    for (auto& [action, was] : pad_strength_)
        if (!now.count(action)) now[action] = 0.0f;
    for (auto& [action, s] : now) {
        float& was = pad_strength_[action];
        if (s == was) continue;
        was = s;
        Input::get().set_action_strength(action, s);
    }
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
    glViewport(0, 0, w, h);
    glClearColor(0.02f, 0.03f, 0.05f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (renderer_) renderer_->render(host_.root(), nullptr, w, h, time_, dt);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);

    ImGui_ImplOpenGL3_NewFrame();
    if (UiFonts::get().prepare()) {  // the atlas may change only between frames
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    ImGui_ImplSDL2_NewFrame();
    // The UI draws in drawable pixels, so ImGui's display is the drawable, whatever the window's units.
    ImGui::GetIO().DisplaySize = ImVec2(float(w), float(h));
    ImGui::GetIO().DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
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
    update_gamepad_sticks();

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

    render(dt);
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

int WindowApp::run() {
    if (!open_window()) {
        close_window();
        return 1;
    }
    Input::get().set_handler([this](const InputEvent& ev) { host_.input(ev); });
    host_.register_console(console_);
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
    UiDrawer::get().on_ui_input = nullptr;
    UiDrawer::get().drop_text_measurer();  // the fonts go with the window
    Input::get().set_handler(nullptr);
    close_window();
    return status;
}

}  // namespace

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
