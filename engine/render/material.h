// Materials: the standard lit surface, and the game's custom looks (sea, foliage, ripple, stream).
#pragma once
#include "engine/render/texture.h"
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>

struct Material {
    // Stream: running water over the ground, the material's colour as the water's body.
    enum class Shader { Standard, Sea, Foliage, Ripple, Stream };
    Shader shader = Shader::Standard;

    glm::vec4 albedo{1.0f};  // rgb and alpha
    std::shared_ptr<Texture> albedo_texture;
    bool vertex_color_albedo = false;  // multiply albedo by the mesh's vertex colours
    float roughness = 1.0f;
    float metallic = 0.0f;
    glm::vec3 emission{0.0f};
    float emission_energy = 0.0f;  // emission contributes emission * emission_energy
    std::shared_ptr<Texture> normal_texture;
    float normal_scale = 1.0f;
    glm::vec2 uv_scale{1.0f};
    bool transparent = false;  // alpha blended, drawn after opaque, no shadow
    bool unshaded = false;
    bool double_sided = false;
    bool cast_shadow = true;
    bool fades_in_the_way = true;  // dithers out between the camera and what it follows (not the ground)

    // Named parameters of the custom shaders, as vec4 (a float is .x, a colour rgba):
    //   Sea: "sky_tint", "sun_tint", "sun_dir" (xyz); Foliage: "leaf_color", "wind_strength";
    //   Ripple: "color", "speed".
    std::map<std::string, glm::vec4> params;
    void set_param(const std::string& k, glm::vec4 v) { params[k] = v; }
    void set_param(const std::string& k, float v) { params[k] = glm::vec4(v, 0, 0, 0); }
    glm::vec4 param(const std::string& k, glm::vec4 fallback = glm::vec4(0)) const {
        auto it = params.find(k);
        return it == params.end() ? fallback : it->second;
    }
};
using MaterialPtr = std::shared_ptr<Material>;
