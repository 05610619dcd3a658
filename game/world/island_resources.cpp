// The seeded layout of the harvest nodes: main island, coral island, palm grove and cave crystals.
#include "game/world/harvest_node.h"
#include "game/world/island_terrain.h"
#include <glm/geometric.hpp>
#include <cmath>

namespace {

// Attempts, not nodes: a try that lands on low ground or too close to another is dropped and not
// repeated, so fewer nodes appear.
constexpr int MAIN_ISLAND_ATTEMPTS = 200;
constexpr int CORAL_ISLAND_ATTEMPTS = 22;
// Just above the 0.42 m where the terrain colour turns from sand to grass; the lower palm limit
// lets palms stand on the sand.
constexpr float MIN_RESOURCE_GROUND = 0.45f;
constexpr float MIN_PALM_GROUND = 0.3f;
constexpr float RESOURCE_SPACING = 3.4f;

const glm::vec2 PALM_SPOTS[] = {
    {55.0f, 5.0f},  {60.0f, 25.0f},  {48.0f, 40.0f}, {30.0f, 55.0f},
    {-5.0f, 55.0f}, {45.0f, -25.0f}, {58.0f, 20.0f}, {52.0f, 32.0f},
};

// Offsets from the cave's centre, whose y is 0, so the 0.5 here is the cave floor's height itself.
const Vector3 CRYSTAL_OFFSETS[] = {
    {-9.0f, 0.5f, -8.0f}, {9.0f, 0.5f, -8.0f}, {-10.0f, 0.5f, 3.0f}, {10.0f, 0.5f, 3.0f}, {0.0f, 0.5f, -11.0f},
};

float draw_range(Rng& rng, double lo, double hi) { return float(rng.randf_range(lo, hi)); }

}  // namespace

HarvestNode3D* IslandTerrain::_spawn_harvest_node(Node* resources_parent, const std::string& kind, Vector3 pos,
                                                  float scale_f) {
    // Without a parent nothing is made. The crystal loop relies on this, as build_world calls it
    // without a check of its own.
    if (!resources_parent) return nullptr;
    auto* node = resources_parent->make_child<HarvestNode3D>();
    // The node must already hang under its parent when setup runs.
    node->setup(kind, pos, scale_f);
    return node;
}

void IslandTerrain::_place_main_island_resources(Node* resources_parent) {
    // The origin, the cave mouth and the merchant dock stay clear from the start.
    std::vector<glm::vec2> taken = {{0.0f, 0.0f}, {8.0f, -20.0f}, {0.0f, 58.0f}};
    // 57.8 m each way. The corners of this square lie beyond the island's radius, and the ground
    // test throws them out.
    const double span = 0.85 * ISLAND_RADIUS;
    for (int attempt = 0; attempt < MAIN_ISLAND_ATTEMPTS; attempt++) {
        // Both coordinates are drawn before any test, so a rejected attempt uses two draws and an
        // accepted one four. The number and order of draws fix the layout: one more draw here
        // would move every later node, coral island included.
        const float rx = draw_range(rng, -span, span);
        const float rz = draw_range(rng, -span, span);
        const float ground = get_height_at(rx, rz);
        if (ground < MIN_RESOURCE_GROUND) continue;
        bool crowded = false;
        for (const glm::vec2& t : taken)
            if (glm::length(t - glm::vec2(rx, rz)) <= RESOURCE_SPACING) {
                crowded = true;
                break;
            }
        if (crowded) continue;
        // Later attempts keep their distance from this node too, so the earlier one wins a
        // contested spot.
        taken.emplace_back(rx, rz);

        const double roll = rng.randf();
        std::string kind;
        float scale_f;
        // Half trees, 26% rocks, 24% bushes; a roll of 0.6 gives a rock.
        if (roll < 0.5) {
            kind = "TREE";
            scale_f = draw_range(rng, 0.85, 1.35);
        } else if (roll < 0.76) {
            kind = "ROCK";
            scale_f = draw_range(rng, 0.8, 1.3);
        } else {
            kind = "BUSH";
            scale_f = draw_range(rng, 0.9, 1.25);
        }
        _spawn_harvest_node(resources_parent, kind, Vector3(rx, ground, rz), scale_f);
    }
}

void IslandTerrain::_place_coral_island_resources(Node* resources_parent) {
    const double max_radius = 0.78 * CORAL_ISLAND_RADIUS;
    for (int attempt = 0; attempt < CORAL_ISLAND_ATTEMPTS; attempt++) {
        const double angle = rng.randf() * 2.0 * M_PI;
        // From 2 to 18.72 m, even in radius and not in area, so nodes gather toward the centre. No
        // spacing is tested here.
        const double radius = rng.randf_range(2.0, max_radius);
        const float x = float(CORAL_ISLAND_CENTER.x + std::cos(angle) * radius);
        const float z = float(CORAL_ISLAND_CENTER.y + std::sin(angle) * radius);
        const float ground = get_height_at(x, z);
        if (ground < MIN_RESOURCE_GROUND) continue;
        if (rng.randf() < 0.65)
            _spawn_harvest_node(resources_parent, "IRON_ROCK", {x, ground, z}, draw_range(rng, 0.9, 1.35));
        else _spawn_harvest_node(resources_parent, "TREE", {x, ground, z}, draw_range(rng, 0.85, 1.2));
    }
}

void IslandTerrain::_place_cave_crystal_rocks(Node* resources_parent) {
    // No draws are made here, so crystals can be added or removed without changing the seeded
    // layout.
    for (const Vector3& offset : CRYSTAL_OFFSETS)
        _spawn_harvest_node(resources_parent, "CRYSTAL_ROCK", CAVE_INTERIOR_CENTER + offset, 1.15f);
}

void IslandTerrain::_build_palm_grove(Node* resources_parent) {
    if (!resources_parent) return;
    for (const glm::vec2& spot : PALM_SPOTS) {
        const float ground = get_height_at(spot.x, spot.y);
        // A skipped spot draws no scale, so raising or lowering the ground across this limit
        // changes the size of the palms after it.
        if (ground < MIN_PALM_GROUND) continue;
        // The scale comes from the world generator, so it depends on every draw before it.
        _spawn_harvest_node(resources_parent, "PALM", {spot.x, ground, spot.y}, draw_range(rng, 0.9, 1.2));
    }
}
