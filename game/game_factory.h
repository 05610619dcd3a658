// The game as the engine sees it.
#pragma once
#include <memory>

class GameHost;

std::unique_ptr<GameHost> create_game();
