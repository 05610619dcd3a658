// The Canvas of DrawSurface over an ImDrawList: design pixels relative to the surface.
#pragma once
#include "engine/ui/controls.h"
#include <imgui.h>

class ImGuiCanvas : public Canvas {
public:
    ImGuiCanvas(ImDrawList* dl, glm::vec2 origin_px, float scale, Color modulate)
        : dl_(dl), origin_(origin_px), scale_(scale), mod_(modulate) {}
    void draw_rect(glm::vec2 pos, glm::vec2 size, Color col, bool filled = true, float width = 1.0f) override;
    void draw_circle(glm::vec2 center, float radius, Color col) override;
    void draw_arc(glm::vec2 center, float radius, float start_angle, float end_angle, int segments, Color col,
                  float width = 1.0f) override;
    void draw_line(glm::vec2 a, glm::vec2 b, Color col, float width = 1.0f) override;
    // pos is the left end of the text's baseline.
    void draw_text(glm::vec2 pos, const std::string& text, int font_size, Color col) override;
    void draw_polygon(const std::vector<glm::vec2>& points, Color col) override;

private:
    ImDrawList* dl_;
    glm::vec2 origin_;
    float scale_;
    Color mod_;
    ImVec2 at(glm::vec2 p) const { return ImVec2(origin_.x + p.x * scale_, origin_.y + p.y * scale_); }
    ImU32 col(const Color& c) const;
};
