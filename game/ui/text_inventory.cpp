// What the interface can show, for the font atlas: every character in the game's sources, every text size in use.
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include <algorithm>

// Written at build time by glyph_scan from every source file of the game.
extern const char* const GAME_SOURCE_GLYPHS;

// Sizes of texts made after start-up, which the walk over the tree cannot meet yet: grid and list
// buttons and rows, toasts (17), floating texts (20), the map's place names (14), bar captions (10, 13).
static const int LATER_TEXT_SIZES[] = {10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 24, 26};

void MainSurvival::ui_text_inventory(std::string& text, std::vector<std::pair<int, bool>>& sizes) {
    text += GAME_SOURCE_GLYPHS;
    for (int s : LATER_TEXT_SIZES)
        if (std::find(sizes.begin(), sizes.end(), std::make_pair(s, false)) == sizes.end()) sizes.push_back({s, false});
    ui_text_sizes(this, sizes);
}
