// The island radar drawn on the minimap and the labelled world map, and the lightning flash.
#include "game/ui/radar_maps.h"
#include "engine/scene/node3d.h"
#include "game/core/main_survival.h"
#include "game/world/island_terrain.h"
#include <algorithm>
#if __has_include("game/creatures/animal.h")
#include "game/creatures/animal.h"
// The creature loop in _draw_island_radar is compiled only with this define, so the radar also
// builds where the animal header does not exist.
#define HAVE_ANIMAL3D 1
#endif

// Draws a top-down picture of the island from live world positions, plus a full-screen lightning
// tint. Both map callbacks look up their own surface and hand it to one shared painter; the world
// map then writes place names over the result. World points reach the surface through a frame
// computed afresh on each draw from the surface's size and a scale, so nothing is cached between
// frames. Dots and names line up only while both use the same scale.
RadarDot radar_creature_dot(const std::string& species, bool is_tamed) {
    const bool tiger = species == "TIGER";
    const float radius = tiger ? 2.8f : 2.0f;
    if (is_tamed) return {radius, color_hex("#38bdf8")};
    return {radius, color_hex(tiger ? "#ef4444" : "#fef08a")};
}

namespace {

// A fixed dot: `pos` is a world position that goes through the frame, while `radius` is in surface
// pixels and does not grow with the map.
struct Landmark {
    Vector3 pos;
    float radius;
    const char* color;
};

struct PlaceName {
    const char* name;
    Vector3 pos;
    glm::vec2 offset;  // from the mapped point to the text's baseline start
};

const Landmark LANDMARKS[] = {
    {IslandTerrain::CAVE_ENTRANCE_POS, 4.5f, "#a855f7"}, {IslandTerrain::MERCHANT_DOCK_POS, 4.5f, "#22d3ee"},
    {IslandTerrain::CAMP_POS, 5.0f, "#f97316"},          {IslandTerrain::SPRING_POS, 4.5f, "#38bdf8"},
    {IslandTerrain::LIGHTHOUSE_POS, 4.5f, "#facc15"},    {IslandTerrain::GARDEN_POS, 4.5f, "#4ade80"},
};

const PlaceName PLACE_NAMES[] = {
    {"Camp", IslandTerrain::CAMP_POS, {6, -6}},
    {"Hutan", Vector3(-30.0f, 0.0f, -5.0f), {6, -6}},
    {"Kebun", IslandTerrain::GARDEN_POS, {6, -6}},
    {"Pantai", Vector3(48.0f, 0.0f, 38.0f), {6, -6}},
    {"Gua", IslandTerrain::CAVE_ENTRANCE_POS, {6, -6}},
    {"Mercusuar", IslandTerrain::LIGHTHOUSE_POS, {6, -6}},
    {"Mata Air", IslandTerrain::SPRING_POS, {-68, -6}},  // left of its dot, clear of the lighthouse label
    {"Dermaga", IslandTerrain::MERCHANT_DOCK_POS, {6, -6}},
};

// World (x, z) to surface pixels: +x to the right, +z downward.
struct RadarFrame {
    glm::vec2 center;
    // `r` is the island's radius in pixels and `scale_f` the pixels per world unit.
    float r, scale_f;
    glm::vec2 map(float x, float z) const { return center + glm::vec2(x, z) * scale_f; }
    glm::vec2 map(const Vector3& p) const { return map(p.x, p.z); }
};

// The global size counts only when both sides are above zero; otherwise the layout size stands in,
// so a surface without a usable global size still gets a frame.
glm::vec2 surface_size(const Control* ctrl) {
    if (ctrl->global_size.x > 0.0f && ctrl->global_size.y > 0.0f) return ctrl->global_size;
    return ctrl->layout_size();
}

// The shorter side sets the radius, so the island stays round on a wide surface. A 200 x 100
// surface at 0.36 gives centre (84, 50) and r = 36; a point ISLAND_RADIUS east of the origin then
// lands at (120, 50).
RadarFrame radar_frame(const Control* ctrl, float scale_mult) {
    const glm::vec2 sz = surface_size(ctrl);
    RadarFrame f;
    f.center = glm::vec2(0.42f * sz.x, 0.5f * sz.y);
    f.r = std::min(sz.x, sz.y) * scale_mult;
    f.scale_f = f.r / IslandTerrain::ISLAND_RADIUS;
    return f;
}

}  // namespace

// Paints back to front, since later shapes cover earlier ones: sea, island, coral island,
// landmarks, buildings, creatures and last the player, who stays visible on top of any dot.
void MainSurvival::_draw_island_radar(Control* ctrl, Canvas& canvas, double scale_mult) {
    const glm::vec2 sz = surface_size(ctrl);
    const RadarFrame f = radar_frame(ctrl, float(scale_mult));
    canvas.draw_rect(glm::vec2(0.0f), sz, color_hex("#0c4a6e"));

    canvas.draw_circle(f.center, f.r, color_hex("#fde68a"));
    canvas.draw_circle(f.center, f.r * 0.88f, color_hex("#15803d"));
    // The coral centre is a ground-plane pair: its y is passed as world z.
    const glm::vec2 coral = f.map(IslandTerrain::CORAL_ISLAND_CENTER.x, IslandTerrain::CORAL_ISLAND_CENTER.y);
    const float coral_r = IslandTerrain::CORAL_ISLAND_RADIUS * f.scale_f;
    canvas.draw_circle(coral, coral_r, color_hex("#fde68a"));
    canvas.draw_circle(coral, coral_r * 0.8f, color_hex("#f59e0b"));

    for (const Landmark& m : LANDMARKS) canvas.draw_circle(f.map(m.pos), m.radius, color_hex(m.color));

    const Color building_col = color_hex("#f97316");
    for (int i = 0; i < buildings_root->child_count(); i++)
        if (const Node3D* b = dynamic_cast<const Node3D*>(buildings_root->child(i)))
            canvas.draw_circle(f.map(b->global_position()), 3.2f, building_col);

#ifdef HAVE_ANIMAL3D
    for (int i = 0; i < animals_root->child_count(); i++) {
        const Animal3D* a = dynamic_cast<const Animal3D*>(animals_root->child(i));
        if (!a || a->position.z <= IslandTerrain::CAVE_Z) continue;  // the cave stays off the radar
        const RadarDot dot = radar_creature_dot(a->species, a->is_tamed);
        canvas.draw_circle(f.map(a->position), dot.radius, dot.color);
    }
#endif

    const Vector3 p = _player_pos();
    // Inside the cave the player has no marker, by the same z limit that drops creatures there.
    if (p.z > IslandTerrain::CAVE_Z) {
        canvas.draw_circle(f.map(p), 4.8f, color_hex("#ffffff"));
        canvas.draw_circle(f.map(p), 3.2f, color_hex("#0284c7"));
    }
}

void MainSurvival::_on_minimap_draw(Canvas& canvas) {
    if (Control* ctrl = dynamic_cast<Control*>(get_node("UI/HUD/MinimapPanel/MinimapDraw")))
        _draw_island_radar(ctrl, canvas, 0.36);
}

void MainSurvival::_on_world_map_draw(Canvas& canvas) {
    Control* ctrl = dynamic_cast<Control*>(get_node("UI/HUD/WorldMapPanel/VBox/MapCanvas"));
    if (!ctrl) return;
    _draw_island_radar(ctrl, canvas, 0.38);
    // Must repeat the scale given to the radar above; with another value the names would drift
    // away from their dots.
    const RadarFrame f = radar_frame(ctrl, 0.38f);
    const Color shadow(0.0f, 0.0f, 0.0f, 0.9f), white(1.0f);
    for (const PlaceName& place : PLACE_NAMES) {
        const glm::vec2 at = f.map(place.pos) + place.offset;
        // The dark copy goes first, one pixel right and down, so the white text lies over it and
        // reads on sand and grass alike.
        canvas.draw_text(at + glm::vec2(1.0f, 1.0f), place.name, 14, shadow);
        canvas.draw_text(at, place.name, 14, white);
    }
}

void MainSurvival::_on_flash_draw(Canvas& canvas) {
    // A flash this faint is skipped. Above it the alpha is 0.35 of the strength: a strength of 1.0
    // tints the screen at 0.35, so the world still shows through.
    if (lightning_flash <= 0.01) return;
    // The whole screen, which is the 1280 x 720 design screen or, in a window of another shape, larger.
    canvas.draw_rect(glm::vec2(0.0f), ui_screen_size(), Color(0.9f, 0.96f, 1.0f, float(lightning_flash * 0.35)));
}
