// The game as the engine sees it.
#pragma once
#include <memory>

class GameHost;

// With the splash, the window shows it first and the game's scene after it; without (headless runs,
// scripts, tools) the game's menu is there from the first frame.
std::unique_ptr<GameHost> create_game(bool with_splash = false);
