// Text on an ImDrawList: line breaking, alignment, outline, and emoji left untinted.
#pragma once
#include "engine/ui/controls.h"
#include <imgui.h>
#include <string>

struct TextStyle {
    int font_size = 18;  // design pixels (em)
    bool bold = false;
    ImU32 color = IM_COL32_WHITE;
    ImU32 outline = 0;
    float outline_size = 0.0f;  // design pixels
    float alpha = 1.0f;  // multiplies the emoji, which ignore color
    int baked_size = 0;  // the design size of the font to scale from (0: font_size itself)
};

// The font for a design font size at a window scale, and the size to draw it at.
struct ScaledFont {
    ImFont* font;
    float draw_px;
};
// With baked_size, the font baked for that size drawn at font_size's size.
ScaledFont scaled_font(int font_size, bool bold, float scale, int baked_size = 0);

// Size in design pixels of UTF-8 text (wrap_width > 0 breaks lines at that design width).
glm::vec2 measure_ui_text(const std::string& utf8, int font_size, bool bold, float wrap_width, float scale);

// Draws UTF-8 text aligned in a window-pixel box; wrap breaks lines at the box width.
void draw_text_box(ImDrawList* dl, const std::string& utf8, ImVec2 box_min, ImVec2 box_size, HAlign h, VAlign v,
                   bool wrap, const TextStyle& style, float scale);
// Draws one run of UTF-8 text with its top-left corner at pos (window pixels).
void draw_text_at(ImDrawList* dl, const std::string& utf8, ImVec2 pos, const TextStyle& style, float scale);
