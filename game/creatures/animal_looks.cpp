// The creatures' looks: ready-made models where they load, small low-poly figures of simple shapes where not.
#include "engine/assets/model.h"
#include "game/world/look_parts.h"
#include "engine/base/rng.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/creatures/animal.h"
#include "game/world/mesh_factory.h"
#include "game/world/mloader.h"
#include <cmath>

namespace {

// Gives a creature its visible figure and its collider capsule. _build_mesh hangs an empty Visual
// node on the body, tries a ready-made model first and otherwise picks a builder by species name,
// which assembles spheres, boxes, capsules and cylinders under that node. Builders also fill
// shared lists and pointers (legs, wings, tail_mesh, collar_mesh) with pivot nodes, so that
// turning one pivot moves the whole limb. Figures face -z, and their ground level is y = 0 except
// for the bat and the wasp, which are centred on the origin. The builders append to the lists, so
// they count on those being empty.
constexpr float HALF_PI = float(M_PI / 2.0);

// The "animal_" prefix keeps these names apart from those of other creature files: "eye" becomes
// "animal_eye" here and "chicken_eye" for the chicken.
MaterialPtr mat(const char* key, const char* hex, float roughness = 0.85f) {
    return MeshFactory3D::get_plain_material(std::string("animal_") + key, color_hex(hex), roughness);
}

// The one colour is passed twice, the second time together with the energy. The separate
// "animal_glow_" prefix keeps a glowing material from sharing a name with a plain one of the same
// key.
MaterialPtr glow(const char* key, const char* hex, float energy = 2.5f) {
    const glm::vec4 c = color_hex(hex);
    return MeshFactory3D::get_plain_material(std::string("animal_glow_") + key, c, 0.4f, c, energy);
}

// A pair of eyes facing forward (-z) at the given centre.
void eyes(Node3D* parent, Vector3 centre, float spread, float size, MaterialPtr m) {
    // The spread is measured from the middle, so 0.09 puts the eyes 0.18 apart. The size is a
    // radius, and a height of twice that keeps the ball round.
    for (float side : {-1.0f, 1.0f})
        add_mesh_part(parent, "Eye", mesh_sphere(size, size * 2.0f, 8, 5), m,
                      centre + Vector3(side * spread, 0.0f, 0.0f));
}

// One row of proportions and colours for a four-legged figure. Hip height, body height and head
// position are all derived from these lengths, so changing leg_len lifts the whole animal instead
// of sinking its feet.
struct QuadLook {
    const char* key;
    const char *body, *belly, *leg;
    float body_len, body_radius, leg_len, neck_up;
};

}  // namespace

// Visual has to exist before anything else here, because the model loader and the builders both
// attach to it. A loaded model ends the method early, having set its own capsule and collar.
void Animal3D::_build_mesh() {
    visual = make_child<Node3D>("Visual");
    const SpeciesInfo& info = species_info(species);
    if (_load_model(info)) return;

    // the procedural figure stands on the table's capsule for creatures that never had a model
    const bool own_figure = info.model[0] == '\0';
    // The table's capsule fits the model, so a species whose model failed to load gets a general
    // one instead: 0.42 wide in radius, 1.2 high and centred at 0.6, half its height. Species with
    // an empty model path use the table's numbers, which describe the figure built below.
    radius = own_figure ? info.radius : 0.42f;
    height = own_figure ? info.height : 1.2f;
    shape_offset = Vector3(0.0f, own_figure ? info.centre : 0.6f, 0.0f);

    // Names are matched one by one, and a name not listed ends in the last branch as a plain
    // quadruped. DRAGON is excluded there and leaves with an empty Visual. The 1.24 enlarges only
    // the tiger's figure, not its capsule.
    if (species == "TIGER") _build_quadruped(1.24f);
    else if (species == "SKELETON" || species == "PIRATE_SKELETON") _build_skeleton();
    else if (species == "SLIME") _build_slime();
    else if (species == "BAT") _build_bat();
    else if (species == "SNAKE") _build_snake();
    else if (species == "WASP") _build_wasp();
    else if (species == "FROG") _build_frog();
    else if (species == "RAT") _build_rat();
    else if (species == "SPIDER") _build_spider();
    else if (species != "DRAGON") _build_quadruped(1.0f);
    // Only the procedural deer gets here; a deer with a model had its collar built in _load_model,
    // so there is one collar either way.
    if (species == "DEER") _build_collar();
}

// Returns false before changing any member, so the caller can go on to build a figure on the still
// empty Visual.
bool Animal3D::_load_model(const SpeciesInfo& info) {
    if (info.model[0] == '\0') return false;
    std::string path = info.model;
    // The random number is drawn for deer only, as the name is tested first. The stag keeps the
    // deer's table row, so its capsule and turning must suit both models.
    if (species == "DEER" && Rng::global().randf() < 0.5) path = "animals/Stag.glb";
    std::unique_ptr<Node3D> loaded = MLoader::load_glb(path);
    if (!loaded) return false;
    // The half turn is put on the model node and not on Visual, so Visual and whatever else hangs
    // from it still face -z.
    if (info.model_turned) loaded->rotation.y = float(M_PI);
    // Ownership passes to Visual here; the model member is only a plain pointer into the tree.
    model = visual->add_child(std::move(loaded));
    if (species == "DEER") visual->scale = Vector3(2.5f);
    anim_player = MLoader::find_anim_player(model);
    // The capsule belongs to the body, above Visual in the tree, so the deer's scale of 2.5 does
    // not enlarge it and the table must hold full-size numbers.
    radius = info.radius;
    height = info.height;
    shape_offset = Vector3(0.0f, info.centre, 0.0f);
    // Must come after the model pointer is set, since the collar's position depends on it.
    if (species == "DEER") _build_collar();
    return true;
}

void Animal3D::_build_collar() {
    // Visual's scale multiplies these offsets: 0.55 becomes 1.375 and -0.2 becomes -0.5, the same
    // forward distance the procedural deer uses directly. The ring itself grows 2.5 times as well.
    const float neck_y = model ? 0.55f : 1.02f;  // a model deer is scaled 2.5 times
    collar_mesh = add_mesh_part(visual, "Collar", mesh_torus(0.13f, 0.19f, 16, 6), glow("collar", "#38bdf8", 3.0f),
                                {0.0f, neck_y, model ? -0.2f : -0.5f}, {HALF_PI * 0.6f, 0.0f, 0.0f});
    // The flag is read once, at building time. An untamed deer still carries a hidden collar, so
    // taming needs only to make it visible.
    collar_mesh->visible = is_tamed;
}

// Capsule body, head, snout, tail and four legs; deer, boar, tiger and the canines differ in detail.
void Animal3D::_build_quadruped(float size_mult) {
    // The code below picks rows by position, so a new row must not shift the existing ones. Each
    // row gives the key, the three colours, then body length, body radius, leg length and neck
    // rise.
    static const QuadLook LOOKS[] = {
        {"deer", "#d97706", "#fde68a", "#92400e", 0.95f, 0.24f, 0.62f, 0.32f},
        {"boar", "#57534e", "#78716c", "#292524", 0.9f, 0.33f, 0.42f, 0.05f},
        {"tiger", "#ea580c", "#fed7aa", "#c2410c", 1.05f, 0.27f, 0.5f, 0.12f},
        {"wolf", "#57534e", "#d6d3d1", "#44403c", 0.95f, 0.24f, 0.55f, 0.18f},
        {"fox", "#c2410c", "#fff7ed", "#292524", 0.7f, 0.19f, 0.4f, 0.1f},
        {"other", "#57534e", "#78716c", "#44403c", 0.9f, 0.26f, 0.5f, 0.1f},
    };
    // Starting from the last row means a species without its own entry still has valid
    // proportions.
    const QuadLook* look = &LOOKS[5];
    if (species == "DEER") look = &LOOKS[0];
    else if (species == "BOAR") look = &LOOKS[1];
    else if (species == "TIGER") look = &LOOKS[2];
    else if (species == "WOLF") look = &LOOKS[3];
    else if (species == "FOX") look = &LOOKS[4];
    const std::string k = look->key;

    // The scale sits on a node of its own, so all the sizes below can be written for an unscaled
    // animal.
    Node3D* fig = add_pivot(visual, "Figure", Vector3(0.0f));
    fig->scale = Vector3(size_mult);
    MaterialPtr body = mat((k + "_body").c_str(), look->body);
    MaterialPtr belly = mat((k + "_belly").c_str(), look->belly);
    MaterialPtr leg_m = mat((k + "_leg").c_str(), look->leg);
    // The 0.02 is the gap left under the feet. For the deer the hips are at 0.64, the body's
    // middle at 0.64 + 0.24 * 0.55 = 0.772, and half the length is 0.475.
    const float hip_y = look->leg_len + 0.02f;
    const float body_y = hip_y + look->body_radius * 0.55f;
    const float half = look->body_len * 0.5f;

    // A capsule stands upright by default, so a quarter turn about x lays it along z. Adding two
    // radii for the round ends leaves body_len as the straight part: 0.95 + 0.48 = 1.43 for the
    // deer.
    add_mesh_part(fig, "Body", mesh_capsule(look->body_radius, look->body_len + look->body_radius * 2.0f, 12, 6), body,
                  {0.0f, body_y, 0.0f}, {HALF_PI, 0.0f, 0.0f});
    // With 0.8 of the radius and lowered by 0.3 of it, the belly reaches 1.1 radii down. It
    // therefore shows only as a pale strip under the body and stays hidden at the sides.
    add_mesh_part(fig, "Belly", mesh_capsule(look->body_radius * 0.8f, look->body_len + 0.2f, 10, 4), belly,
                  {0.0f, body_y - look->body_radius * 0.3f, 0.0f}, {HALF_PI, 0.0f, 0.0f});

    // neck and head sit forward and up; the snout points along -z
    Node3D* head = add_pivot(fig, "Head", {0.0f, body_y + look->neck_up + 0.12f, -half - 0.18f});
    // The test is strict, so the fox and the default row at exactly 0.1, and the boar at 0.05,
    // have their heads set straight onto the body.
    if (look->neck_up > 0.1f)
        add_mesh_part(fig, "Neck", mesh_cylinder(0.1f, 0.14f, look->neck_up + 0.25f, 8), body,
                      {0.0f, body_y + look->neck_up * 0.5f, -half - 0.05f}, {-0.5f, 0.0f, 0.0f});
    const float head_r = species == "BOAR" ? 0.24f : 0.19f;
    add_mesh_part(head, "Skull", mesh_sphere(head_r, head_r * 2.0f, 12, 8), body, Vector3(0.0f));
    const bool long_snout = species == "WOLF" || species == "FOX" || species == "DEER";
    // The snout's middle is 0.06 in front of the skull, so its front face lies at 0.2 for the long
    // one and 0.16 for the short one. The nose below uses these same two numbers to sit on that
    // face.
    add_mesh_part(head, "Snout", mesh_box({0.15f, 0.13f, long_snout ? 0.28f : 0.2f}),
                  species == "BOAR" ? mat("boar_snout", "#a8a29e") : belly, {0.0f, -0.05f, -head_r - 0.06f});
    add_mesh_part(head, "Nose", mesh_sphere(0.045f, 0.09f, 8, 4), mat("nose", "#1c1917"),
                  {0.0f, -0.02f, -head_r - (long_snout ? 0.2f : 0.16f)});
    if (species == "TIGER")
        eyes(head, {0.0f, 0.06f, -head_r * 0.85f}, 0.09f, 0.04f, glow("tiger_eye", "#facc15", 3.0f));
    else eyes(head, {0.0f, 0.06f, -head_r * 0.85f}, 0.09f, 0.03f, mat("eye", "#0c0a09", 0.2f));

    // ears: pointed for canines and cats, leaves for deer and boar
    for (float side : {-1.0f, 1.0f}) {
        // A top radius of zero with four sides makes a small pyramid for the pointed ear. The roll
        // takes the opposite sign of the side, which leans both ears outward.
        const bool pointed = species == "WOLF" || species == "FOX" || species == "TIGER";
        add_mesh_part(head, "Ear", pointed ? mesh_cylinder(0.0f, 0.07f, 0.16f, 4) : mesh_box({0.06f, 0.14f, 0.03f}),
                      body, {side * 0.11f, head_r * 0.9f, 0.02f}, {0.0f, 0.0f, -side * 0.35f});
    }
    if (species == "DEER") {
        MaterialPtr antler = mat("antler", "#f5f5f4", 0.6f);
        for (float side : {-1.0f, 1.0f}) {
            // Beam and tines hang from one pivot, so a single roll leans the whole antler outward.
            // The beam's middle is at 0.21, half its length, which puts its foot on the skull and
            // its top at 0.42, where the last tine sits.
            Node3D* a = add_pivot(head, "Antler", {side * 0.07f, head_r * 0.9f, 0.0f});
            a->rotation.z = -side * 0.45f;
            add_mesh_part(a, "Beam", mesh_cylinder(0.02f, 0.03f, 0.42f, 5), antler, {0.0f, 0.21f, 0.0f});
            add_mesh_part(a, "Tine", mesh_cylinder(0.015f, 0.022f, 0.2f, 5), antler, {side * -0.05f, 0.28f, -0.05f},
                          {-0.6f, 0.0f, side * 0.5f});
            add_mesh_part(a, "Tine", mesh_cylinder(0.012f, 0.02f, 0.16f, 5), antler, {0.0f, 0.42f, 0.04f},
                          {0.5f, 0.0f, 0.0f});
        }
    }
    if (species == "BOAR") {
        MaterialPtr ivory = mat("tusk", "#fafaf9", 0.5f);
        for (float side : {-1.0f, 1.0f})
            add_mesh_part(head, "Tusk", mesh_cylinder(0.0f, 0.03f, 0.16f, 5), ivory,
                          {side * 0.09f, -0.06f, -head_r - 0.1f}, {0.0f, 0.0f, side * 0.35f});
        // The bristles belong to the figure and not to the head, because they run along the back
        // for the full body length.
        add_mesh_part(fig, "Bristles", mesh_box({0.08f, 0.1f, look->body_len}), mat("boar_bristle", "#292524"),
                      {0.0f, body_y + look->body_radius + 0.02f, -0.05f});
    }
    if (species == "TIGER") {
        MaterialPtr stripe = mat("tiger_stripe", "#0c0a09");
        // thin bands, leaning back a little, so the hide reads as striped rather than ringed
        for (int i = 0; i < 5; i++) {
            // Spreads five bands evenly from just behind the chest to the rump. With a length of
            // 1.05 they start at -0.405 and step by 0.2325, so the last one lands on 0.525, the
            // end of the straight part.
            const float z = -half + 0.12f + float(i) * (look->body_len - 0.12f) / 4.0f;
            // The ring runs from 0.94 to 1.07 of the body radius, so its inner edge is buried and
            // the rest stands out of the hide. The 0.4 squeezes it along its own axis into a thin
            // band.
            add_mesh_part(fig, "Stripe", mesh_torus(look->body_radius * 0.94f, look->body_radius * 1.07f, 14, 4),
                          stripe, {0.0f, body_y + 0.02f, z}, {HALF_PI + 0.3f, 0.0f, 0.0f}, {1.0f, 0.4f, 1.0f});
        }
        add_mesh_part(head, "Stripe", mesh_box({0.04f, 0.03f, 0.18f}), stripe, {0.0f, head_r * 0.95f, 0.0f});
    }

    // four legs hang from hip pivots, so swinging them turns about the hip
    for (int i = 0; i < 4; i++) {
        // The loop runs front-left, front-right, back-left, back-right. The swap after it
        // exchanges the last two, so front-left and back-right end up at the even indices 0 and 2.
        // It relies on the list having been empty, since it names places 2 and 3 directly.
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        const float front = (i < 2) ? -1.0f : 1.0f;
        Node3D* hip = add_pivot(fig, "Leg", {side * look->body_radius * 0.6f, hip_y, front * (half - 0.05f)});
        // Hanging the shin by half its length puts its top on the pivot and its foot at 0.02 above
        // the ground.
        add_mesh_part(hip, "Shin", mesh_cylinder(0.045f, 0.06f, look->leg_len, 6), leg_m,
                      {0.0f, -look->leg_len * 0.5f, 0.0f});
        legs.push_back(hip);
    }
    // diagonal pairs step together: front-left with back-right
    std::swap(legs[2], legs[3]);

    // The pivot is the root of the tail, sunk a little into the rounded rump so that no gap opens
    // when it turns.
    tail_mesh = add_pivot(fig, "Tail", {0.0f, body_y + 0.08f, half + look->body_radius * 0.7f});
    if (species == "DEER") {
        add_mesh_part(tail_mesh, "Tuft", mesh_sphere(0.07f, 0.12f, 8, 4), mat("deer_tail", "#fafaf9"),
                      {0.0f, 0.02f, 0.04f});
    } else if (species == "FOX" || species == "WOLF") {
        const bool fox = species == "FOX";
        add_mesh_part(tail_mesh, "Brush", mesh_capsule(fox ? 0.09f : 0.08f, 0.5f, 8, 4), body, {0.0f, -0.1f, 0.2f},
                      {1.1f, 0.0f, 0.0f});
        if (fox) add_mesh_part(tail_mesh, "Tip", mesh_sphere(0.08f, 0.14f, 8, 4), belly, {0.0f, -0.2f, 0.4f});
    } else {
        // Shared by tiger, boar and the default row: only the tiger has a long tail in the body
        // colour, the others a short one in the leg colour.
        add_mesh_part(tail_mesh, "Tail", mesh_cylinder(0.02f, 0.04f, species == "TIGER" ? 0.7f : 0.3f, 5),
                      species == "TIGER" ? body : leg_m, {0.0f, -0.1f, 0.15f}, {1.0f, 0.0f, 0.0f});
    }
}

// Bone-white skull, ribs and limbs with red eyes; the pirate wears a red bandana and a cutlass.
void Animal3D::_build_skeleton() {
    const bool pirate = species == "PIRATE_SKELETON";
    MaterialPtr bone = mat("bone", "#f5f5f0", 0.7f);
    add_mesh_part(visual, "Skull", mesh_sphere(0.2f, 0.36f, 12, 8), bone, {0.0f, 1.6f, 0.0f});
    add_mesh_part(visual, "Jaw", mesh_box({0.22f, 0.08f, 0.18f}), bone, {0.0f, 1.44f, -0.03f});
    eyes(visual, {0.0f, 1.6f, -0.14f}, 0.06f, 0.035f, glow("red_eye", "#ef4444", 3.5f));
    add_mesh_part(visual, "Spine", mesh_cylinder(0.045f, 0.045f, 0.6f, 6), bone, {0.0f, 1.1f, 0.0f});
    // The ribs are flat rings around the spine, stepping down from 1.32 to 1.05 while the outer
    // radius shrinks from 0.16 to 0.13, which narrows the chest towards the waist.
    for (int i = 0; i < 4; i++)
        add_mesh_part(visual, "Rib", mesh_torus(0.1f, 0.16f - float(i) * 0.01f, 12, 4), bone,
                      {0.0f, 1.32f - float(i) * 0.09f, -0.02f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.8f, 0.8f});
    add_mesh_part(visual, "Pelvis", mesh_box({0.3f, 0.1f, 0.14f}), bone, {0.0f, 0.8f, 0.0f});
    for (int i = 0; i < 2; i++) {
        const float side = i == 0 ? -1.0f : 1.0f;
        // A bone of 0.76 hanging from a hip at 0.78 ends 0.02 above the ground.
        Node3D* hip = add_pivot(visual, "Leg", {side * 0.1f, 0.78f, 0.0f});
        add_mesh_part(hip, "Bone", mesh_cylinder(0.045f, 0.04f, 0.76f, 5), bone, {0.0f, -0.38f, 0.0f});
        legs.push_back(hip);
    }
    for (int i = 0; i < 2; i++) {
        // The sides run in the opposite order from the legs, so the list becomes left leg, right
        // leg, right arm, left arm, and each arm shares even or odd places with the opposite leg.
        const float side = i == 0 ? 1.0f : -1.0f;
        Node3D* shoulder = add_pivot(visual, "Arm", {side * 0.2f, 1.36f, 0.0f});
        shoulder->rotation.z = side * 0.12f;
        add_mesh_part(shoulder, "Bone", mesh_cylinder(0.04f, 0.035f, 0.62f, 5), bone, {0.0f, -0.31f, 0.0f});
        legs.push_back(shoulder);  // the right arm swings with the left leg
    }
    if (pirate) {
        add_mesh_part(visual, "Bandana", mesh_cylinder(0.17f, 0.18f, 0.1f, 12), mat("bandana", "#dc2626"),
                      {0.0f, 1.68f, 0.0f});
        add_mesh_part(visual, "Knot", mesh_box({0.06f, 0.12f, 0.04f}), mat("bandana", "#dc2626"), {0.05f, 1.6f, 0.18f},
                      {0.3f, 0.0f, 0.4f});
        // Index 3 is the arm added last, at x = -0.2, so this must come after both loops. The
        // blade sits at the lower end of the arm bone, 0.62 down, and reaches from 0.55 in front
        // of the hand to 0.05 behind it.
        add_mesh_part(legs[3], "Cutlass", mesh_box({0.03f, 0.06f, 0.6f}), mat("steel", "#cbd5e1", 0.3f),
                      {0.0f, -0.62f, -0.25f});
    }
}

// A glossy green blob with dark eyes; the whole visual bobs while it moves.
void Animal3D::_build_slime() {
    // Asks for the material directly, because glow() would repeat the base colour where this one
    // wants a darker second colour. The slime adds no legs or wings to the lists.
    auto m = MeshFactory3D::get_plain_material("animal_slime", color_hex("#22c55e"), 0.12f, color_hex("#14532d"), 0.6f);
    add_mesh_part(visual, "Blob", mesh_sphere(0.45f, 0.6f, 16, 8), m, {0.0f, 0.3f, 0.0f});
    add_mesh_part(visual, "Shine", mesh_sphere(0.09f, 0.12f, 8, 4), mat("slime_shine", "#dcfce7", 0.05f),
                  {-0.16f, 0.5f, -0.22f});
    eyes(visual, {0.0f, 0.4f, -0.4f}, 0.13f, 0.06f, mat("slime_eye", "#052e16", 0.2f));
}

// A dark indigo body with two wide wings and red eyes; it flies at head height.
void Animal3D::_build_bat() {
    MaterialPtr fur = mat("bat_fur", "#312e81");
    MaterialPtr skin = mat("bat_wing", "#1e1b4b");
    // Scales everything below, so the sizes here are smaller than what is seen: a wing tip at 0.1
    // + 0.85 = 0.95 ends up 1.33 from the middle.
    visual->scale = Vector3(1.4f);
    add_mesh_part(visual, "Body", mesh_capsule(0.14f, 0.42f, 10, 5), fur, {0.0f, 0.0f, 0.0f});
    add_mesh_part(visual, "Head", mesh_sphere(0.12f, 0.22f, 10, 6), fur, {0.0f, 0.22f, -0.04f});
    for (float side : {-1.0f, 1.0f})
        add_mesh_part(visual, "Ear", mesh_cylinder(0.0f, 0.05f, 0.12f, 4), fur, {side * 0.06f, 0.36f, -0.04f});
    eyes(visual, {0.0f, 0.24f, -0.14f}, 0.05f, 0.025f, glow("red_eye", "#ef4444", 3.5f));
    for (int i = 0; i < 2; i++) {
        const float side = i == 0 ? -1.0f : 1.0f;
        // The wing turns about the shoulder. The membrane covers 0.02 to 0.64 from the pivot and
        // the tip 0.55 to 0.85; the overlap hides the seam.
        Node3D* shoulder = add_pivot(visual, "Wing", {side * 0.1f, 0.08f, 0.0f});
        add_mesh_part(shoulder, "Membrane", mesh_box({0.62f, 0.02f, 0.36f}), skin, {side * 0.33f, 0.0f, 0.05f});
        add_mesh_part(shoulder, "Tip", mesh_prism({0.3f, 0.02f, 0.3f}), skin, {side * 0.7f, 0.0f, 0.08f});
        wings.push_back(shoulder);
    }
}

// A green coil of spheres with a yellow belly stripe, flicking a red tongue.
void Animal3D::_build_snake() {
    MaterialPtr scales = mat("snake", "#4d7c0f", 0.5f);
    MaterialPtr band = mat("snake_band", "#facc15", 0.5f);
    // Nine balls follow a sine curve backwards, 0.14 apart, while the radius falls from 0.11 to
    // 0.054. Each is centred slightly lower than half its height, so it rests on the ground
    // without a gap. Balls 1, 4 and 7 are yellow.
    for (int i = 0; i < 9; i++) {
        const float t = float(i);
        const float r = 0.11f - t * 0.007f;
        add_mesh_part(visual, "Coil", mesh_sphere(r, r * 1.7f, 10, 6), (i % 3 == 1) ? band : scales,
                      {std::sin(t * 0.9f) * 0.16f, r * 0.8f, t * 0.14f});
    }
    Node3D* head = add_pivot(visual, "Head", {0.0f, 0.2f, -0.16f});
    add_mesh_part(head, "Skull", mesh_box({0.17f, 0.1f, 0.22f}), scales, Vector3(0.0f), {0.15f, 0.0f, 0.0f});
    eyes(head, {0.0f, 0.05f, -0.06f}, 0.07f, 0.025f, glow("snake_eye", "#fde047", 2.0f));
    add_mesh_part(head, "Tongue", mesh_box({0.02f, 0.005f, 0.12f}), mat("tongue", "#dc2626"), {0.0f, -0.02f, -0.16f});
    // The 8.1 is 9 * 0.9, the next step of the coil's sine, so the tail continues the curve where
    // a tenth ball would be. Changing the ball count or the 0.9 means changing this too.
    tail_mesh = add_pivot(visual, "Tail", {std::sin(8.1f) * 0.16f, 0.04f, 1.2f});
    add_mesh_part(tail_mesh, "Tip", mesh_cylinder(0.0f, 0.05f, 0.22f, 6), scales, {0.0f, 0.0f, 0.1f},
                  {HALF_PI, 0.0f, 0.0f});
}

// A striped yellow-and-black sting with glassy wings; it hovers, so its figure sits at the body's origin.
void Animal3D::_build_wasp() {
    MaterialPtr yellow = mat("wasp_yellow", "#facc15", 0.4f);
    MaterialPtr black = mat("wasp_black", "#1c1917", 0.4f);
    add_mesh_part(visual, "Thorax", mesh_sphere(0.1f, 0.18f, 10, 6), black, {0.0f, 0.0f, 0.0f});
    add_mesh_part(visual, "Head", mesh_sphere(0.08f, 0.15f, 10, 6), yellow, {0.0f, 0.02f, -0.15f});
    eyes(visual, {0.0f, 0.04f, -0.2f}, 0.05f, 0.03f, mat("wasp_eye", "#7f1d1d", 0.1f));
    // Three balls run back and down, yellow, black, yellow, with radii 0.11, 0.09 and 0.07,
    // leading to the sting behind them.
    for (int i = 0; i < 3; i++)
        add_mesh_part(visual, "Abdomen", mesh_sphere(0.11f - float(i) * 0.02f, 0.18f, 10, 6),
                      (i % 2 == 0) ? yellow : black, {0.0f, -0.03f - float(i) * 0.03f, 0.14f + float(i) * 0.1f});
    // The turn of 1.9 is a little more than a quarter circle, so the point aims backwards and
    // slightly down.
    add_mesh_part(visual, "Sting", mesh_cylinder(0.0f, 0.03f, 0.1f, 5), black, {0.0f, -0.12f, 0.45f},
                  {1.9f, 0.0f, 0.0f});
    auto glass = MeshFactory3D::get_plain_material("animal_wasp_wing", glm::vec4(0.9f, 0.95f, 1.0f, 1.0f), 0.1f,
                                                   glm::vec4(0.7f, 0.85f, 1.0f, 1.0f), 0.5f);
    for (int i = 0; i < 2; i++) {
        const float side = i == 0 ? -1.0f : 1.0f;
        Node3D* root = add_pivot(visual, "Wing", {side * 0.06f, 0.08f, 0.0f});
        add_mesh_part(root, "Membrane", mesh_box({0.3f, 0.01f, 0.12f}), glass, {side * 0.16f, 0.0f, 0.04f});
        wings.push_back(root);
    }
}

// A squat green frog with bulging eyes and folded hind legs.
void Animal3D::_build_frog() {
    MaterialPtr green = mat("frog", "#16a34a", 0.35f);
    MaterialPtr pale = mat("frog_belly", "#bbf7d0", 0.5f);
    add_mesh_part(visual, "Body", mesh_sphere(0.2f, 0.26f, 12, 6), green, {0.0f, 0.14f, 0.0f}, {0.0f, 0.0f, 0.0f},
                  {1.0f, 1.0f, 1.2f});
    add_mesh_part(visual, "Belly", mesh_sphere(0.16f, 0.16f, 10, 5), pale, {0.0f, 0.1f, -0.05f});
    for (float side : {-1.0f, 1.0f}) {
        add_mesh_part(visual, "EyeBall", mesh_sphere(0.07f, 0.14f, 8, 5), green, {side * 0.1f, 0.27f, -0.14f});
        add_mesh_part(visual, "Pupil", mesh_sphere(0.035f, 0.07f, 6, 4), mat("frog_pupil", "#0c0a09", 0.1f),
                      {side * 0.11f, 0.29f, -0.2f});
    }
    // Front legs come first, then hind ones, left before right. The hind shins are long and low,
    // 0.26 against 0.08, which gives the folded look.
    for (int i = 0; i < 4; i++) {
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        const bool hind = i >= 2;
        Node3D* hip = add_pivot(visual, "Leg", {side * 0.15f, 0.1f, hind ? 0.12f : -0.12f});
        add_mesh_part(hip, "Shin", mesh_box({0.07f, hind ? 0.08f : 0.1f, hind ? 0.26f : 0.08f}), green,
                      {side * 0.04f, -0.05f, hind ? 0.05f : 0.0f});
        legs.push_back(hip);
    }
}

// A small grey rat with round pink ears and a long bare tail.
void Animal3D::_build_rat() {
    MaterialPtr fur = mat("rat", "#71717a");
    MaterialPtr pink = mat("rat_pink", "#f9a8d4", 0.6f);
    add_mesh_part(visual, "Body", mesh_capsule(0.11f, 0.42f, 10, 5), fur, {0.0f, 0.14f, 0.0f}, {HALF_PI, 0.0f, 0.0f});
    add_mesh_part(visual, "Head", mesh_sphere(0.09f, 0.16f, 10, 6), fur, {0.0f, 0.17f, -0.23f});
    // The negative quarter turn brings the narrow end to the front, at about -0.375, where the
    // nose then covers it.
    add_mesh_part(visual, "Snout", mesh_cylinder(0.01f, 0.05f, 0.09f, 6), fur, {0.0f, 0.15f, -0.33f},
                  {-HALF_PI, 0.0f, 0.0f});
    add_mesh_part(visual, "Nose", mesh_sphere(0.02f, 0.04f, 6, 4), pink, {0.0f, 0.15f, -0.38f});
    for (float side : {-1.0f, 1.0f})
        add_mesh_part(visual, "Ear", mesh_cylinder(0.06f, 0.06f, 0.015f, 10), pink, {side * 0.07f, 0.26f, -0.2f},
                      {HALF_PI, 0.0f, 0.0f});
    eyes(visual, {0.0f, 0.2f, -0.3f}, 0.05f, 0.018f, mat("eye", "#0c0a09", 0.2f));
    for (int i = 0; i < 4; i++) {
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        Node3D* hip = add_pivot(visual, "Leg", {side * 0.07f, 0.08f, i < 2 ? -0.12f : 0.12f});
        add_mesh_part(hip, "Paw", mesh_cylinder(0.02f, 0.025f, 0.08f, 5), pink, {0.0f, -0.04f, 0.0f});
        legs.push_back(hip);
    }
    // The thin end points back, and the extra 0.15 beyond a quarter turn lets the tail droop. Its
    // thick end lies at the pivot, so it swings from the root.
    tail_mesh = add_pivot(visual, "Tail", {0.0f, 0.12f, 0.24f});
    add_mesh_part(tail_mesh, "Tail", mesh_cylinder(0.005f, 0.018f, 0.45f, 5), pink, {0.0f, 0.0f, 0.22f},
                  {HALF_PI + 0.15f, 0.0f, 0.0f});
}

// A dark, hairy cave spider on eight bent legs, with a cluster of red eyes.
void Animal3D::_build_spider() {
    MaterialPtr black = mat("spider", "#292524", 0.6f);
    visual->scale = Vector3(1.3f);
    add_mesh_part(visual, "Abdomen", mesh_sphere(0.3f, 0.48f, 12, 8), black, {0.0f, 0.42f, 0.25f});
    add_mesh_part(visual, "Mark", mesh_box({0.12f, 0.02f, 0.18f}), mat("spider_mark", "#b91c1c"), {0.0f, 0.66f, 0.28f});
    add_mesh_part(visual, "Head", mesh_sphere(0.18f, 0.28f, 10, 6), black, {0.0f, 0.36f, -0.12f});
    eyes(visual, {0.0f, 0.42f, -0.27f}, 0.05f, 0.03f, glow("red_eye", "#ef4444", 3.5f));
    eyes(visual, {0.0f, 0.47f, -0.25f}, 0.09f, 0.02f, glow("red_eye", "#ef4444", 3.5f));
    for (int i = 0; i < 8; i++) {
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        // Whole-number division gives the pair and the remainder the side: leg 5 is in pair 2 on
        // the right, at z = -0.22 + 0.24 = 0.02.
        const float z = -0.22f + float(i / 2) * 0.12f;
        Node3D* hip = add_pivot(visual, "Leg", {side * 0.14f, 0.4f, z});
        // Multiplying by the side makes the two legs of a pair mirror images; the yaw grows from
        // pair to pair in steps of 0.3.
        hip->rotation.y = side * (float(i / 2) - 1.5f) * 0.3f;
        add_mesh_part(hip, "Upper", mesh_cylinder(0.025f, 0.03f, 0.38f, 5), black, {side * 0.16f, 0.1f, 0.0f},
                      {0.0f, 0.0f, side * 1.0f});
        add_mesh_part(hip, "Lower", mesh_cylinder(0.015f, 0.025f, 0.5f, 5), black, {side * 0.4f, -0.15f, 0.0f},
                      {0.0f, 0.0f, -side * 0.35f});
        legs.push_back(hip);
    }
}
