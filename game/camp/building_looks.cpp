// The looks of the camp buildings: each type's parts, their sizes and keyed materials, and collision.
#include "engine/physics/physics.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/world/mesh_factory.h"
#include "game/world/mloader.h"
#include <cmath>

namespace {

// A keyed surface: the first request of a key fixes its look for the whole run.
struct Pbr {
    const char* key;
    const char* albedo;
    float roughness, metallic;
    const char* normal_mode;
    float uv_scale;
};

MaterialPtr pbr(const Pbr& p) {
    return MeshFactory3D::get_pbr_material(p.key, color_hex(p.albedo), p.roughness, p.metallic, p.normal_mode,
                                           p.uv_scale);
}

MaterialPtr plain(const char* key, const char* albedo, float roughness, const char* emission = nullptr,
                  float energy = 0.0f) {
    return MeshFactory3D::get_plain_material(key, color_hex(albedo), roughness,
                                             emission ? color_hex(emission) : glm::vec4(0.0f), energy);
}

MeshInstance3D* add_mesh(Node3D* parent, const char* name, MeshPtr mesh, MaterialPtr mat, Vector3 pos,
                         Vector3 rot = Vector3(0.0f)) {
    MeshInstance3D* m = parent->make_child<MeshInstance3D>(name);
    m->mesh = std::move(mesh);
    m->material = std::move(mat);
    m->position = pos;
    m->rotation = rot;
    return m;
}

void add_box_collision(Node3D* body, Vector3 size, float centre_y) {
    CollisionShape3D* c = body->make_child<CollisionShape3D>("Collision", CollisionShape3D::Shape::Box);
    c->box_size = size;
    c->position = Vector3(0.0f, centre_y, 0.0f);
}

float turn(int k, int n) { return float(2.0 * M_PI * k / n); }

// The fire parts campfires and signal fires share: stone ring, logs, flame, sparks and light.
struct FireSpec {
    int stones;
    float stone_radius, ring_radius, stone_y;
    Pbr stone_mat;
    int logs;
    float log_top, log_bottom, log_height, log_tilt, log_y;
    Pbr log_mat;
    const char* flame_key;
    float flame_radius, flame_y, flame_energy;
    int sparks;
    float spark_life, spark_box, spark_spread, spark_speed_min, spark_speed_max, spark_radius, fx_y;
    float light_y, light_range;
};

const FireSpec CAMPFIRE = {
    8, 0.16f, 0.62f, 0.1f, {"fire_stone", "#475569", 0.9f, 0.05f, "noise", 2.0f},
    3, 0.09f, 0.11f, 0.95f, float(0.42 * M_PI), 0.16f, {"fire_log", "#78350f", 0.85f, 0.0f, "bark", 2.0f},
    "campfire_flame", 0.35f, 0.45f, 4.0f,
    36, 0.75f, 0.25f, 18.0f, 1.4f, 2.6f, 0.14f, 0.25f,
    1.5f, 18.0f,
};

const FireSpec SIGNAL_FIRE = {
    10, 0.22f, 1.0f, 0.12f, {"signal_stone", "#475569", 0.9f, 0.05f, "noise", 2.0f},
    5, 0.1f, 0.12f, 1.4f, float(0.38 * M_PI), 0.3f, {"signal_log", "#78350f", 0.85f, 0.0f, "bark", 2.0f},
    "signal_flame", 0.55f, 0.8f, 5.0f,
    48, 0.8f, 0.4f, 15.0f, 2.0f, 3.5f, 0.16f, 0.5f,
    2.0f, 24.0f,
};

void build_fire(Node3D* body, const FireSpec& s) {
    const MaterialPtr stone = pbr(s.stone_mat);
    const MeshPtr stone_mesh = mesh_sphere(s.stone_radius, s.stone_radius * 2.0f);
    for (int k = 0; k < s.stones; k++) {
        const float a = turn(k, s.stones);
        add_mesh(body, "Stone", stone_mesh, stone,
                 Vector3(std::cos(a) * s.ring_radius, s.stone_y, std::sin(a) * s.ring_radius));
    }
    const MaterialPtr log_mat = pbr(s.log_mat);
    const MeshPtr log_mesh = mesh_cylinder(s.log_top, s.log_bottom, s.log_height);
    for (int k = 0; k < s.logs; k++)
        add_mesh(body, "Log", log_mesh, log_mat, Vector3(0.0f, s.log_y, 0.0f), Vector3(0.0f, turn(k, s.logs), s.log_tilt));

    MeshInstance3D* flame = add_mesh(body, "FlameMesh", mesh_sphere(s.flame_radius, s.flame_radius * 2.0f),
                                     plain(s.flame_key, "#fb923c", 1.0f, "#f97316", s.flame_energy),
                                     Vector3(0.0f, s.flame_y, 0.0f));
    flame->cast_shadow = false;
    flame->visible = false;

    Particles3D* fx = body->make_child<Particles3D>("FireFX");
    fx->position = Vector3(0.0f, s.fx_y, 0.0f);
    fx->amount = s.sparks;
    fx->lifetime = s.spark_life;
    fx->emission_box = glm::vec3(s.spark_box);
    fx->direction = glm::vec3(0.0f, 1.0f, 0.0f);
    fx->spread_deg = s.spark_spread;
    fx->initial_velocity_min = s.spark_speed_min;
    fx->initial_velocity_max = s.spark_speed_max;
    fx->gravity = glm::vec3(0.0f, 0.8f, 0.0f);
    fx->size = s.spark_radius * 2.0f;
    fx->size_end = s.spark_radius;
    fx->additive = true;
    const Color ember = color_hex("#fb923c"), glow = color_hex("#f97316");
    fx->color_ramp = {ember, glow, glm::vec4(glm::vec3(glow), 0.0f)};
    fx->emitting = false;

    Light3D* light = body->make_child<Light3D>("FireLight", Light3D::Kind::Omni);
    light->position = Vector3(0.0f, s.light_y, 0.0f);
    light->color = glm::vec3(color_hex("#fb923c"));
    light->range = s.light_range;
    light->energy = 0.0f;
}

void build_signal_beam(Node3D* body) {
    MaterialPtr beam = plain("signal_beam", "#ffe680", 1.0f, "#facc15", 1.8f);
    beam->albedo = glm::vec4(1.0f, 0.9f, 0.5f, 0.35f);
    beam->transparent = true;
    beam->cast_shadow = false;
    MeshInstance3D* m = add_mesh(body, "SignalBeam", mesh_cylinder(0.5f, 0.9f, 14.0f), beam, Vector3(0.0f, 7.5f, 0.0f));
    m->cast_shadow = false;
    m->visible = false;
}

void build_chest(Node3D* body) {
    add_mesh(body, "Chest", mesh_box({1.3f, 0.85f, 0.85f}), pbr({"chest_wood", "#b45309", 0.65f, 0.2f, "planks", 2.0f}),
             Vector3(0.0f, 0.42f, 0.0f));
    add_box_collision(body, {1.3f, 0.85f, 0.85f}, 0.42f);
}

void build_farm_plot(Node3D* body) {
    add_mesh(body, "Soil", mesh_box({2.2f, 0.18f, 2.2f}), pbr({"farm_soil", "#451a03", 0.95f, 0.0f, "noise", 2.0f}),
             Vector3(0.0f, 0.09f, 0.0f));
    Node3D* crops = body->make_child<Node3D>("CropVisual");
    crops->visible = false;
    const MaterialPtr sprout = plain("farm_sprout", "#22c55e", 0.8f);
    const MeshPtr sprout_mesh = mesh_sphere(0.28f, 0.56f);
    for (float x : {-0.55f, 0.55f})
        for (float z : {-0.55f, 0.55f}) add_mesh(crops, "Sprout", sprout_mesh, sprout, Vector3(x, 0.25f, z));
}

void build_chicken_coop(Node3D* body) {
    const MaterialPtr wood = pbr({"coop_wood", "#92400e", 0.85f, 0.0f, "planks", 2.0f});
    const MeshPtr post = mesh_cylinder(0.08f, 0.09f, 1.1f);
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) add_mesh(body, "Post", post, wood, Vector3(x, 0.55f, z));
    for (float z : {-1.0f, 1.0f}) add_mesh(body, "Rail", mesh_box({2.1f, 0.12f, 0.08f}), wood, Vector3(0.0f, 0.85f, z));
    for (float x : {-1.0f, 1.0f}) add_mesh(body, "Rail", mesh_box({0.08f, 0.12f, 2.1f}), wood, Vector3(x, 0.85f, 0.0f));
    add_mesh(body, "Roof", mesh_box({2.5f, 0.1f, 2.5f}), wood, Vector3(0.0f, 1.35f, 0.0f), Vector3(0.0f, 0.0f, 0.12f));
}

void build_chicken_trap(Node3D* body) {
    const MaterialPtr wood = pbr({"chicken_trap_wood", "#92400e", 0.85f, 0.0f, "bark", 2.0f});
    add_mesh(body, "Cage", mesh_box({0.9f, 0.5f, 0.9f}), wood, Vector3(0.0f, 0.25f, 0.0f));
    add_mesh(body, "Ring", mesh_torus(0.4f, 0.48f), wood, Vector3(0.0f, 0.06f, 0.0f));
}

void build_compost_bin(Node3D* body) {
    const MaterialPtr wood = pbr({"compost_wood", "#57534e", 0.85f, 0.0f, "planks", 2.0f});
    add_mesh(body, "Barrel", mesh_cylinder(0.55f, 0.6f, 1.0f), wood, Vector3(0.0f, 0.5f, 0.0f));
    add_mesh(body, "Lid", mesh_cylinder(0.58f, 0.58f, 0.08f), wood, Vector3(0.0f, 1.02f, 0.0f));
}

void build_toilet(Node3D* body) {
    const MaterialPtr wood = pbr({"toilet_wood", "#78350f", 0.85f, 0.0f, "planks", 2.0f});
    add_mesh(body, "BackWall", mesh_box({1.3f, 1.9f, 0.12f}), wood, Vector3(0.0f, 0.95f, 0.6f));
    for (float x : {-0.6f, 0.6f}) add_mesh(body, "SideWall", mesh_box({0.12f, 1.9f, 1.2f}), wood, Vector3(x, 0.95f, 0.0f));
    add_mesh(body, "Roof", mesh_box({1.5f, 0.1f, 1.5f}), wood, Vector3(0.0f, 1.95f, 0.0f), Vector3(0.0f, 0.0f, 0.1f));
    add_mesh(body, "Seat", mesh_box({0.7f, 0.45f, 0.7f}), wood, Vector3(0.0f, 0.22f, 0.15f));
}

void build_salt_curing(Node3D* body) {
    add_mesh(body, "Barrel", mesh_cylinder(0.55f, 0.6f, 1.0f), pbr({"salt_barrel", "#78716c", 0.85f, 0.0f, "planks", 2.0f}),
             Vector3(0.0f, 0.5f, 0.0f));
    add_mesh(body, "Salt", mesh_cylinder(0.5f, 0.5f, 0.1f), plain("salt_top", "#fafaf9", 0.9f), Vector3(0.0f, 1.0f, 0.0f));
}

void build_smokehouse(Node3D* body) {
    const MaterialPtr wood = pbr({"smokehouse_wood", "#44403c", 0.9f, 0.0f, "planks", 2.0f});
    add_mesh(body, "Hut", mesh_box({1.6f, 1.7f, 1.6f}), wood, Vector3(0.0f, 0.85f, 0.0f));
    add_mesh(body, "Roof", mesh_box({1.9f, 0.12f, 1.9f}), wood, Vector3(0.0f, 1.75f, 0.0f), Vector3(0.0f, 0.0f, 0.1f));
    add_mesh(body, "Chimney", mesh_cylinder(0.14f, 0.16f, 0.7f), plain("smokehouse_chimney", "#1c1917", 0.95f),
             Vector3(0.5f, 2.0f, 0.3f));
}

void build_snare_trap(Node3D* body) {
    add_mesh(body, "Snare", mesh_torus(0.65f, 0.78f), pbr({"snare_rope", "#eab308", 0.85f, 0.0f, "bark", 2.0f}),
             Vector3(0.0f, 0.08f, 0.0f));
}

void build_bear_trap(Node3D* body) {
    const MaterialPtr iron = pbr({"bear_trap_iron", "#334155", 0.5f, 0.6f, "noise", 2.0f});
    add_mesh(body, "Plate", mesh_box({1.1f, 0.12f, 1.1f}), iron, Vector3(0.0f, 0.06f, 0.0f));
    const MeshPtr jaw = mesh_box({0.1f, 0.5f, 0.9f});
    add_mesh(body, "Jaw", jaw, iron, Vector3(-0.35f, 0.3f, 0.0f), Vector3(0.0f, 0.0f, -0.5f));
    add_mesh(body, "Jaw", jaw, iron, Vector3(0.35f, 0.3f, 0.0f), Vector3(0.0f, 0.0f, 0.5f));
}

void build_spike_trap(Node3D* body) {
    const MaterialPtr wood = pbr({"spike_wood", "#b45309", 0.8f, 0.0f, "bark", 2.0f});
    const MeshPtr spike = mesh_prism({0.24f, 0.85f, 0.24f});
    for (float x : {-0.45f, 0.0f, 0.45f})
        for (float z : {-0.45f, 0.45f}) add_mesh(body, "Spike", spike, wood, Vector3(x, 0.42f, z));
}

void build_wood_wall(Node3D* body) {
    const MaterialPtr wood = pbr({"plank_wall", "#92400e", 0.82f, 0.0f, "planks", 2.5f});
    add_mesh(body, "Wall", mesh_box({2.6f, 2.2f, 0.35f}), wood, Vector3(0.0f, 1.1f, 0.0f));
    for (float x : {-1.22f, 1.22f}) add_mesh(body, "Post", mesh_cylinder(0.14f, 0.16f, 2.45f), wood, Vector3(x, 1.22f, 0.0f));
    add_box_collision(body, {2.6f, 2.2f, 0.35f}, 1.1f);
}

// Five bamboo poles lying along the vessel's length (its z axis).
void build_poles(Node3D* body, const MaterialPtr& mat) {
    const MeshPtr pole = mesh_cylinder(0.14f, 0.14f, 2.8f);
    for (float x : {-0.7f, -0.35f, 0.0f, 0.35f, 0.7f})
        add_mesh(body, "Pole", pole, mat, Vector3(x, 0.08f, 0.0f), Vector3(float(M_PI / 2.0), 0.0f, 0.0f));
}

void build_raft(Node3D* body) {
    build_poles(body, pbr({"bamboo_raft", "#eab308", 0.72f, 0.0f, "bark", 2.0f}));
    if (std::unique_ptr<Node3D> model = MLoader::load_glb("survival/Raft.glb")) {
        model->position = Vector3(0.0f, 0.1f, 0.0f);
        body->add_child(std::move(model));
    }
}

void build_sailboat(Node3D* body) {
    const MaterialPtr wood = pbr({"sailboat_wood", "#b45309", 0.72f, 0.0f, "bark", 2.0f});
    build_poles(body, wood);
    add_mesh(body, "Mast", mesh_cylinder(0.07f, 0.09f, 3.2f), wood, Vector3(0.0f, 1.6f, 0.0f));
    add_mesh(body, "Sail", mesh_box({1.9f, 1.9f, 0.07f}), plain("sailboat_sail", "#fffbeb", 0.8f, "#fef3c7", 0.5f),
             Vector3(0.0f, 1.9f, 0.1f));
}

}  // namespace

void MainSurvival::_build_building_look(Node3D* body, const std::string& build_type) {
    const std::string& t = build_type;
    if (t == "campfire") build_fire(body, CAMPFIRE);
    else if (t == "signal_fire") {
        build_fire(body, SIGNAL_FIRE);
        build_signal_beam(body);
    } else if (t == "shelter") _build_shelter_visual(body);
    else if (t == "storage_chest") build_chest(body);
    else if (t == "farm_plot") build_farm_plot(body);
    else if (t == "chicken_coop") build_chicken_coop(body);
    else if (t == "chicken_trap") build_chicken_trap(body);
    else if (t == "compost_bin") build_compost_bin(body);
    else if (t == "toilet") build_toilet(body);
    else if (t == "salt_curing") build_salt_curing(body);
    else if (t == "smokehouse") build_smokehouse(body);
    else if (t == "snare_trap") build_snare_trap(body);
    else if (t == "bear_trap") build_bear_trap(body);
    else if (t == "spike_trap") build_spike_trap(body);
    else if (t == "wood_wall") build_wood_wall(body);
    else if (t == "raft") build_raft(body);
    else if (t == "sailboat") build_sailboat(body);
}
