// Procedural looks without image files: tiling noise textures, keyed materials, sculpted meshes.
#pragma once
#include "engine/mesh/mesh.h"
#include "engine/render/material.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Stateless apart from its caches (materials, meshes, generated textures), which live for the whole
// run and are never cleared.
class MeshFactory3D {
public:
    static constexpr int TEXTURE_SIZE = 128;

    // A 128 x 128 tangent-space normal map; mode "bark", "planks" or anything else for "noise".
    // Made once per set of arguments and shared after that: nobody may change its pixels.
    static std::shared_ptr<Texture> create_normal_map(uint32_t seed_val, float freq = 0.25f, float strength = 2.4f,
                                                      const std::string& mode = "noise");
    // A 128 x 128 grey texture near 0.84 that modulates vertex colours. freq does not enter it.
    // Shared like the normal maps.
    static std::shared_ptr<Texture> create_albedo_noise(uint32_t seed_val, float freq = 0.06f, float contrast = 0.1f);

    // The first request for a key decides its look for the whole run; later arguments are ignored.
    static MaterialPtr get_pbr_material(const std::string& key, glm::vec4 albedo, float roughness, float metallic,
                                        const std::string& normal_mode, float uv_scale = 3.0f);
    // Same cache, same first-request rule: wind-swayed leaves and plain (optionally glowing) surfaces.
    static MaterialPtr get_foliage_material(const std::string& key, glm::vec4 leaf_color, float wind_strength);
    static MaterialPtr get_plain_material(const std::string& key, glm::vec4 albedo, float roughness,
                                          glm::vec4 emission = glm::vec4(0.0f), float emission_energy = 0.0f);

    static MeshPtr get_sculpted_boulder_mesh();
    static MeshPtr get_sculpted_trunk_mesh();
    static MeshPtr get_palm_frond_mesh();  // one drooping leaf blade along +X, 2.7 m long

    // The two stages of create_normal_map, open so that tests can check the wrap-around.
    static std::vector<float> normal_map_heights(uint32_t seed_val, float freq, const std::string& mode);
    static std::shared_ptr<Texture> normal_map_from_heights(const std::vector<float>& heights, float strength);

    // FNV-1a: the same key gives the same normal map in every run.
    static uint32_t key_hash(const std::string& key);
    static size_t material_cache_size();
};
