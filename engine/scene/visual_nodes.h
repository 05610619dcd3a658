// The drawable 3D nodes: meshes, instanced meshes, lights, particles, world labels, environment.
#pragma once
#include "engine/mesh/mesh.h"
#include "engine/render/material.h"
#include "engine/scene/node3d.h"
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

class MeshInstance3D : public Node3D {
public:
    using Node3D::Node3D;
    const char* type_name() const override { return "MeshInstance3D"; }
    DrawKind draw_kind() const override { return DrawKind::Mesh; }
    MeshPtr mesh;
    MaterialPtr material;  // null draws a plain white standard material
    bool cast_shadow = true;
};

// Many copies of one mesh in one draw call (grass, flowers).
class MultiMeshInstance3D : public Node3D {
public:
    using Node3D::Node3D;
    const char* type_name() const override { return "MultiMeshInstance3D"; }
    DrawKind draw_kind() const override { return DrawKind::MultiMesh; }
    MeshPtr mesh;
    MaterialPtr material;
    std::vector<glm::mat4> transforms;  // relative to this node
    std::vector<glm::vec4> colors;  // optional per instance, multiplies albedo
    uint32_t revision = 0;  // bump after editing transforms or colors
    bool cast_shadow = false;
    bool thin_far = false;  // far off, a stable share of the copies shrinks away (grass, flowers)
    mutable std::shared_ptr<void> render_data;
};

class Light3D : public Node3D {
public:
    enum class Kind { Directional, Omni, Spot };
    explicit Light3D(std::string name = "", Kind k = Kind::Omni) : Node3D(std::move(name)), kind(k) {}
    const char* type_name() const override { return "Light3D"; }
    DrawKind draw_kind() const override { return DrawKind::Light; }
    Kind kind;
    glm::vec3 color{1.0f};
    float energy = 1.0f;
    float range = 8.0f;  // omni and spot
    float attenuation = 1.0f;  // falloff exponent
    float spot_angle_deg = 40.0f;
    bool shadow_enabled = false;  // directional only
    float shadow_blur = 1.0f;  // softness of the shadow's edge; 1 is the renderer's own
    // A directional light shines along its -Z axis (rotate it with rotation / look_at).
};

// CPU particles: points spawned in a box, moving with velocity and gravity, drawn as soft quads.
class Particles3D : public Node3D {
public:
    using Node3D::Node3D;
    const char* type_name() const override { return "Particles3D"; }
    DrawKind draw_kind() const override { return DrawKind::Particles; }
    int amount = 32;
    float lifetime = 1.0f;
    bool emitting = true;
    bool one_shot = false;
    glm::vec3 emission_box{0.1f};  // half extents of the spawn box
    glm::vec3 direction{0, 1, 0};
    float spread_deg = 25.0f;
    float initial_velocity_min = 1.0f;
    float initial_velocity_max = 2.0f;
    glm::vec3 gravity{0, -9.8f, 0};
    float size = 0.12f;
    float size_end = -1.0f;  // < 0: same as size
    bool stretch = false;  // streaks along the velocity (rain)
    bool additive = false;  // glowing sparks and fireflies
    std::vector<glm::vec4> color_ramp{glm::vec4(1.0f)};  // over the lifetime
    bool local_coords = false;

    struct Particle {
        glm::vec3 pos, vel;
        float age = 0, life = 0;
        bool alive = false;
    };
    std::vector<Particle> particles;
    // Advances the simulation (the renderer calls it each frame; tests may call it directly).
    void simulate(float delta);
    int alive_count() const;
    void restart();

private:
    float spawn_accum_ = 0.0f;
    size_t next_ = 0;
    uint32_t rng_state_ = 0x9e3779b9u;  // each emitter its own stream, so runs repeat
};

// A text drawn at a world point above the scene (always faces the camera).
class Label3D : public Node3D {
public:
    explicit Label3D(std::string name = "") : Node3D(std::move(name)) { ui_below_ = 1; }
    const char* type_name() const override { return "Label3D"; }
    DrawKind draw_kind() const override { return DrawKind::Label3D; }
    std::string text;
    glm::vec4 color{1.0f};
    glm::vec4 outline_color{0, 0, 0, 1};
    int font_size = 24;
    float pixel_size = 0.01f;  // world metres per font pixel at distance 1 (scales with distance)
    bool no_depth_test = true;
};

// The scene's environment: sky colours, fog, ambient light, glow, shadows. One in the tree.
class WorldEnvironment : public Node {
public:
    using Node::Node;
    const char* type_name() const override { return "WorldEnvironment"; }
    DrawKind draw_kind() const override { return DrawKind::Environment; }
    glm::vec3 sky_top{0.25f, 0.5f, 0.9f};
    glm::vec3 sky_horizon{0.7f, 0.85f, 0.95f};
    glm::vec3 ground_bottom{0.3f, 0.35f, 0.3f};
    glm::vec3 ambient_color{0.6f, 0.65f, 0.7f};
    float ambient_energy = 0.5f;
    bool fog_enabled = true;
    glm::vec3 fog_color{0.7f, 0.8f, 0.9f};
    float fog_density = 0.004f;
    bool glow_enabled = true;
    float glow_intensity = 0.6f;
    float glow_threshold = 0.9f;
    bool shadows_enabled = true;
    int msaa_samples = 0;  // samples a pixel for smooth edges; 0 or 1 draws without
    // The 3D scene is drawn at this fraction of the window's width and height and scaled up to it
    // (the interface stays sharp): fewer pixels to shade where the battery matters more than detail.
    float render_scale = 1.0f;
    float wetness = 0.0f;  // 0 dry to 1 soaked: open ground facing the sky darkens and shines

    float exposure = 1.0f;
};
