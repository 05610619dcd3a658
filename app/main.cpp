// pulau: the game's one binary. Parses the command line, then runs the window or the headless runner.
#include "app/demo.h"
#include "app/window_app.h"
#include "engine/audio/audio.h"
#include "engine/base/asset_dir.h"
#include "engine/base/console.h"
#include "engine/base/data_dir.h"
#include "engine/base/game_host.h"
#include "engine/base/log.h"
#include "engine/base/rng.h"
#include "engine/input/input.h"
#include "engine/ui/ui_focus.h"
#include "game/game_factory.h"
#ifdef __EMSCRIPTEN__
#include "app/web_hooks.h"
#endif
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

// Turns the command line into options, then follows one of two paths. The windowed path checks for
// a display, starts the audio, creates a host and hands it to run_windowed. The headless path
// creates a host too, but drives it from a console script and returns the script's status. Both
// paths need the random seed, the data folder and the input map set before the host exists, so
// that order in main matters. Bad usage ends with status 2.
static std::string usage() {
    return "Pulau Kirau: bertahan hidup di pulau tropis.\n"
           "A survival game on a small tropical island, in Indonesian.\n"
           "\n"
           "usage: pulau [options]        play in a window\n"
           "       pulau --headless --script FILE   run a console script without a window\n"
           "\n"
           "Playing:\n"
           "  --fullscreen        open full screen (F11 switches while playing)\n"
           "  --max-fps N         at most N frames a second, sleeping in between (default 60, 0: no cap)\n"
           "  --data-dir DIR      keep the save (and F12 screenshots) in DIR\n"
           "  --seed N            seed of the game's random source (default: the time; headless 1)\n"
           "  --dev               F1 opens the in-game console\n"
           "  --record FILE       write the session's input (keys, pad, clicks) as a console script\n"
           "  --window WxH        open the window at this size in pixels (default 1280x720)\n"
           "\n"
           "Scripts and checks:\n"
           "  --headless          run without a window; needs --script\n"
           "  --script FILE       run a console script first (- reads standard input);\n"
           "                      headless, the game exits after it with 0 when every line held\n"
           "  --screenshot FILE   after the script, render --frames N frames, write a PNG, exit\n"
           "  --frames N          frames to render before the screenshot (default 1)\n"
           "  --frame-stats       after the script, time --frames N frames (after 10 untimed ones),\n"
           "                      print frame_stats = {...} on standard output, exit\n"
           "  --demo              the renderer's look-test scene instead of the game\n"
           "  --help              this text\n"
           "\n"
           "The save: " +
        data_dir::where() +
        "/kirau_wirasagi_v8_save.json\n"
        "  (F12 screenshots go to the screenshots folder beside it; settings are never saved)\n"
        "The assets: " +
        asset_dir::root() + "\n";
}

// Headless, SIGTERM and SIGINT end the script between two lines (the window gets them from SDL).
static volatile std::sig_atomic_t g_signal = 0;
// A handler may interrupt any code, so it does no more than store the number in a sig_atomic_t;
// the script loop and the shutdown code read it later.
static void on_signal(int sig) { g_signal = sig; }

static bool parse_u64(const char* s, uint64_t& out) {
    char* end = nullptr;
    unsigned long long v = std::strtoull(s, &end, 10);
    // end stops at the first character that is not part of the number, so "12x" is refused, and
    // the first test refuses an empty string. out is left unchanged on failure.
    if (!s[0] || *end) return false;
    out = v;
    return true;
}

// "800x600" (or "800X600"): both sides whole numbers in a sane range.
static bool parse_window_size(const char* s, int& w, int& h) {
    const char* x = std::strpbrk(s, "xX");
    if (!x) return false;
    uint64_t a = 0, b = 0;
    // The first side is copied up to the x because parse_u64 insists on reading to the end of its
    // string. For "800x600" the two calls see "800" and "600".
    if (!parse_u64(std::string(s, x).c_str(), a) || !parse_u64(x + 1, b)) return false;
    // The range check comes before the casts, so both values fit an int. w and h are written only
    // when the whole size is valid.
    if (a < 64 || b < 64 || a > 16384 || b > 16384) return false;
    w = int(a);
    h = int(b);
    return true;
}

int main(int argc, char** argv) {
    AppOptions opt;
    bool headless = false, seed_given = false, help = false;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        // Takes the argument after the current option and moves i past it, so the loop does not
        // read the value as an option. If nothing follows, the program ends here with status 2, so
        // callers need no null check.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "pulau: %s needs %s\n", a.c_str(), what);
                std::exit(2);
            }
            return argv[++i];
        };
        // Only noted here; the text is printed once the remaining options have been read.
        if (a == "--help" || a == "-h") help = true;
        else if (a == "--headless") headless = true;
        else if (a == "--seed") {
            if (!parse_u64(value("a number"), opt.seed)) {
                std::fprintf(stderr, "pulau: --seed needs a whole number\n");
                return 2;
            }
            seed_given = true;
        } else if (a == "--data-dir") opt.data_dir = value("a folder");
        else if (a == "--script") opt.script_path = value("a file or -");
        else if (a == "--dev") opt.dev = true;
        else if (a == "--screenshot") opt.screenshot_path = value("a file");
        else if (a == "--frames") {
            uint64_t f;
            if (!parse_u64(value("a number"), f) || f < 1) {
                std::fprintf(stderr, "pulau: --frames needs a number >= 1\n");
                return 2;
            }
            opt.frames = int(f);
        } else if (a == "--frame-stats") opt.frame_stats = true;
        else if (a == "--record") opt.record_path = value("a file");
        else if (a == "--window") {
            if (!parse_window_size(value("a size WxH"), opt.window_width, opt.window_height)) {
                std::fprintf(stderr, "pulau: --window needs a size like 800x600 (each side 64 to 16384)\n");
                return 2;
            }
        } else if (a == "--demo") opt.demo = true;
        else if (a == "--fullscreen") opt.fullscreen = true;
        else if (a == "--max-fps") {
            uint64_t f;
            // 0 passes on purpose, as it stands for no cap.
            if (!parse_u64(value("a number"), f) || f > 1000) {
                std::fprintf(stderr, "pulau: --max-fps needs a number from 0 to 1000\n");
                return 2;
            }
            opt.max_fps = int(f);
        } else {
            std::fprintf(stderr, "pulau: unknown option %s (pulau --help lists them)\n", a.c_str());
            return 2;
        }
    }

    if (help) {
        // After every option, so that --data-dir shows in where the save lives.
        if (!opt.data_dir.empty()) data_dir::set_override(opt.data_dir);
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    // A fixed seed lets a headless script repeat its run, while a window game varies with the
    // clock. A seed given by the user wins in both modes, even when it is 0, because a separate
    // flag records it.
    if (!seed_given) opt.seed = headless ? 1 : uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    Rng::global().seed(opt.seed);
#ifdef __EMSCRIPTEN__
    web_hooks::start(opt.data_dir);
#endif
    if (!opt.data_dir.empty()) data_dir::set_override(opt.data_dir);
    Input::get().load_default_map();

    if (!headless) {
        // Leaves before audio or a game has been set up, so there is nothing to undo.
        if (!display_available(opt)) return 1;
        AudioSystem::get().init(false, asset_dir::root());
        // A script drives the game from its menu, as a headless run does: no splash in front of it.
        bool splash = opt.script_path.empty();
        std::unique_ptr<GameHost> game = opt.demo ? create_demo_host() : create_game(splash);
        // opt.host only borrows the pointer. The unique_ptr keeps the game alive until after
        // run_windowed has returned and the audio is shut down.
        opt.host = game.get();
        int status = run_windowed(opt);
        AudioSystem::get().shutdown();
        return status;
    }

    if (opt.script_path.empty()) {
        std::fprintf(stderr, "pulau: --headless needs --script FILE (or - for standard input)\n");
        return 2;
    }
    AudioSystem::get().init(true);
    std::unique_ptr<GameHost> game = opt.demo ? create_demo_host() : create_game();
    // The console's key, wheel and touch lines reach the game as the window's events do.
    Input::get().set_handler([&game](const InputEvent& ev) { game->input(ev); });
    connect_ui_focus(game.get());
    // Declared after the game it refers to, so it is destroyed first.
    Console console(*game);
    game->register_console(console);
    // Installed after the game is built; until then the two signals keep their previous effect.
    struct sigaction sa = {};
    sa.sa_handler = on_signal;  // no SA_RESTART: a read of standard input ends at once
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    // Reads the flag the handler sets, which lets the script stop between lines with the game in a
    // consistent state.
    console.should_stop = [] { return g_signal != 0; };
    int status;
    if (opt.script_path == "-") {
        // Input from a pipe or terminal is run by the same call as a file, so both give the same
        // kind of status.
        status = console.run_script(std::cin, std::cout);
    } else {
        std::ifstream in(opt.script_path);
        if (!in) {
            std::fprintf(stderr, "pulau: cannot open script %s\n", opt.script_path.c_str());
            return 2;
        }
        status = console.run_script(in, std::cout);
    }
    if (g_signal) {
        // As the window's close button: a world in play is saved before the game goes.
        game->request_quit();
        // The shell's convention for a run ended by a signal: SIGINT, 2, gives 130 and SIGTERM,
        // 15, gives 143. It replaces the script's own status.
        status = 128 + int(g_signal);
    }
    std::cout.flush();
    // The focus link and the input handler both refer to the game, and the handler captured the
    // local variable itself. Both are cleared while the game still exists, because the input
    // object outlives this function's locals.
    connect_ui_focus(nullptr);
    Input::get().set_handler(nullptr);
    return status;
}
