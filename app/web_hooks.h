// What the windowed runner asks of the browser (web/web_platform.cpp): its frame loop, the canvas size, the page's console.
#pragma once
#include <functional>
#include <string>

namespace web_hooks {
// Before the game starts: the save folder becomes the IndexedDB-backed one the page mounted (unless the
// page's arguments named another), and each save write is pushed to storage after its rename.
void start(std::string& data_dir);
// Hands the frame to the browser's animation loop (which stops when it returns false); does not return.
[[noreturn]] void run_main_loop(std::function<bool()> frame);
// The canvas's pixels follow its size on the page times the device pixel ratio.
void fit_canvas();
// pulau_console(text) on the page runs text through this and returns what it printed.
void set_console(std::function<std::string(const std::string&)> run);
}  // namespace web_hooks
