// Landmark and decoration builders that build_world calls in its fixed order.
#include "game/world/island_terrain.h"

void IslandTerrain::_build_merchant_pier() {
    // placeholder until its own issue lands
}

void IslandTerrain::_build_beach_wrecks() {
    // placeholder until its own issue lands
}

void IslandTerrain::_build_cave_portal_arch(Vector3 pos, const std::string& glow_col) {
    // placeholder until its own issue lands
}

void IslandTerrain::_build_underground_cave_room(Node* resources_parent) {
    // placeholder until its own issue lands
}

MeshPtr IslandTerrain::_make_grass_tuft_mesh() {
    // placeholder until its own issue lands
    return nullptr;
}

void IslandTerrain::_build_scatter_grass(MeshPtr tuft_mesh, const std::vector<MaterialPtr>& wind_mats) {
    // placeholder until its own issue lands
}

void IslandTerrain::_build_wildflowers() {
    // placeholder until its own issue lands
}

void IslandTerrain::_build_nature_decor() {
    // placeholder until its own issue lands
}

void IslandTerrain::_build_spring_and_stream() {
    // placeholder until its own issue lands
}

void IslandTerrain::_build_dead_trees_near_cave() {
    // placeholder until its own issue lands
}
