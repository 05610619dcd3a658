// The player avatar: the castaway built from primitives, its face, and the equipment it shows.
#include "engine/mesh/mesh.h"
#include "game/world/look_parts.h"
#include "engine/physics/physics.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/items/item_db.h"
#include "game/world/mesh_factory.h"
#include <cmath>

namespace {

constexpr float PI = 3.14159265f;

// A material made on the spot (the held item gets a fresh one on every refresh).
MaterialPtr plain(const char* albedo, float roughness, float metallic = 0.0f, const char* emission = nullptr,
                  float energy = 0.0f) {
    auto m = std::make_shared<Material>();
    m->albedo = color_hex(albedo);
    m->roughness = roughness;
    m->metallic = metallic;
    // With no emission colour the energy argument is ignored and the material keeps its default
    // emission.
    if (emission) {
        m->emission = glm::vec3(color_hex(emission));
        m->emission_energy = energy;
    }
    return m;
}

MaterialPtr pbr(const char* key, const char* albedo, float roughness, float metallic, const char* normal_mode,
                float uv_scale) {
    // In this file each key goes with one fixed set of values; keep that pairing when adding a
    // look.
    return MeshFactory3D::get_pbr_material(key, color_hex(albedo), roughness, metallic, normal_mode, uv_scale);
}

// The vest's look per body item; any other body item shows no vest.
struct VestLook {
    const char* item;
    const char* key;
    const char* albedo;
    float roughness, metallic;
    const char* normal_mode;
    float uv_scale;
};
// The item ids must match what _equipped_in("body") returns, and each appears once.
const VestLook VEST_LOOKS[] = {
    {"leather_armor", "leather_vest", "#92400e", 0.78f, 0.05f, "noise", 2.0f},
    {"tiger_armor", "tiger_vest", "#ea580c", 0.65f, 0.15f, "bark", 2.5f},
    {"baju_kulit", "baju_kulit_vest", "#78350f", 0.8f, 0.05f, "noise", 2.0f},
    {"baju_harimau", "baju_harimau_vest", "#c2410c", 0.7f, 0.1f, "bark", 2.5f},
    {"baju_sisik", "baju_sisik_vest", "#0e7490", 0.5f, 0.4f, "noise", 2.0f},
    {"jubah_kamuflase", "jubah_kamuflase_vest", "#3f6212", 0.85f, 0.0f, "noise", 2.0f},
    {"jubah_darma", "jubah_darma_vest", "#365314", 0.85f, 0.0f, "noise", 2.0f},
};

// The held item's look. A ring's size is (inner, outer, -), a cylinder's (top, bottom, height),
// a box's and a prism's their extents.
enum class HeldShape { Box, Prism, Ring, Cylinder };
// Pitch is in radians about the x axis. Metallic also picks the roughness when the look is
// applied, and a null emission means no glow.
struct HeldLook {
    const char* item;
    HeldShape shape;
    Vector3 size;
    float pitch;
    const char* albedo;
    float metallic;
    const char* emission;
    float energy;
};
// The front of the avatar is -z, so a pitch of -PI / 2 tips a prism's height from pointing up to
// pointing forward, and a spear's long y extent runs along the shaft.
const HeldLook WEAPON_LOOKS[] = {
    {"bamboo_bow", HeldShape::Ring, {0.42f, 0.48f, 0.0f}, 0.0f, "#eab308", 0.0f, nullptr, 0.0f},
    {"crystal_keris", HeldShape::Prism, {0.14f, 0.72f, 0.06f}, -PI / 2, "#38bdf8", 0.0f, "#0ea5e9", 2.6f},
    {"tiger_blade", HeldShape::Box, {0.06f, 0.28f, 0.62f}, 0.0f, "#f97316", 0.0f, "#ea580c", 1.6f},
    {"hunting_spear", HeldShape::Prism, {0.12f, 0.55f, 0.12f}, -PI / 2, "#94a3b8", 0.85f, nullptr, 0.0f},
    {"tombak_sisik", HeldShape::Prism, {0.14f, 0.62f, 0.14f}, -PI / 2, "#22d3ee", 0.0f, "#0891b2", 1.8f},
    {"tombak_emas", HeldShape::Prism, {0.12f, 0.58f, 0.12f}, -PI / 2, "#fbbf24", 0.9f, nullptr, 0.0f},
    {"busur_emas", HeldShape::Ring, {0.42f, 0.48f, 0.0f}, 0.0f, "#fbbf24", 0.9f, nullptr, 0.0f},
};
// Consulted only when the weapon id finds no entry in WEAPON_LOOKS.
const HeldLook TOOL_LOOKS[] = {
    {"fishing_rod", HeldShape::Cylinder, {0.015f, 0.025f, 1.35f}, 0.38f * PI, "#eab308", 0.0f, nullptr, 0.0f},
    {"arit", HeldShape::Box, {0.05f, 0.3f, 0.55f}, 0.0f, "#94a3b8", 0.85f, nullptr, 0.0f},
    {"sekop", HeldShape::Box, {0.16f, 0.3f, 0.3f}, 0.0f, "#a16207", 0.4f, nullptr, 0.0f},
    {"iron_pick", HeldShape::Box, {0.56f, 0.08f, 0.1f}, 0.0f, "#f59e0b", 0.85f, nullptr, 0.0f},
    {"stone_pick", HeldShape::Box, {0.56f, 0.08f, 0.1f}, 0.0f, "#cbd5e1", 0.85f, nullptr, 0.0f},
    {"stone_axe", HeldShape::Box, {0.06f, 0.28f, 0.34f}, 0.0f, "#e2e8f0", 0.85f, nullptr, 0.0f},
    {"kapak_emas", HeldShape::Box, {0.06f, 0.28f, 0.34f}, 0.0f, "#fbbf24", 0.9f, nullptr, 0.0f},
    {"obor", HeldShape::Box, {0.08f, 0.3f, 0.08f}, 0.0f, "#fb923c", 0.0f, "#ea580c", 2.0f},
};
// Kept outside both tables, so no search returns it. It is the fallback for empty hands and also
// for an equipped id that neither table lists.
const HeldLook BARE_HAND_LOOK = {"", HeldShape::Box, {0.08f, 0.14f, 0.22f}, 0.0f, "#78350f", 0.0f, nullptr, 0.0f};

// N is deduced from the array, so a table can grow without a separate count. The result points
// into the table itself, which lives as long as the program, and is null when nothing matches.
template <size_t N>
const HeldLook* find_look(const HeldLook (&table)[N], const std::string& id) {
    if (id.empty()) return nullptr;
    for (const HeldLook& l : table)
        if (id == l.item) return &l;
    return nullptr;
}

// Reads size according to the shape, so a table row's three numbers only make sense together with
// its shape.
MeshPtr held_mesh(const HeldLook& l) {
    switch (l.shape) {
    case HeldShape::Ring: return mesh_torus(l.size.x, l.size.y);
    case HeldShape::Prism: return mesh_prism(l.size);
    case HeldShape::Cylinder: return mesh_cylinder(l.size.x, l.size.y, l.size.z);
    // Box leaves the switch for the shared return below, so every path yields a mesh.
    case HeldShape::Box: break;
    }
    return mesh_box(l.size);
}

// The headband pieces, recoloured by the gold skin.
const char* const HEADBAND_PARTS[] = {"Headband", "HeadbandKnot", "HeadbandTailL", "HeadbandTailR"};

}  // namespace

// Builds the node tree once and keeps pointers to the parts that change later. It has to run
// before _update_player_equipment_visuals, which uses head_mount, torso_armor_mesh and
// hand_tool_mesh. Several other parts are found again by node name, so renaming a headband piece,
// a HairTuft or the GoldBadge here breaks the later refresh.
void MainSurvival::_build_player_mesh() {
    // 1: the collision capsule
    player->radius = 0.42f;
    player->height = 1.65f;
    player->shape_offset = glm::vec3(0.0f, 0.85f, 0.0f);

    // 2
    player_visual = player->make_child<Node3D>("PlayerVisual");
    Node3D* v = player_visual;
    const MaterialPtr tunic = pbr("player_tunic", "#0284c7", 0.65f, 0.0f, "noise", 2.0f);
    const MaterialPtr pants = pbr("player_pants", "#1e293b", 0.8f, 0.0f, "noise", 2.0f);
    const MaterialPtr pack = pbr("player_pack", "#92400e", 0.78f, 0.05f, "planks", 2.0f);
    const MaterialPtr skin = plain("#fed7aa", 0.55f);

    // 3-5: torso, the hidden vest, the backpack with a rolled mat on top
    torso_mesh = add_mesh_part(v, "TorsoMesh", mesh_capsule(0.28f, 0.88f), tunic, Vector3(0.0f, 0.92f, 0.0f));
    // Slightly wider than the 0.28 torso so it wraps around the tunic. It starts with no material;
    // the equipment refresh assigns one before showing it.
    torso_armor_mesh =
        add_mesh_part(v, "TorsoArmorMesh", mesh_cylinder(0.31f, 0.3f, 0.62f), nullptr, Vector3(0.0f, 0.96f, 0.0f));
    torso_armor_mesh->visible = false;
    add_mesh_part(v, "Backpack", mesh_box(Vector3(0.42f, 0.52f, 0.26f)), pack, Vector3(0.0f, 0.96f, 0.28f));
    // The quarter turn about z lays the cylinder across the back. The pack's top is at 0.96 + 0.26
    // = 1.22 and the mat's underside at 1.27 - 0.08 = 1.19, so it sinks in a little instead of
    // floating.
    add_mesh_part(v, "BedRoll", mesh_cylinder(0.08f, 0.08f, 0.46f, 10), plain("#d6b370", 0.85f),
                  Vector3(0.0f, 1.27f, 0.3f), Vector3(0.0f, 0.0f, PI / 2));
    add_mesh_part(v, "Belt", mesh_cylinder(0.285f, 0.285f, 0.07f), plain("#78350f", 0.7f), Vector3(0.0f, 0.62f, 0.0f));

    // 6-7: the lantern at the hip and its light
    add_mesh_part(v, "LanternBulb", mesh_sphere(0.09f, 0.18f, 12, 6), plain("#fef08a", 0.4f, 0.0f, "#f59e0b", 3.5f),
                  Vector3(-0.32f, 0.72f, 0.05f));
    add_mesh_part(v, "LanternCap", mesh_cylinder(0.05f, 0.07f, 0.05f, 8), plain("#44403c", 0.5f, 0.6f),
                  Vector3(-0.32f, 0.82f, 0.05f));
    // The bulb's emission only makes the bulb itself look lit; this separate node lights the
    // surroundings, and hangs under the visual so that it moves with the body.
    player_lantern = v->make_child<Light3D>("PlayerLantern", Light3D::Kind::Omni);
    player_lantern->color = glm::vec3(color_hex("#fbbf24"));
    player_lantern->energy = 1.6f;
    player_lantern->range = 10.5f;
    player_lantern->position = Vector3(-0.35f, 0.85f, 0.0f);

    // 8: legs swing from the hip; at rest each capsule sits at (+-0.14, 0.34, 0). Bare feet point forward.
    const MeshPtr leg = mesh_capsule(0.11f, 0.62f);
    const MeshPtr foot = mesh_box(Vector3(0.15f, 0.07f, 0.22f));
    Node3D* legs[2] = {};
    // The sign s mirrors the x offset: -1 for the left leg, +1 for the right. Both legs share the
    // same meshes.
    for (int i = 0; i < 2; i++) {
        const float s = i == 0 ? -1.0f : 1.0f;
        legs[i] = v->make_child<Node3D>(i == 0 ? "LeftLeg" : "RightLeg");
        legs[i]->position = Vector3(0.14f * s, 0.64f, 0.0f);
        add_mesh_part(legs[i], "Leg", leg, pants, Vector3(0.0f, -0.3f, 0.0f));
        // The foot hangs from the hip node and so swings with the leg. Its centre is at 0.64 - 0.6
        // = 0.04 and it is 0.07 tall, which leaves the sole at 0.005, just above the ground.
        add_mesh_part(legs[i], "Foot", foot, skin, Vector3(0.0f, -0.6f, -0.06f));
    }
    left_leg = legs[0];
    right_leg = legs[1];

    // 9-11: head, face, the mount for hats
    add_mesh_part(v, "Head", mesh_sphere(0.24f, 0.48f), skin, Vector3(0.0f, 1.54f, 0.0f));
    _build_player_face();
    // Holds nothing but the current hat, so a refresh can empty it without touching the head or
    // hair.
    head_mount = v->make_child<Node3D>("HeadMount");
    head_mount->position = Vector3(0.0f, 1.74f, 0.0f);

    // 12: arms. The left swings from the shoulder (its capsule rests at (-0.36, 0.96, 0)); the right is
    // the pivot the action swing pitches, holding the arm, the shaft and the held item.
    const MeshPtr arm = mesh_capsule(0.09f, 0.56f);
    left_arm = v->make_child<Node3D>("LeftArm");
    left_arm->position = Vector3(-0.36f, 1.2f, 0.0f);
    add_mesh_part(left_arm, "Arm", arm, skin, Vector3(0.0f, -0.24f, 0.0f));
    right_arm = v->make_child<Node3D>("RightArm");
    right_arm->position = Vector3(0.36f, 1.12f, 0.0f);
    // The pitch of 0.65 brings the lower end of the arm forward, towards the shaft.
    add_mesh_part(right_arm, "Arm", arm, skin, Vector3(0.0f, -0.18f, -0.12f), Vector3(0.65f, 0.0f, 0.0f));
    // Turned to lie along z, the 1.05 long shaft reaches from about 0.005 to -1.045, so the held
    // item at -0.92 sits near its front end.
    add_mesh_part(right_arm, "Shaft", mesh_cylinder(0.03f, 0.035f, 1.05f), pack, Vector3(0.0f, -0.28f, -0.52f),
                  Vector3(PI / 2, 0.0f, 0.0f));
    // The box and its material are only a starting look. The equipment refresh replaces mesh,
    // rotation and material but leaves this position alone, so every held item is centred here.
    hand_tool_mesh = add_mesh_part(right_arm, "HandToolMesh", mesh_box(Vector3(0.06f, 0.24f, 0.34f)),
                                   plain("#78350f", 0.7f), Vector3(0.0f, -0.28f, -0.92f));

    // The gold skin's medallion on the chest, shown with the flag.
    MeshInstance3D* badge = add_mesh_part(v, "GoldBadge", mesh_cylinder(0.06f, 0.06f, 0.02f, 12),
                                          plain("#fbbf24", 0.3f, 0.9f, "#d97706", 0.6f), Vector3(0.13f, 1.12f, -0.265f),
                                          Vector3(PI / 2, 0.0f, 0.0f));
    // At x 0.13 the tunic's surface lies about 0.25 forward, so the disc at -0.265 sits just clear
    // of it. Hidden badge and cleared flag both match the red headband that the face starts with.
    badge->visible = false;
    avatar_gold_shown = false;
}

// Needs player_visual to be set already. Everything on the face sits at negative z, while the
// headband's knot and tails are at positive z, behind the head.
void MainSurvival::_build_player_face() {
    Node3D* v = player_visual;
    const MaterialPtr white = plain("#ffffff", 0.5f);
    const MaterialPtr dark = plain("#1f2937", 0.6f);
    // Key, colour and roughness repeat the plain branch of _apply_avatar_skin. Change both
    // together, or the headband changes colour at the first refresh.
    const MaterialPtr red = MeshFactory3D::get_plain_material("player_headband", color_hex("#dc2626"), 0.6f);
    const MaterialPtr hair = plain("#111827", 0.7f);
    const MaterialPtr smile = plain("#451a03", 0.6f);
    const MaterialPtr skin = plain("#fed7aa", 0.55f);

    // 1-3: hair, the headband, its knot and two tails at the back
    add_mesh_part(v, "Hair", mesh_sphere(0.26f, 0.52f), hair, Vector3(0.0f, 1.7f, 0.02f), Vector3(0.0f),
                  Vector3(1.0f, 0.65f, 1.0f));
    // A few tufts stick up from the crown: a castaway has not seen a comb in a while.
    const MeshPtr tuft = mesh_prism(Vector3(0.09f, 0.13f, 0.06f));
    // The outer tufts roll in opposite directions so that their tips lean away from the middle
    // one.
    const float tuft_x[3] = {-0.07f, 0.0f, 0.07f}, tuft_roll[3] = {0.45f, 0.0f, -0.45f};
    for (int i = 0; i < 3; i++)
        add_mesh_part(v, "HairTuft", tuft, hair, Vector3(tuft_x[i], 1.86f, 0.01f * float(i)),
                      Vector3(0.0f, 0.3f, tuft_roll[i]));
    // The hair is centred 0.02 towards the back, so at the brow it reaches only 0.24 forward and
    // the band's 0.255 radius shows in front of it.
    add_mesh_part(v, "Headband", mesh_cylinder(0.255f, 0.257f, 0.06f), red, Vector3(0.0f, 1.72f, 0.0f));
    add_mesh_part(v, "HeadbandKnot", mesh_box(Vector3(0.07f, 0.05f, 0.025f)), red, Vector3(0.0f, 1.7f, 0.27f));
    const MeshPtr tail = mesh_box(Vector3(0.03f, 0.1f, 0.015f));
    const MeshPtr eye = mesh_sphere(0.05f, 0.1f, 12, 6);
    const MeshPtr pupil = mesh_sphere(0.024f, 0.048f, 10, 5);
    const MeshPtr brow = mesh_box(Vector3(0.095f, 0.02f, 0.014f));
    const MeshPtr stroke = mesh_box(Vector3(0.075f, 0.016f, 0.02f));
    for (int i = 0; i < 2; i++) {
        // Mirrors both position and roll, so each pair stays symmetrical from a single set of
        // numbers.
        const float s = i == 0 ? -1.0f : 1.0f;
        const bool left = i == 0;
        add_mesh_part(v, left ? "HeadbandTailL" : "HeadbandTailR", tail, red, Vector3(0.045f * s, 1.63f, 0.27f),
                      Vector3(0.15f, 0.0f, -0.12f * s));
        // 4-5: eyes, pupils, brows
        add_mesh_part(v, left ? "EyeL" : "EyeR", eye, white, Vector3(0.088f * s, 1.595f, -0.205f), Vector3(0.0f),
                      Vector3(1.0f, 1.15f, 0.7f));
        // The flattened eye ends at -0.205 - 0.035 = -0.24 and the pupil at about -0.249, so the
        // pupil stands out by roughly 0.01. Moving it back by more than that buries it in the
        // white.
        add_mesh_part(v, left ? "PupilL" : "PupilR", pupil, dark, Vector3(0.088f * s, 1.595f, -0.235f), Vector3(0.0f),
                      Vector3(1.0f, 1.15f, 0.6f));
        // The mirrored roll raises the inner ends of the brows and lowers the outer ones.
        add_mesh_part(v, left ? "BrowL" : "BrowR", brow, dark, Vector3(0.088f * s, 1.655f, -0.212f),
                      Vector3(0.0f, 0.0f, -0.22f * s));
        // 7: two short strokes under the nose
        add_mesh_part(v, left ? "StrokeL" : "StrokeR", stroke, dark, Vector3(0.038f * s, 1.49f, -0.228f),
                      Vector3(0.0f, 0.0f, -0.15f * s));
    }
    // 6: the nose
    add_mesh_part(v, "Nose", mesh_box(Vector3(0.035f, 0.05f, 0.03f)), skin, Vector3(0.0f, 1.555f, -0.235f));
    // 8: five blocks on an upward curve make the smile
    const float xs[5] = {-0.085f, -0.045f, 0.0f, 0.045f, 0.085f};
    const float rolls[5] = {-0.42f, -0.2f, 0.0f, 0.2f, 0.42f};
    const MeshPtr block = mesh_box(Vector3(0.05f, 0.02f, 0.02f));
    for (int i = 0; i < 5; i++) {
        // t runs from -1 to 1 across the mouth, and its square lifts both corners alike: the
        // middle block sits at 1.44, the next ones at about 1.447 and the outer ones at 1.465. The
        // rolls tilt each block along that curve.
        const float t = xs[i] / 0.085f;
        add_mesh_part(v, "Smile", block, smile, Vector3(xs[i], 1.44f + 0.025f * t * t, -0.215f),
                      Vector3(0.0f, 0.0f, rolls[i]));
    }
}

// The gold skin trims the headband in gold and pins a medallion to the tunic.
void MainSurvival::_apply_avatar_skin() {
    if (!player_visual) return;
    // Both branches yield a complete material, so switching the skin off restores the red band as
    // well.
    const MaterialPtr band = premium_skin_gold
        ? MeshFactory3D::get_pbr_material("player_headband_gold", color_hex("#fbbf24"), 0.3f, 0.9f, "noise", 2.0f)
        : MeshFactory3D::get_plain_material("player_headband", color_hex("#dc2626"), 0.6f);
    // A piece that is not found, or is not a mesh, is skipped.
    for (const char* name : HEADBAND_PARTS)
        if (auto* m = dynamic_cast<MeshInstance3D*>(player_visual->find_child(name))) m->material = band;
    if (Node* badge = player_visual->find_child("GoldBadge")) badge->visible = premium_skin_gold;
    // Records which skin the avatar now wears, as opposed to premium_skin_gold, which says which
    // one it should wear.
    avatar_gold_shown = premium_skin_gold;
}

// Derives the whole look from the current equipment, the hotbar selection and the skin flag,
// keeping nothing from the previous look, so it can be called again after any change. Before the
// avatar is built it does nothing.
void MainSurvival::_update_player_equipment_visuals() {
    if (!player_visual) return;
    _apply_avatar_skin();

    // 1-2: hats; the caping's cone would be pierced by the hair tufts
    head_mount->free_children();
    const std::string head = _equipped_in("head");
    // The three tufts share one name, so the loop visits all children rather than looking up a
    // single one. Their tips reach about 1.925, while the cone ends at 1.74 + 0.06 + 0.11 = 1.91.
    for (Node* n : player_visual->children())
        if (n->name() == "HairTuft") n->visible = head != "straw_caping";
    if (head == "straw_caping") {
        // Sits a little up so the cone clears the hair.
        add_mesh_part(head_mount, "CapingHat", mesh_cylinder(0.06f, 0.5f, 0.22f),
                      pbr("caping_hat", "#eab308", 0.72f, 0.0f, "planks", 3.0f), Vector3(0.0f, 0.06f, 0.0f));
    } else if (head == "tiger_crown") {
        const MaterialPtr gold = plain("#f59e0b", 0.35f, 0.85f, "#d97706", 0.9f);
        add_mesh_part(head_mount, "CrownBand", mesh_cylinder(0.26f, 0.26f, 0.14f), gold, Vector3(0.0f));
        // Five teeth round the band read as a crown from the follow camera.
        for (int i = 0; i < 5; i++) {
            // Steps of 72 degrees starting at the front: tooth 0 is at (0, -0.25) in x and z,
            // tooth 1 at about (0.238, -0.077). The yaw of -a turns each tooth to face outward
            // from the band.
            const float a = float(i) / 5.0f * 2.0f * PI;
            add_mesh_part(head_mount, "CrownTooth", mesh_prism(Vector3(0.09f, 0.11f, 0.03f)), gold,
                          Vector3(std::sin(a) * 0.25f, 0.12f, -std::cos(a) * 0.25f), Vector3(0.0f, -a, 0.0f));
        }
    }

    // 3: the vest
    const std::string body = _equipped_in("body");
    const VestLook* vest = nullptr;
    for (const VestLook& l : VEST_LOOKS)
        if (body == l.item) vest = &l;
    // Set on every refresh, so taking the vest off hides it; its old material stays on the hidden
    // mesh.
    torso_armor_mesh->visible = vest != nullptr;
    if (vest)
        torso_armor_mesh->material =
            pbr(vest->key, vest->albedo, vest->roughness, vest->metallic, vest->normal_mode, vest->uv_scale);

    // 4: a selected spare takes the place of its slot's item; a weapon wins over a tool
    std::string w = _equipped_in("weapon"), t = _equipped_in("tool");
    // An index outside the hotbar counts as no selection, and the equipped items are shown.
    if (selected_slot >= 0 && selected_slot < int(hotbar.size())) {
        const ItemDef* sel = ItemDB::get(hotbar[size_t(selected_slot)]);
        if (sel && sel->is_equip()) {
            // Only the local ids change, not what is equipped. With a hunting_spear equipped and
            // an iron_pick selected, t becomes iron_pick but the spear is still shown, because
            // weapons are looked up first.
            if (sel->slot == "weapon") w = std::string(sel->id);
            else if (sel->slot == "tool") t = std::string(sel->id);
        }
    }
    const HeldLook* look = find_look(WEAPON_LOOKS, w);
    if (!look) look = find_look(TOOL_LOOKS, t);
    if (!look) look = &BARE_HAND_LOOK;
    // Mesh, rotation and material are all replaced together, even when the pitch is 0, so a tilt
    // or glow from the previous item can't linger.
    hand_tool_mesh->mesh = held_mesh(*look);
    hand_tool_mesh->rotation = Vector3(look->pitch, 0.0f, 0.0f);
    // Metallic above 0.5 gives the smoother 0.35: a hunting_spear at 0.85 shines, while a sekop at
    // 0.4 stays at 0.6.
    hand_tool_mesh->material =
        plain(look->albedo, look->metallic > 0.5f ? 0.35f : 0.6f, look->metallic, look->emission, look->energy);
}
