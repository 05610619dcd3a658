// The game's icon, drawn in code: the window's icon and the installed one come from the same picture.
#pragma once
#include <cstdint>
#include <vector>

// size x size RGBA pixels, rows top to bottom: an island with a palm on a round tropical sea at dusk.
std::vector<uint8_t> draw_app_icon(int size);
