// The island's shape: the height field every system samples, the water test, fixed places, world building.
#pragma once
#include "engine/base/rng.h"
#include "engine/mesh/mesh.h"
#include "engine/render/material.h"
#include "engine/scene/node3d.h"
#include "engine/scene/node_ref.h"
#include <glm/vec2.hpp>
#include <string>
#include <vector>

class HarvestNode3D;
class MeshBuilder;

class IslandTerrain : public Node3D {
public:
    static constexpr float ISLAND_RADIUS = 68.0f;
    static inline const glm::vec2 CORAL_ISLAND_CENTER{98.0f, 12.0f};  // (x, z)
    static constexpr float CORAL_ISLAND_RADIUS = 24.0f;
    // A y of 0 stands for the ground height at that point.
    static inline const Vector3 CAVE_ENTRANCE_POS{8.0f, 0.0f, -20.0f};
    static inline const Vector3 CAMP_POS{22.0f, 0.0f, 24.0f};
    static inline const Vector3 GARDEN_POS{32.0f, 0.0f, 29.0f};
    static inline const Vector3 LIGHTHOUSE_POS{-6.0f, 0.0f, -8.0f};
    static inline const Vector3 SPRING_POS{-8.0f, 0.0f, -18.0f};
    static inline const Vector3 CAVE_INTERIOR_CENTER{0.0f, 0.0f, -155.0f};
    static inline const Vector3 MERCHANT_DOCK_POS{0.0f, 0.25f, 58.0f};  // this y is used as it is
    static constexpr int MESH_RES = 112;
    static constexpr float WATER_LEVEL = 0.0f;
    static constexpr float CAVE_Z = -125.0f;  // everything north of this is the underground cave
    static constexpr unsigned WORLD_SEED = 20261113u;

    // The terrain mesh's extent: the islands and the sea out to the player bounds.
    static constexpr float GRID_MIN_X = -86.0f, GRID_MAX_X = 134.0f;
    static constexpr float GRID_MIN_Z = -86.0f, GRID_MAX_Z = 86.0f;

    IslandTerrain();
    const char* type_name() const override { return "IslandTerrain"; }

    // Pure and cheap; valid before build_world has run.
    static float get_height_at(float x, float z);
    static bool is_water(float x, float z);

    // Replaces the whole world of the previous game: terrain, sea, landmarks and every harvest
    // node under resources_parent (the old ones are freed at the end of the frame).
    void build_world(Node* resources_parent);

    Rng rng{WORLD_SEED};  // the harvest layout's own generator
    NodeRef<Node3D> merchant_boat;  // built by the pier
    MaterialPtr water_mat;  // tinted every tick by the sky

    // --- internals, open to tests and the landmark builders ------------------------------------
    static double _hash01(double x, double z);
    static double _ground_noise(double x, double z);  // smooth over metres, in [0, 1)
    static void _add_tri(MeshBuilder& st, Vector3 a, Vector3 b, Vector3 c, glm::vec2 uv_a, glm::vec2 uv_b,
                         glm::vec2 uv_c);
    static glm::vec4 _height_color(Vector3 p);
    static MeshPtr _build_terrain_mesh();
    // The rendered (and walked) surface: the mesh's flat triangles, which sag below or bulge above
    // the exact height inside a cell. Decoration that must not sink into the ground sits on this.
    static float _mesh_height_at(float x, float z);
    static MaterialPtr _make_terrain_material();

    // The harvest-node layout, steps 7, 8 and 11 of a new world, and the cave's crystals.
    void _place_main_island_resources(Node* resources_parent);
    void _place_coral_island_resources(Node* resources_parent);
    void _place_cave_crystal_rocks(Node* resources_parent);
    void _build_palm_grove(Node* resources_parent);
    static HarvestNode3D* _spawn_harvest_node(Node* resources_parent, const std::string& kind, Vector3 pos,
                                              float scale_f);

    // Landmarks and decoration.
    void _build_merchant_pier();
    void _build_beach_wrecks();
    void _build_cave_portal_arch(Vector3 pos, const std::string& glow_col);
    void _build_underground_cave_room(Node* resources_parent);
    MeshPtr _make_grass_tuft_mesh();
    void _build_scatter_grass(MeshPtr tuft_mesh, const std::vector<MaterialPtr>& wind_mats);
    void _build_wildflowers();
    void _build_nature_decor();
    void _build_spring_and_stream();
    void _build_dead_trees_near_cave();

private:
    void _discard_previous_world(Node* resources_parent);
    void _build_terrain_body();
    void _build_sea();
};
