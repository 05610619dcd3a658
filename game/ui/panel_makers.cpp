// The makers that the panels built in code share.
#include "game/ui/panel_makers.h"

namespace panel_makers {

// The label is created as a child of parent; the returned pointer is for further set-up by the
// caller.
Label* add_label(Node* parent, const char* name, const std::string& text, int font_size, Color color, HAlign align) {
    Label* l = parent->make_child<Label>(name, text);
    l->font_size = font_size;
    l->color = color;
    l->align = align;
    return l;
}

Button* add_button(Node* parent, const char* name, const std::string& text, int font_size,
                   std::function<void()> on_pressed, Color tint) {
    Button* b = parent->make_child<Button>(name, text);
    b->font_size = font_size;
    b->tint = tint;
    // The height follows the font, so size 20 gives at least 44; the width gets no minimum.
    b->min_size = glm::vec2(0.0f, float(font_size) * 2.2f);
    b->on_pressed = std::move(on_pressed);
    return b;
}

void grow_grid_buttons(Node* grid, std::vector<Button*>& buttons, int count, const std::string& prefix,
                       glm::vec2 min_size, const std::function<void(Button*, int)>& wire) {
    // Only ever adds: with 3 buttons and a count of 5 it makes numbers 4 and 5, and a smaller
    // count removes nothing.
    while (int(buttons.size()) < count) {
        const int index = int(buttons.size());
        Button* b = grid->make_child<Button>(prefix + std::to_string(index + 1));
        b->min_size = min_size;
        b->font_size = 12;
        // Receives the zero-based index, though names count from 1, and runs before the button
        // joins the vector.
        wire(b, index);
        buttons.push_back(b);
    }
}

}  // namespace panel_makers
