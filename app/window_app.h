// The windowed runner: SDL2 window, GL 3.3 context, the fixed 60 Hz loop, input, 3D render and UI.
#pragma once
#include <cstdint>
#include <string>

class GameHost;

struct AppOptions {
    uint64_t seed = 0;  // already applied to Rng::global() by main; written on top of --record
    std::string data_dir;  // informational; main sets the data folder
    std::string script_path;  // run before the loop starts ("-" reads standard input)
    bool dev = false;  // F1 opens the in-game console
    std::string screenshot_path;  // write a PNG after `frames` frames, then exit
    int frames = 1;
    bool frame_stats = false;  // after the script, time `frames` frames, print frame_stats = {...}, exit
    std::string record_path;  // write the session's input as a console script
    int window_width = 1280, window_height = 720;  // the window's size when it opens
    bool demo = false;  // the look test (its host builds the overlay with build_demo_ui)
    bool fullscreen = false;  // open full screen (F11 still toggles)
    int max_fps = 60;  // frames a second at most, sleeping between (0: no cap)
    GameHost* host = nullptr;  // the game to run (not owned); null with demo: create_demo_host()
};

// False, with a plain message on standard error, when no window could be seen (no display).
bool display_available(const AppOptions& options);

// Returns the process exit status (0, or 1 when the script failed or the window could not open).
int run_windowed(const AppOptions& options);
