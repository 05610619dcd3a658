// How Darma's traces look on the ground: the ready-made model, or a small built likeness of the object.
#include "engine/scene/visual_nodes.h"
#include "game/world/look_parts.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/story/v2_story.h"
#include "game/world/mesh_factory.h"
#include "game/world/mloader.h"
#include <cmath>

namespace {

// A quarter turn. The cylinders and rings here stand around the Y axis, so turning one about X
// points it along Z, and turning it about Z lays it along X.
constexpr float HALF_PI = float(M_PI / 2.0);
constexpr float CAVE_FLOOR_Y = 0.5f;
// The lifts add up through the node tree. Outside the cave the trace node sits 0.15 above the
// ground and its look 0.05 above that, so the look's origin is 0.20 up and the beacon's centre
// 1.65 up. In the cave the same offsets count from CAVE_FLOOR_Y, giving 0.55 and 2.0.
constexpr float GROUND_LIFT = 0.15f, MODEL_LIFT = 0.05f, BEACON_UP = 1.5f;
// Applies to the loaded skull model only; the built skull takes LIKENESS_SCALE instead.
constexpr float SKULL_SCALE = 0.11f;
constexpr float LIKENESS_SCALE = 1.8f;

// The metallic value is written onto the material after it is fetched, so whoever else holds the
// same material sees it too. Give parts that need different values different keys.
MaterialPtr plain(const char* key, const char* hex, float roughness = 0.6f, float metallic = 0.0f) {
    MaterialPtr m = MeshFactory3D::get_plain_material(std::string("trace_") + key, color_hex(hex), roughness);
    m->metallic = metallic;
    return m;
}

// The one colour is passed twice, for the surface and for its glow, so a part shines in its own
// hue; energy sets how strongly.
MaterialPtr glow(const char* key, const char* hex, float energy) {
    const glm::vec4 c = color_hex(hex);
    return MeshFactory3D::get_plain_material(std::string("trace_glow_") + key, c, 0.3f, c, energy);
}

void build_radio(Node3D* n) {
    MaterialPtr casing = plain("radio_case", "#1f2937", 0.7f);
    add_mesh_part(n, "Case", mesh_box({0.36f, 0.22f, 0.14f}), casing, {0.0f, 0.11f, 0.0f});
    add_mesh_part(n, "Grille", mesh_cylinder(0.07f, 0.07f, 0.01f, 16), plain("radio_grille", "#4b5563", 0.9f),
                  {-0.08f, 0.12f, 0.071f}, {HALF_PI, 0.0f, 0.0f});
    add_mesh_part(n, "Dial", mesh_box({0.1f, 0.05f, 0.01f}), glow("radio_dial", "#fbbf24", 2.0f),
                  {0.09f, 0.15f, 0.071f});
    for (float x : {0.06f, 0.12f})
        add_mesh_part(n, "Knob", mesh_cylinder(0.018f, 0.018f, 0.02f, 8), plain("radio_knob", "#9ca3af", 0.4f, 0.6f),
                      {x, 0.07f, 0.078f}, {HALF_PI, 0.0f, 0.0f});
    add_mesh_part(n, "Handle", mesh_torus(0.1f, 0.12f, 16, 6), casing, {0.0f, 0.22f, 0.0f}, {0.0f, 0.0f, 0.0f},
                  {1.2f, 0.6f, 0.3f});
    MaterialPtr metal = plain("radio_antenna", "#d1d5db", 0.3f, 0.8f);
    add_mesh_part(n, "Antenna", mesh_cylinder(0.006f, 0.01f, 0.5f, 6), metal, {0.14f, 0.44f, -0.03f},
                  {0.0f, 0.0f, -0.35f});
    // Placed by hand at the leaning antenna's upper end: half its length is 0.25, so a lean of
    // 0.35 moves the end by 0.086 in x and 0.235 in y, from (0.14, 0.44) to about (0.225, 0.675).
    // A new length or lean needs a new position here.
    add_mesh_part(n, "AntennaTip", mesh_sphere(0.018f, 0.036f, 8, 4), metal, {0.225f, 0.675f, -0.03f});
}

void build_phone(Node3D* n) {
    // lying face up on a flat stone, its screen still faintly lit
    add_mesh_part(n, "Stone", MeshFactory3D::get_sculpted_boulder_mesh(), plain("phone_stone", "#57534e", 0.9f),
                  {0.0f, 0.0f, 0.0f}, {0.0f, 0.6f, 0.0f}, {0.32f, 0.1f, 0.28f});
    // Body and screen share this pivot, so they turn together on the stone. The screen's top is at
    // 0.013 and the body's at 0.010, which keeps the lit face from being buried.
    Node3D* phone = n->make_child<Node3D>("Phone");
    phone->position = Vector3(0.0f, 0.1f, 0.0f);
    phone->rotation.y = 0.4f;
    add_mesh_part(phone, "Body", mesh_box({0.15f, 0.02f, 0.29f}), plain("phone_body", "#111827", 0.35f, 0.3f),
                  Vector3(0.0f));
    add_mesh_part(phone, "Screen", mesh_box({0.13f, 0.004f, 0.25f}), glow("phone_screen", "#38bdf8", 2.6f),
                  {0.0f, 0.011f, 0.0f});
}

// The layers overlap slightly in height: the case ends at 0.050, the face spans 0.047 to 0.057 and
// the needle 0.056 to 0.068. No gap shows between them and no two top faces coincide.
void build_compass(Node3D* n) {
    MaterialPtr brass = plain("brass", "#b45309", 0.35f, 0.85f);
    add_mesh_part(n, "Case", mesh_cylinder(0.15f, 0.16f, 0.05f, 24), brass, {0.0f, 0.025f, 0.0f});
    add_mesh_part(n, "Face", mesh_cylinder(0.13f, 0.13f, 0.01f, 24), plain("compass_face", "#f5f5f4", 0.5f),
                  {0.0f, 0.052f, 0.0f});
    add_mesh_part(n, "Needle", mesh_box({0.025f, 0.012f, 0.2f}), glow("compass_needle", "#dc2626", 1.2f),
                  {0.0f, 0.062f, 0.0f}, {0.0f, 0.7f, 0.0f});
    add_mesh_part(n, "Pin", mesh_cylinder(0.012f, 0.012f, 0.02f, 8), brass, {0.0f, 0.065f, 0.0f});
    // the lid stands open behind it, cracked glass and all
    add_mesh_part(n, "Lid", mesh_cylinder(0.15f, 0.15f, 0.02f, 24), brass, {0.0f, 0.15f, 0.16f}, {-1.25f, 0.0f, 0.0f});
    add_mesh_part(n, "Hinge", mesh_torus(0.015f, 0.028f, 10, 6), brass, {0.0f, 0.04f, 0.165f}, {0.0f, 0.0f, HALF_PI});
}

void build_flare_gun(Node3D* n) {
    MaterialPtr red = plain("flare_red", "#dc2626", 0.45f);
    // The parts below are laid out as if the gun were held upright, barrel along Z and muzzle
    // towards -Z; this node alone tips the whole gun over. Place new parts in the upright frame.
    Node3D* gun = n->make_child<Node3D>("Gun");
    gun->position = Vector3(0.0f, 0.06f, 0.0f);
    gun->rotation = Vector3(0.0f, 0.5f, HALF_PI);  // lying on its side
    add_mesh_part(gun, "Barrel", mesh_cylinder(0.05f, 0.05f, 0.3f, 14), red, {0.0f, 0.1f, -0.1f},
                  {HALF_PI, 0.0f, 0.0f});
    add_mesh_part(gun, "Muzzle", mesh_torus(0.035f, 0.055f, 14, 6), plain("flare_dark", "#7f1d1d", 0.5f),
                  {0.0f, 0.1f, -0.25f}, {HALF_PI, 0.0f, 0.0f});
    add_mesh_part(gun, "Breech", mesh_box({0.09f, 0.1f, 0.08f}), red, {0.0f, 0.09f, 0.07f});
    add_mesh_part(gun, "Grip", mesh_box({0.07f, 0.17f, 0.07f}), plain("flare_grip", "#1f2937", 0.7f),
                  {0.0f, -0.01f, 0.11f}, {-0.35f, 0.0f, 0.0f});
    add_mesh_part(gun, "Guard", mesh_torus(0.025f, 0.035f, 10, 5), red, {0.0f, 0.02f, 0.03f}, {0.0f, HALF_PI, 0.0f});
    // The barrel ends at z = -0.25 and the shell reaches -0.265, so its glowing end peeks out of
    // the muzzle.
    add_mesh_part(gun, "Shell", mesh_cylinder(0.035f, 0.035f, 0.02f, 10), glow("flare_shell", "#f97316", 2.0f),
                  {0.0f, 0.1f, -0.255f}, {HALF_PI, 0.0f, 0.0f});
}

void build_gold_chest(Node3D* n) {
    MaterialPtr wood =
        MeshFactory3D::get_pbr_material("trace_chest_wood", color_hex("#b45309"), 0.8f, 0.0f, "planks", 2.0f);
    MaterialPtr gold = glow("chest_gold", "#facc15", 1.6f);
    // glow() sets no metallic value and a fixed roughness of 0.3, so both are adjusted here, once,
    // for all the gold fittings that share this material.
    gold->metallic = 0.9f;
    gold->roughness = 0.25f;
    add_mesh_part(n, "Base", mesh_box({0.9f, 0.48f, 0.58f}), wood, {0.0f, 0.24f, 0.0f});
    for (float x : {-0.36f, 0.36f}) add_mesh_part(n, "Band", mesh_box({0.07f, 0.5f, 0.6f}), gold, {x, 0.24f, 0.0f});
    add_mesh_part(n, "Rim", mesh_box({0.92f, 0.05f, 0.6f}), gold, {0.0f, 0.47f, 0.0f});
    add_mesh_part(n, "Lock", mesh_box({0.12f, 0.14f, 0.04f}), gold, {0.0f, 0.36f, -0.3f});
    // the lid hangs open on its back hinge, showing a heap of coins
    Node3D* lid = n->make_child<Node3D>("Lid");
    // The pivot is the base's top back edge: the base is 0.48 high and reaches z = 0.29. The lid
    // parts sit 0.29 in front of it, so the turn of 1.05, about 60 degrees, swings them up and
    // back instead of spinning them in place.
    lid->position = Vector3(0.0f, 0.48f, 0.29f);
    lid->rotation.x = 1.05f;
    add_mesh_part(lid, "LidTop", mesh_cylinder(0.29f, 0.29f, 0.9f, 16), wood, {0.0f, 0.0f, -0.29f},
                  {0.0f, 0.0f, HALF_PI}, {1.0f, 1.0f, 0.55f});
    for (float x : {-0.36f, 0.36f})
        add_mesh_part(lid, "LidBand", mesh_cylinder(0.3f, 0.3f, 0.07f, 16), gold, {x, 0.0f, -0.29f},
                      {0.0f, 0.0f, HALF_PI}, {1.0f, 1.0f, 0.56f});
    // A flattened ball centred at the rim: 0.3 high, it tops out at 0.62, above the rim's 0.495.
    // Squeezed to 0.62 in depth it reaches 0.248, inside the base's 0.29.
    add_mesh_part(n, "Hoard", mesh_sphere(0.4f, 0.3f, 14, 6), glow("chest_hoard", "#fde047", 2.4f), {0.0f, 0.47f, 0.0f},
                  {}, {1.0f, 1.0f, 0.62f});
    auto* light = n->make_child<Light3D>("GoldGlow", Light3D::Kind::Omni);
    light->position = Vector3(0.0f, 1.0f, 0.0f);
    light->color = glm::vec3(color_hex("#facc15"));
    light->energy = 1.6f;
    light->range = 5.5f;
}

// A few spilled coins for when the coin model is missing too.
void build_coins(Node3D* n, Vector3 at) {
    MaterialPtr coin = glow("coin", "#facc15", 1.2f);
    // Each offset also sets the coin's tilt, so the heap looks tossed without a second table. The
    // third coin, at x = -0.08 and z = 0.11, tilts 0.22 about X and -0.16 about Z; the first lies
    // flat.
    const Vector3 SPOTS[] = {{0.0f, 0.0f, 0.0f},    {0.12f, 0.02f, 0.05f},  {-0.08f, 0.01f, 0.11f},
                             {0.05f, 0.04f, -0.1f}, {-0.14f, 0.0f, -0.04f}, {0.02f, 0.06f, 0.02f}};
    for (const Vector3& s : SPOTS)
        add_mesh_part(n, "Coin", mesh_cylinder(0.06f, 0.06f, 0.012f, 12), coin, at + s + Vector3(0.0f, 0.01f, 0.0f),
                      {s.z * 2.0f, 0.0f, s.x * 2.0f});
}

// Faces -Z. The sockets and nose sit at the front of the face box, whose surface is at z = -0.16.
void build_skull(Node3D* n) {
    MaterialPtr bone_mat = plain("bone", "#f5f5f4", 0.75f);
    MaterialPtr socket = plain("socket", "#1c1917", 0.9f);
    add_mesh_part(n, "Cranium", mesh_sphere(0.15f, 0.28f, 16, 10), bone_mat, {0.0f, 0.16f, 0.02f}, {},
                  {1.0f, 1.0f, 1.15f});
    add_mesh_part(n, "Face", mesh_box({0.2f, 0.1f, 0.12f}), bone_mat, {0.0f, 0.09f, -0.1f});
    for (float x : {-0.055f, 0.055f})
        add_mesh_part(n, "Socket", mesh_sphere(0.038f, 0.06f, 10, 6), socket, {x, 0.15f, -0.15f});
    add_mesh_part(n, "Nose", mesh_prism({0.03f, 0.04f, 0.02f}), socket, {0.0f, 0.1f, -0.162f});
    add_mesh_part(n, "Jaw", mesh_box({0.17f, 0.04f, 0.12f}), bone_mat, {0.0f, 0.025f, -0.09f}, {0.15f, 0.0f, 0.0f});
    // Five teeth from x = -0.04 to 0.04; a step of 0.02 against a width of 0.018 leaves a thin
    // dark gap between them.
    for (int i = 0; i < 5; i++)
        add_mesh_part(n, "Tooth", mesh_box({0.018f, 0.022f, 0.012f}), bone_mat, {-0.04f + i * 0.02f, 0.055f, -0.158f});
}

}  // namespace

// Builds one trace under m4_root, which must exist. The returned node carries the position and id,
// with the look and the beacon as separate children, so the beacon can go out while the object
// stays.
Node3D* MainSurvival::_make_trace_visual(const StoryTrace& trace) {
    const std::string id(trace.id);
    auto* node = m4_root->make_child<Node3D>("Trace_" + id);
    const float y = trace.cave ? CAVE_FLOOR_Y : float(_ground_height_at(trace.x, trace.z)) + GROUND_LIFT;
    node->position = Vector3(trace.x, y, trace.z);
    // _get_nearest_trace picks out traces by this property and _interact_trace reads the id back
    // from it; a node without it can't be found or read.
    node->set_prop("trace_id", id);

    Node3D* look = nullptr;
    if (std::unique_ptr<Node3D> model = MLoader::load_glb(std::string(trace.model))) {
        if (id == "tengkorak") model->scale = Vector3(SKULL_SCALE);
        // Ownership moves into the tree here; the pointer that comes back is what the shared lift
        // below works on.
        look = node->add_child(std::move(model));
        // The coins hang on the trace node, beside the chest, so they don't follow the look's lift
        // or scale. If the coin model can't be added, built ones take the same spot.
        if (id == "peti_emas" && !MLoader::_add_qprop(node, "pirate/Coins.glb", {0.9f, MODEL_LIFT, 0.0f}))
            build_coins(node, {0.9f, 0.0f, 0.0f});
    } else {
        look = node->make_child<Node3D>("Look");
        // An id without a branch here leaves an empty look, and just the beacon marks the spot.
        if (id == "radio") build_radio(look);
        else if (id == "hp") build_phone(look);
        else if (id == "kompas") build_compass(look);
        else if (id == "flare") build_flare_gun(look);
        else if (id == "peti_emas") {
            build_gold_chest(look);
            build_coins(node, {0.9f, 0.0f, 0.0f});
        } else if (id == "tengkorak") build_skull(look);
        // hand-sized things vanish under the follow camera; the likenesses stand a little larger than life
        if (id != "peti_emas") look->scale = Vector3(LIKENESS_SCALE);
    }
    look->position.y = MODEL_LIFT;

    // hide_beacon looks this child up by its name, so the two must stay in step.
    auto* beacon = node->make_child<MeshInstance3D>("Beacon");
    beacon->mesh = mesh_sphere(0.14f, 0.28f, 14, 8);
    beacon->material =
        MeshFactory3D::get_plain_material("trace_beacon", color_hex("#facc15"), 0.3f, color_hex("#facc15"), 3.5f);
    beacon->position = Vector3(0.0f, BEACON_UP, 0.0f);
    beacon->cast_shadow = false;
    // a little pool of light under it marks the spot from afar, and goes out with it
    auto* glow_light = beacon->make_child<Light3D>("BeaconLight", Light3D::Kind::Omni);
    glow_light->color = glm::vec3(color_hex("#facc15"));
    glow_light->energy = 1.2f;
    glow_light->range = 3.0f;
    return node;
}
