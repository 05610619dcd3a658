// The makers that the panels built in code share: labels, buttons and kept grids of buttons.
#pragma once
#include "engine/ui/controls.h"
#include <functional>
#include <string>
#include <vector>

namespace panel_makers {

inline const Color TEXT_MAIN{0.95f, 0.96f, 0.98f, 1.0f};
inline const Color TEXT_SOFT{0.72f, 0.78f, 0.86f, 1.0f};
inline const Color BTN_BG{0.12f, 0.18f, 0.26f, 0.94f};

Label* add_label(Node* parent, const char* name, const std::string& text, int font_size = 16, Color color = TEXT_MAIN,
                 HAlign align = HAlign::Left);
// Its height follows the font, so a row of buttons of one size lines up.
Button* add_button(Node* parent, const char* name, const std::string& text, int font_size,
                   std::function<void()> on_pressed, Color tint = BTN_BG);

// A grid's buttons, kept between refreshes (a press that changes what the grid shows must never
// free the button that is running it): grows `buttons` to `count`, naming each prefix + its number
// from 1 and handing it with its index to `wire`.
void grow_grid_buttons(Node* grid, std::vector<Button*>& buttons, int count, const std::string& prefix,
                       glm::vec2 min_size, const std::function<void(Button*, int)>& wire);

}  // namespace panel_makers
