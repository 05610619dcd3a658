// DrawSurface drawing over ImDrawList, scaled from design pixels; concave polygons ear-clipped.
#include "engine/ui/canvas_imgui.h"
#include "engine/ui/fonts.h"
#include "engine/ui/text_draw.h"
#include <algorithm>
#include <cmath>

// Turns design-pixel calls into ImDrawList shapes: points go through at, which scales and shifts
// them, and colours are multiplied by the surface's modulate. Radii and line widths are scaled
// separately, and strokes never get thinner than one pixel. Convex polygons go to ImGui whole,
// while concave ones are cut into triangles here.
ImU32 ImGuiCanvas::col(const Color& c) const {
    Color m = c * mod_;
    return ImGui::ColorConvertFloat4ToU32(ImVec4(m.r, m.g, m.b, std::clamp(m.a, 0.0f, 1.0f)));
}

void ImGuiCanvas::draw_rect(glm::vec2 pos, glm::vec2 size, Color c, bool filled, float width) {
    if (filled) dl_->AddRectFilled(at(pos), at(pos + size), col(c));
    else dl_->AddRect(at(pos), at(pos + size), col(c), 0.0f, 0, std::max(1.0f, width * scale_));
}

// A radius of 50 pixels gives 40 segments; the limits keep small circles round and large ones
// cheap.
static int circle_segments(float radius_px) { return std::clamp(int(radius_px * 0.8f), 12, 64); }

void ImGuiCanvas::draw_circle(glm::vec2 center, float radius, Color c) {
    dl_->AddCircleFilled(at(center), radius * scale_, col(c), circle_segments(radius * scale_));
}

void ImGuiCanvas::draw_arc(glm::vec2 center, float radius, float start_angle, float end_angle, int segments, Color c,
                           float width) {
    dl_->PathClear();
    dl_->PathArcTo(at(center), radius * scale_, start_angle, end_angle, std::max(2, segments));
    dl_->PathStroke(col(c), 0, std::max(1.0f, width * scale_));
}

void ImGuiCanvas::draw_line(glm::vec2 a, glm::vec2 b, Color c, float width) {
    dl_->AddLine(at(a), at(b), col(c), std::max(1.0f, width * scale_));
}

void ImGuiCanvas::draw_text(glm::vec2 pos, const std::string& text, int font_size, Color c) {
    TextStyle st;
    st.font_size = font_size;
    st.color = col(c);
    st.alpha = c.a * mod_.a;
    ScaledFont sf = scaled_font(font_size, false, scale_);
    if (!sf.font) return;
    // pos is on the baseline, so the text is moved up by the font's ascent, rescaled from the
    // font's own size to the drawn one.
    float ascent = sf.font->Ascent * sf.draw_px / sf.font->FontSize;
    ImVec2 p = at(pos);
    draw_text_at(dl_, text, ImVec2(p.x, p.y - ascent), st, scale_);
}

static float cross(ImVec2 o, ImVec2 a, ImVec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// A point is outside only when it lies on different sides of two edges, whichever way the corners
// wind; a point on an edge counts as inside.
static bool inside_triangle(ImVec2 p, ImVec2 a, ImVec2 b, ImVec2 c) {
    float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

void ImGuiCanvas::draw_polygon(const std::vector<glm::vec2>& points, Color c) {
    if (points.size() < 3) return;
    // Kept between calls to reuse its storage, which limits polygon drawing to one thread at a
    // time.
    static std::vector<ImVec2> pts;
    pts.clear();
    for (auto& p : points) pts.push_back(at(p));
    float area = 0.0f;
    // Sums twice the signed area; its sign gives the winding, so the turn tests below work for
    // both directions.
    for (size_t i = 0; i < pts.size(); i++) area += cross(ImVec2(0, 0), pts[i], pts[(i + 1) % pts.size()]);
    float sign = area < 0 ? -1.0f : 1.0f;
    bool convex = true;
    for (size_t i = 0; i < pts.size() && convex; i++)
        if (cross(pts[i], pts[(i + 1) % pts.size()], pts[(i + 2) % pts.size()]) * sign < 0) convex = false;
    ImU32 u = col(c);
    if (convex) {
        dl_->AddConvexPolyFilled(pts.data(), int(pts.size()), u);
        return;
    }
    // Ear clipping: cut off a corner that holds no other point until a triangle is left.
    static std::vector<int> idx;
    idx.resize(pts.size());
    for (size_t i = 0; i < idx.size(); i++) idx[i] = int(i);
    int guard = int(idx.size() * idx.size());
    while (idx.size() > 3 && guard-- > 0) {
        bool cut = false;
        for (size_t i = 0; i < idx.size(); i++) {
            ImVec2 a = pts[idx[(i + idx.size() - 1) % idx.size()]], b = pts[idx[i]], d = pts[idx[(i + 1) % idx.size()]];
            // Corners that turn inward or lie flat cannot be ears.
            if (cross(a, b, d) * sign <= 0) continue;
            bool empty = true;
            for (int k : idx)
                if (k != idx[i] && k != idx[(i + 1) % idx.size()] && k != idx[(i + idx.size() - 1) % idx.size()] &&
                    inside_triangle(pts[k], a, b, d)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            dl_->AddTriangleFilled(a, b, d, u);
            // The entries after i shift, so the search starts over.
            idx.erase(idx.begin() + long(i));
            cut = true;
            break;
        }
        if (!cut) break;  // a self-crossing outline: draw what is left as a fan
    }
    // When clipping runs to its end three corners remain, and this draws one triangle.
    for (size_t i = 1; i + 1 < idx.size(); i++) dl_->AddTriangleFilled(pts[idx[0]], pts[idx[i]], pts[idx[i + 1]], u);
}
