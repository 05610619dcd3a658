// The looks of the camp buildings: each type's parts, their sizes and keyed materials, and collision.
#include "engine/physics/physics.h"
#include "game/world/look_parts.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/camp/building_looks.h"
#include "game/camp/building_types.h"
#include "game/core/main_survival.h"
#include "game/world/mesh_factory.h"
#include "game/world/mloader.h"
#include <cmath>

namespace {

// A keyed surface: the first request of a key fixes its look for the whole run.
struct Pbr {
    // Keys are shared across all builders, so two looks that differ in any value need two keys.
    // The coop and the chicken trap use the same brown and roughness, but one wants planks and the
    // other bark, hence coop_wood and chicken_trap_wood.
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

// Without an emission colour the surface gets a zero vector and zero energy, so it doesn't glow;
// the test also keeps a null pointer away from color_hex.
MaterialPtr plain(const char* key, const char* albedo, float roughness, const char* emission = nullptr,
                  float energy = 0.0f) {
    return MeshFactory3D::get_plain_material(key, color_hex(albedo), roughness,
                                             emission ? color_hex(emission) : glm::vec4(0.0f), energy);
}

// Callers pass the size and centre height of the mesh they have just added, so the collider and
// the visible box coincide. Of the builders here only the chest and the wood wall call it. The
// shape is made while the body is still outside the scene tree, which is why _spawn_building_node
// marks it dirty after adding the body.
void add_box_collision(Node3D* body, Vector3 size, float centre_y) {
    CollisionShape3D* c = body->make_child<CollisionShape3D>("Collision", CollisionShape3D::Shape::Box);
    c->box_size = size;
    c->position = Vector3(0.0f, centre_y, 0.0f);
}

// Angle in radians of step k when a full circle is cut into n equal steps: turn(1, 4) is a quarter
// turn, about 1.571. The product is a double before the division, so k / n is never cut to a whole
// number. Callers loop k below n, so n is at least 1 here.
float turn(int k, int n) { return float(2.0 * M_PI * k / n); }

// The fire parts campfires and signal fires share: stone ring, logs, flame, sparks and light.
struct FireSpec {
    // The two specs below are filled by position, so a field added or moved here must be added or
    // moved in both. Two neighbouring floats that swap places still compile.
    int stones;
    float stone_radius, ring_radius, stone_y;
    Pbr stone_mat;
    int logs;
    // The cylinder stands upright until turned, so log_tilt is measured from the vertical: 0.42 pi
    // is about 76 degrees, nearly lying down, and the 0.38 pi of the signal fire is about 68
    // degrees, a steeper pile.
    float log_top, log_bottom, log_height, log_tilt, log_y;
    Pbr log_mat;
    const char* flame_key;
    float flame_radius, flame_y, flame_energy;
    int sparks;
    // spark_box serves for all three axes of the emission box. spark_radius is the size a spark
    // ends with; it starts at twice that, so a campfire spark shrinks from 0.28 to 0.14.
    float spark_life, spark_box, spark_spread, spark_speed_min, spark_speed_max, spark_radius, fx_y;
    float light_y, light_range;
};

// clang-format off
const FireSpec CAMPFIRE = {
    8, 0.16f, 0.62f, 0.1f, {"fire_stone", "#475569", 0.9f, 0.05f, "noise", 2.0f},
    3, 0.09f, 0.11f, 0.95f, float(0.42 * M_PI), 0.16f, {"fire_log", "#78350f", 0.85f, 0.0f, "bark", 2.0f},
    "campfire_flame", 0.35f, 0.45f, 4.0f,
    36, 0.75f, 0.25f, 18.0f, 1.4f, 2.6f, 0.14f, 0.25f,
    1.5f, 18.0f,
};

// Larger than the campfire in every part, and with its own material and flame keys, because a
// shared flame key would give both fires the energy of whichever was built first.
const FireSpec SIGNAL_FIRE = {
    10, 0.22f, 1.0f, 0.12f, {"signal_stone", "#475569", 0.9f, 0.05f, "noise", 2.0f},
    5, 0.1f, 0.12f, 1.4f, float(0.38 * M_PI), 0.3f, {"signal_log", "#78350f", 0.85f, 0.0f, "bark", 2.0f},
    "signal_flame", 0.55f, 0.8f, 5.0f,
    48, 0.8f, 0.4f, 15.0f, 2.0f, 3.5f, 0.16f, 0.5f,
    2.0f, 24.0f,
};
// clang-format on

void build_fire(Node3D* body, const FireSpec& s) {
    const MaterialPtr stone = pbr(s.stone_mat);
    // One mesh serves every stone, and only the position differs. The height is twice the radius,
    // which keeps the sphere round.
    const MeshPtr stone_mesh = mesh_sphere(s.stone_radius, s.stone_radius * 2.0f);
    for (int k = 0; k < s.stones; k++) {
        // Places the stones evenly on a circle in the ground plane. For the campfire, k = 2 of 8
        // gives a quarter turn, so that stone sits at x 0, z 0.62.
        const float a = turn(k, s.stones);
        add_mesh_part(body, "Stone", stone_mesh, stone,
                      Vector3(std::cos(a) * s.ring_radius, s.stone_y, std::sin(a) * s.ring_radius));
    }
    const MaterialPtr log_mat = pbr(s.log_mat);
    // All logs share one centre and differ only in their turn about the vertical: three campfire
    // logs point 0, 120 and 240 degrees round and cross in the middle.
    const MeshPtr log_mesh = mesh_cylinder(s.log_top, s.log_bottom, s.log_height);
    for (int k = 0; k < s.logs; k++)
        add_mesh_part(body, "Log", log_mesh, log_mat, Vector3(0.0f, s.log_y, 0.0f),
                      Vector3(0.0f, turn(k, s.logs), s.log_tilt));

    // The fire is built in its unlit state: this mesh is hidden, the emitter below is off and the
    // light has zero energy. _spawn_building_node lights it afterwards when the record says so, so
    // a default changed here would show on unlit fires.
    MeshInstance3D* flame =
        add_mesh_part(body, "FlameMesh", mesh_sphere(s.flame_radius, s.flame_radius * 2.0f),
                      plain(s.flame_key, "#fb923c", 1.0f, "#f97316", s.flame_energy), Vector3(0.0f, s.flame_y, 0.0f));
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
    // The pull is upward, so sparks speed up as they rise instead of falling back.
    fx->gravity = glm::vec3(0.0f, 0.8f, 0.0f);
    fx->size = s.spark_radius * 2.0f;
    fx->size_end = s.spark_radius;
    fx->additive = true;
    const Color ember = color_hex("#fb923c"), glow = color_hex("#f97316");
    // The last colour repeats the glow with zero alpha, so a spark fades out over its life instead
    // of vanishing at full brightness.
    fx->color_ramp = {ember, glow, glm::vec4(glm::vec3(glow), 0.0f)};
    fx->emitting = false;

    Light3D* light = body->make_child<Light3D>("FireLight", Light3D::Kind::Omni);
    light->position = Vector3(0.0f, s.light_y, 0.0f);
    light->color = glm::vec3(color_hex("#fb923c"));
    light->range = s.light_range;
    // The range is set already, but with no energy the light adds nothing to the scene until the
    // fire is lit.
    light->energy = 0.0f;
}

void build_signal_beam(Node3D* body) {
    MaterialPtr beam = plain("signal_beam", "#ffe680", 1.0f, "#facc15", 1.8f);
    // plain() takes no alpha, so the see-through colour is written over the hex one afterwards.
    // The material belongs to its key, so these writes reach every beam that uses signal_beam;
    // each build writes the same values again.
    beam->albedo = glm::vec4(1.0f, 0.9f, 0.5f, 0.35f);
    beam->transparent = true;
    beam->cast_shadow = false;
    // A column 14 high centred at 7.5 runs from 0.5 to 14.5 above the body's origin and narrows
    // from radius 0.9 at the foot to 0.5 at the top.
    MeshInstance3D* m =
        add_mesh_part(body, "SignalBeam", mesh_cylinder(0.5f, 0.9f, 14.0f), beam, Vector3(0.0f, 7.5f, 0.0f));
    m->cast_shadow = false;
    m->visible = false;
}

void build_chest(Node3D* body) {
    // Half of the 0.85 height is 0.425, so with its centre at 0.42 the chest sinks 0.005 below the
    // body's origin and shows no gap underneath. The collision box repeats these numbers; change
    // both together.
    add_mesh_part(body, "Chest", mesh_box({1.3f, 0.85f, 0.85f}),
                  pbr({"chest_wood", "#b45309", 0.65f, 0.2f, "planks", 2.0f}), Vector3(0.0f, 0.42f, 0.0f));
    add_box_collision(body, {1.3f, 0.85f, 0.85f}, 0.42f);
}

void build_farm_plot(Node3D* body) {
    // The soil is 0.18 high with its centre at 0.09, so it rests on the ground. The boards rise to
    // 0.26 and stand 0.08 proud of it.
    add_mesh_part(body, "Soil", mesh_box({2.2f, 0.18f, 2.2f}),
                  pbr({"farm_soil", "#451a03", 0.95f, 0.0f, "noise", 2.0f}), Vector3(0.0f, 0.09f, 0.0f));
    // Boards round the bed: the soil is so dark that under the blue night light it alone reads as a hole;
    // the lighter frame keeps the bed's shape at night.
    const MaterialPtr edge = pbr({"farm_edge", "#a16207", 0.85f, 0.0f, "planks", 2.0f});
    // Each pass adds one board across and one along. A board centred at 1.15 and 0.1 thick covers
    // 1.10 to 1.20, starting where the 2.2 wide soil ends. The boards across are 2.4 long to close
    // the corners, and the others are 2.2 to fit between them.
    for (float side : {-1.0f, 1.0f}) {
        add_mesh_part(body, "Edge", mesh_box({2.4f, 0.26f, 0.1f}), edge, Vector3(0.0f, 0.13f, side * 1.15f));
        add_mesh_part(body, "Edge", mesh_box({0.1f, 0.26f, 2.2f}), edge, Vector3(side * 1.15f, 0.13f, 0.0f));
    }
    // The four sprouts hang under this one node, so a single visible flag hides or shows the whole
    // crop. It starts hidden; _spawn_building_node calls _apply_crop_visual when the plot is
    // already planted.
    Node3D* crops = body->make_child<Node3D>("CropVisual");
    crops->visible = false;
    const MaterialPtr sprout = plain("farm_sprout", "#22c55e", 0.8f);
    const MeshPtr sprout_mesh = mesh_sphere(0.28f, 0.56f);
    for (float x : {-0.55f, 0.55f})
        for (float z : {-0.55f, 0.55f}) add_mesh_part(crops, "Sprout", sprout_mesh, sprout, Vector3(x, 0.25f, z));
}

// A fenced run with a raised hen house, a ramp and straw on the ground.
void build_chicken_coop(Node3D* body) {
    const MaterialPtr wood = pbr({"coop_wood", "#92400e", 0.85f, 0.0f, "planks", 2.0f});
    const MaterialPtr roof = pbr({"coop_roof", "#7f1d1d", 0.8f, 0.0f, "planks", 3.0f});
    const MaterialPtr straw = plain("coop_straw", "#facc15", 0.95f);
    const MeshPtr post = mesh_cylinder(0.07f, 0.08f, 0.9f);
    // Six posts: three along each of the two long fences, at z -1.05 and 1.05.
    for (float x : {-1.05f, 0.0f, 1.05f})
        for (float z : {-1.05f, 1.05f}) add_mesh_part(body, "Post", post, wood, Vector3(x, 0.45f, z));
    for (float z : {-1.05f, 1.05f})
        for (float y : {0.3f, 0.75f})
            add_mesh_part(body, "Rail", mesh_box({2.2f, 0.07f, 0.05f}), wood, Vector3(0.0f, y, z));
    // Only the side at x -1.05 gets cross rails. The opposite side is closed by the hen house,
    // which covers x 0.375 to 1.125 and nearly the full depth.
    for (float y : {0.3f, 0.75f})
        add_mesh_part(body, "Rail", mesh_box({0.05f, 0.07f, 2.2f}), wood, Vector3(-1.05f, y, 0.0f));
    add_mesh_part(body, "Straw", mesh_cylinder(0.8f, 0.85f, 0.04f), straw, Vector3(-0.3f, 0.02f, 0.1f));
    // the hen house on stilts in the back half
    for (float x : {0.45f, 1.05f})
        for (float z : {-0.95f, 0.95f})
            add_mesh_part(body, "Stilt", mesh_cylinder(0.05f, 0.05f, 0.5f), wood, Vector3(x, 0.25f, z));
    // The house spans 0.5 to 1.2 in height: its floor meets the tops of the 0.5 high stilts, and
    // the roof prism, whose base is at 1.195, sits on it. Moving the house means moving stilts,
    // door, ramp and roof as well.
    add_mesh_part(body, "House", mesh_box({0.75f, 0.7f, 2.0f}), wood, Vector3(0.75f, 0.85f, 0.0f));
    // The door's centre lies just outside the wall face at x 0.375, so its front stands 0.035
    // clear of the wall and the two surfaces don't flicker through each other.
    add_mesh_part(body, "Door", mesh_box({0.04f, 0.34f, 0.3f}), plain("coop_door", "#1c1917", 0.9f),
                  Vector3(0.36f, 0.72f, 0.0f));
    // Tilted 0.62 radians, the 0.7 long board climbs toward the house: its upper end comes to
    // about x 0.33, y 0.50, level with the house floor.
    add_mesh_part(body, "Ramp", mesh_box({0.7f, 0.04f, 0.28f}), wood, Vector3(0.05f, 0.3f, 0.0f),
                  Vector3(0.0f, 0.0f, 0.62f));
    add_mesh_part(body, "Roof", mesh_prism({1.05f, 0.45f, 2.25f}), roof, Vector3(0.75f, 1.42f, 0.0f));
}

// A stick cage propped up on one side, with grain under it.
void build_chicken_trap(Node3D* body) {
    const MaterialPtr wood = pbr({"chicken_trap_wood", "#92400e", 0.85f, 0.0f, "bark", 2.0f});
    // Bars and top slats are children of this node, so its one rotation tips them together. The
    // grain is added to the body instead and stays level.
    Node3D* cage = body->make_child<Node3D>("Cage");
    cage->position = Vector3(0.0f, 0.05f, 0.0f);
    cage->rotation = Vector3(0.0f, 0.0f, 0.22f);  // tipped up on its prop
    const MeshPtr bar = mesh_cylinder(0.025f, 0.025f, 0.5f, 6);
    for (int k = 0; k < 5; k++) {
        // Offsets run from -0.4 to 0.4 in steps of 0.2, five to a side. Each one is used along x
        // for the two z sides and along z for the two x sides.
        const float t = -0.4f + 0.2f * float(k);
        for (float side : {-0.4f, 0.4f}) {
            add_mesh_part(cage, "Bar", bar, wood, Vector3(t, 0.25f, side));
            add_mesh_part(cage, "Bar", bar, wood, Vector3(side, 0.25f, t));
        }
    }
    // The bars are 0.5 high and centred at 0.25, so slats at 0.5 lie on their upper ends; 0.86
    // long, they reach just past the outer bars at 0.4.
    for (float z : {-0.2f, 0.0f, 0.2f})
        add_mesh_part(cage, "Top", mesh_box({0.86f, 0.04f, 0.04f}), wood, Vector3(0.0f, 0.5f, z));
    add_mesh_part(body, "Prop", mesh_cylinder(0.02f, 0.02f, 0.3f, 6), wood, Vector3(-0.42f, 0.15f, 0.0f));
    add_mesh_part(body, "Grain", mesh_cylinder(0.16f, 0.2f, 0.04f), plain("chicken_trap_grain", "#fde68a", 0.95f),
                  Vector3(0.05f, 0.02f, 0.0f));
}

// A slatted crate with a dark heap of compost showing between the slats.
void build_compost_bin(Node3D* body) {
    const MaterialPtr wood = pbr({"compost_wood", "#a16207", 0.85f, 0.0f, "planks", 2.0f});
    const MeshPtr corner = mesh_box({0.1f, 0.95f, 0.1f});
    for (float x : {-0.55f, 0.55f})
        for (float z : {-0.55f, 0.55f}) add_mesh_part(body, "Corner", corner, wood, Vector3(x, 0.47f, z));
    // Slats 0.13 high set 0.25 apart leave gaps of 0.12, through which the heap shows.
    const MeshPtr slat = mesh_box({1.15f, 0.13f, 0.05f});
    for (float y : {0.15f, 0.4f, 0.65f, 0.9f})
        for (int side = 0; side < 4; side++) {
            // Sine goes to x and cosine to z, unlike the stone ring, because a turn of a about the
            // vertical carries the slat's z axis to that same direction. Side 1 sits at x 0.56 and
            // is turned a quarter, so its length runs along z. With the two swapped the slats
            // would stick outward.
            const float a = turn(side, 4);
            add_mesh_part(body, "Slat", slat, wood, Vector3(std::sin(a) * 0.56f, y, std::cos(a) * 0.56f),
                          Vector3(0.0f, a, 0.0f));
        }
    // A flattened sphere: radius 0.52 stays inside the slats' inner faces at 0.535, and its height
    // of 0.6 puts the top at 1.08, above the highest slat, so the peel lies on it in view.
    add_mesh_part(body, "Heap", mesh_sphere(0.52f, 0.6f), pbr({"compost_heap", "#3f2a14", 0.98f, 0.0f, "noise", 3.0f}),
                  Vector3(0.0f, 0.78f, 0.0f));
    add_mesh_part(body, "Peel", mesh_box({0.16f, 0.04f, 0.1f}), plain("compost_peel", "#84cc16", 0.8f),
                  Vector3(0.12f, 1.06f, -0.1f), Vector3(0.0f, 0.6f, 0.2f));
}

void build_toilet(Node3D* body) {
    const MaterialPtr wood = pbr({"toilet_wood", "#78350f", 0.85f, 0.0f, "planks", 2.0f});
    // Walls stand at the back and both sides only; the side toward negative z stays open as the
    // entrance.
    add_mesh_part(body, "BackWall", mesh_box({1.3f, 1.9f, 0.12f}), wood, Vector3(0.0f, 0.95f, 0.6f));
    for (float x : {-0.6f, 0.6f})
        add_mesh_part(body, "SideWall", mesh_box({0.12f, 1.9f, 1.2f}), wood, Vector3(x, 0.95f, 0.0f));
    add_mesh_part(body, "Roof", mesh_box({1.5f, 0.1f, 1.5f}), wood, Vector3(0.0f, 1.95f, 0.0f),
                  Vector3(0.0f, 0.0f, 0.1f));
    add_mesh_part(body, "Seat", mesh_box({0.7f, 0.45f, 0.7f}), wood, Vector3(0.0f, 0.22f, 0.15f));
}

void build_salt_curing(Node3D* body) {
    add_mesh_part(body, "Barrel", mesh_cylinder(0.55f, 0.6f, 1.0f),
                  pbr({"salt_barrel", "#78716c", 0.85f, 0.0f, "planks", 2.0f}), Vector3(0.0f, 0.5f, 0.0f));
    // The disc is centred on the barrel's rim at 1.0, so half of its 0.1 thickness rises above it.
    // Level with the rim, the two top faces would flicker. Its radius of 0.5 leaves a 0.05 ring of
    // barrel visible.
    add_mesh_part(body, "Salt", mesh_cylinder(0.5f, 0.5f, 0.1f), plain("salt_top", "#fafaf9", 0.9f),
                  Vector3(0.0f, 1.0f, 0.0f));
}

void build_smokehouse(Node3D* body) {
    const MaterialPtr wood = pbr({"smokehouse_wood", "#44403c", 0.9f, 0.0f, "planks", 2.0f});
    add_mesh_part(body, "Hut", mesh_box({1.6f, 1.7f, 1.6f}), wood, Vector3(0.0f, 0.85f, 0.0f));
    add_mesh_part(body, "Roof", mesh_box({1.9f, 0.12f, 1.9f}), wood, Vector3(0.0f, 1.75f, 0.0f),
                  Vector3(0.0f, 0.0f, 0.1f));
    // The chimney runs from 1.65 to 2.35, so it starts inside the hut, whose top is at 1.7, and no
    // gap opens under the tilted roof.
    add_mesh_part(body, "Chimney", mesh_cylinder(0.14f, 0.16f, 0.7f), plain("smokehouse_chimney", "#1c1917", 0.95f),
                  Vector3(0.5f, 2.0f, 0.3f));
}

// A rope noose on the ground, tied to a bent sapling by a stake.
void build_snare_trap(Node3D* body) {
    const MaterialPtr rope = pbr({"snare_rope", "#eab308", 0.85f, 0.0f, "bark", 2.0f});
    const MaterialPtr wood = pbr({"snare_wood", "#78350f", 0.85f, 0.0f, "bark", 2.0f});
    add_mesh_part(body, "Snare", mesh_torus(0.6f, 0.66f), rope, Vector3(0.0f, 0.04f, 0.0f));
    add_mesh_part(body, "Stake", mesh_cylinder(0.03f, 0.05f, 0.4f, 8), wood, Vector3(0.75f, 0.2f, 0.0f));
    // The lean brings the sapling's tip in to about x 0.73, near the ring's edge; the line hangs
    // from there down to about x 0.65, on the ring itself.
    add_mesh_part(body, "Sapling", mesh_cylinder(0.025f, 0.05f, 1.3f, 8), wood, Vector3(0.95f, 0.6f, 0.0f),
                  Vector3(0.0f, 0.0f, 0.35f));
    add_mesh_part(body, "Line", mesh_cylinder(0.012f, 0.012f, 0.95f, 4), rope, Vector3(0.7f, 0.55f, 0.0f),
                  Vector3(0.0f, 0.0f, -0.1f));
}

// Two toothed steel jaws open around a round pan, chained to a peg.
void build_bear_trap(Node3D* body) {
    const MaterialPtr iron = pbr({"bear_trap_iron", "#475569", 0.45f, 0.7f, "noise", 2.0f});
    const MaterialPtr rust = pbr({"bear_trap_rust", "#7c2d12", 0.8f, 0.3f, "noise", 2.0f});
    add_mesh_part(body, "Base", mesh_box({1.2f, 0.05f, 0.14f}), iron, Vector3(0.0f, 0.03f, 0.0f));
    add_mesh_part(body, "Pan", mesh_cylinder(0.2f, 0.22f, 0.05f), rust, Vector3(0.0f, 0.06f, 0.0f));
    const MeshPtr jaw = mesh_torus(0.5f, 0.55f, 24, 6);
    const MeshPtr tooth = mesh_prism({0.07f, 0.12f, 0.03f});
    for (float side : {-1.0f, 1.0f}) {
        Node3D* half = body->make_child<Node3D>("Jaw");
        half->position = Vector3(0.0f, 0.04f, 0.0f);
        half->rotation = Vector3(side * 0.5f, 0.0f, 0.0f);  // open flat on the ground
        // The squeeze in z applies to the teeth too, since they are children of this node: a tooth
        // placed at z 0.5 ends up 0.275 from the hinge line, still on the ring.
        half->scale = Vector3(1.0f, 1.0f, 0.55f);
        add_mesh_part(half, "Ring", jaw, iron, Vector3(0.0f));
        // Steps of a half circle cut in eight, without k = 0 and k = 8: those points lie on the
        // hinge line, where the two jaws meet. The factor side keeps each jaw's seven teeth on its
        // own half of the ring.
        for (int k = 1; k < 8; k++) {
            const float a = float(M_PI) * float(k) / 8.0f;
            add_mesh_part(half, "Tooth", tooth, iron, Vector3(std::cos(a) * 0.5f, 0.05f, side * std::sin(a) * 0.5f));
        }
    }
    // Links sit 0.08 apart, from x 0.68 to 0.92, and every second one is turned a quarter so that
    // neighbours look threaded through each other. The peg follows at 1.0.
    for (int k = 0; k < 4; k++)
        add_mesh_part(body, "Chain", mesh_torus(0.03f, 0.05f, 8, 6), iron,
                      Vector3(0.68f + 0.08f * float(k), 0.03f, 0.1f),
                      Vector3(0.0f, 0.0f, k % 2 ? float(M_PI / 2.0) : 0.0f));
    add_mesh_part(body, "Peg", mesh_cylinder(0.03f, 0.04f, 0.2f, 8), iron, Vector3(1.0f, 0.08f, 0.1f));
}

// Sharpened bamboo stakes in a shallow pit edged with earth.
void build_spike_trap(Node3D* body) {
    const MaterialPtr bamboo = pbr({"spike_wood", "#ca8a04", 0.7f, 0.0f, "bark", 2.0f});
    add_mesh_part(body, "Pit", mesh_cylinder(0.7f, 0.75f, 0.06f),
                  pbr({"spike_pit", "#3f2a14", 0.98f, 0.0f, "noise", 2.0f}), Vector3(0.0f, 0.02f, 0.0f));
    const MeshPtr shaft = mesh_cylinder(0.035f, 0.045f, 0.5f, 8);
    // A zero top radius makes a cone. Its base radius equals the shaft's top radius, so the two
    // join without a step.
    const MeshPtr point = mesh_cylinder(0.0f, 0.035f, 0.2f, 8);
    for (int k = 0; k < 9; k++) {
        const float a = turn(k, 9) + 0.3f;
        // One stake stands in the centre, odd k form an inner ring at 0.32 and the other even k an
        // outer ring at 0.52. The lean on the next line cycles through -0.12, 0 and 0.12, so k = 5
        // stands at 0.32 and leans 0.12.
        const float r = k == 0 ? 0.0f : (k % 2 ? 0.32f : 0.52f);
        const float lean = 0.12f * float(k % 3) - 0.12f;
        // A node at ground level carries shaft and point, so the lean pivots at the foot and the
        // point stays on its shaft.
        Node3D* stake = body->make_child<Node3D>("Spike");
        stake->position = Vector3(std::cos(a) * r, 0.0f, std::sin(a) * r);
        stake->rotation = Vector3(lean, a, 0.0f);
        add_mesh_part(stake, "Shaft", shaft, bamboo, Vector3(0.0f, 0.25f, 0.0f));
        add_mesh_part(stake, "Point", point, bamboo, Vector3(0.0f, 0.6f, 0.0f));
    }
}

void build_wood_wall(Node3D* body) {
    const MaterialPtr wood = pbr({"plank_wall", "#92400e", 0.82f, 0.0f, "planks", 2.5f});
    add_mesh_part(body, "Wall", mesh_box({2.6f, 2.2f, 0.35f}), wood, Vector3(0.0f, 1.1f, 0.0f));
    for (float x : {-1.22f, 1.22f})
        add_mesh_part(body, "Post", mesh_cylinder(0.14f, 0.16f, 2.45f), wood, Vector3(x, 1.22f, 0.0f));
    // The box matches the plank panel only. The posts rise about 0.24 above it and bulge slightly
    // past its ends.
    add_box_collision(body, {2.6f, 2.2f, 0.35f}, 1.1f);
}

// Five bamboo poles lying along the vessel's length (its z axis).
void build_poles(Node3D* body, const MaterialPtr& mat) {
    // The cylinder stands along y, and the quarter turn about x lays it along z. Poles 0.28 thick
    // at a spacing of 0.35 leave gaps of 0.07.
    const MeshPtr pole = mesh_cylinder(0.14f, 0.14f, 2.8f);
    for (float x : {-0.7f, -0.35f, 0.0f, 0.35f, 0.7f})
        add_mesh_part(body, "Pole", pole, mat, Vector3(x, 0.08f, 0.0f), Vector3(float(M_PI / 2.0), 0.0f, 0.0f));
}

void build_raft(Node3D* body) {
    build_poles(body, pbr({"bamboo_raft", "#eab308", 0.72f, 0.0f, "bark", 2.0f}));
    // When loading gives null the poles alone are the raft, so a missing model still leaves
    // something to see. A loaded model is handed over to the body, which owns it from then on.
    if (std::unique_ptr<Node3D> model = MLoader::load_glb("survival/Raft.glb")) {
        model->position = Vector3(0.0f, 0.1f, 0.0f);
        body->add_child(std::move(model));
    }
}

void build_sailboat(Node3D* body) {
    const MaterialPtr wood = pbr({"sailboat_wood", "#b45309", 0.72f, 0.0f, "bark", 2.0f});
    build_poles(body, wood);
    add_mesh_part(body, "Mast", mesh_cylinder(0.07f, 0.09f, 3.2f), wood, Vector3(0.0f, 1.6f, 0.0f));
    // The emission gives the cloth a faint glow of its own, so the sail doesn't go black where
    // little light reaches it.
    add_mesh_part(body, "Sail", mesh_box({1.9f, 1.9f, 0.07f}), plain("sailboat_sail", "#fffbeb", 0.8f, "#fef3c7", 0.5f),
                  Vector3(0.0f, 1.9f, 0.1f));
}

}  // namespace

namespace building_looks {
// These wrappers give every builder the one signature the type table stores. Most leave the game
// unnamed because their parts depend on nothing but the body.
void campfire(MainSurvival&, Node3D* body) { build_fire(body, CAMPFIRE); }
void signal_fire(MainSurvival&, Node3D* body) {
    build_fire(body, SIGNAL_FIRE);
    build_signal_beam(body);
}
// The one look that needs the game: its parts are built by a MainSurvival method.
void shelter(MainSurvival& game, Node3D* body) { game._build_shelter_visual(body); }
void storage_chest(MainSurvival&, Node3D* body) { build_chest(body); }
void farm_plot(MainSurvival&, Node3D* body) { build_farm_plot(body); }
void chicken_coop(MainSurvival&, Node3D* body) { build_chicken_coop(body); }
void chicken_trap(MainSurvival&, Node3D* body) { build_chicken_trap(body); }
void compost_bin(MainSurvival&, Node3D* body) { build_compost_bin(body); }
void toilet(MainSurvival&, Node3D* body) { build_toilet(body); }
void salt_curing(MainSurvival&, Node3D* body) { build_salt_curing(body); }
void smokehouse(MainSurvival&, Node3D* body) { build_smokehouse(body); }
void snare_trap(MainSurvival&, Node3D* body) { build_snare_trap(body); }
void bear_trap(MainSurvival&, Node3D* body) { build_bear_trap(body); }
void spike_trap(MainSurvival&, Node3D* body) { build_spike_trap(body); }
void wood_wall(MainSurvival&, Node3D* body) { build_wood_wall(body); }
void raft(MainSurvival&, Node3D* body) { build_raft(body); }
void sailboat(MainSurvival&, Node3D* body) { build_sailboat(body); }
}  // namespace building_looks

// An unknown name resolves to the None row, whose look is null, so the body is left as it is. The
// lighthouse site and the shipwreck have null looks too.
void MainSurvival::_build_building_look(Node3D* body, const std::string& build_type) {
    if (auto look = building_types::def(building_types::from_name(build_type)).look) look(*this, body);
}
