// The looks of the harvest nodes: ready-made models where they load, sculpted shapes where not.
#include "engine/base/rng.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/world/harvest_node.h"
#include "game/world/mesh_factory.h"
#include "game/world/mloader.h"
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

// Adds one mesh child under parent and returns it; the parent owns the node, so the returned
// pointer is only borrowed. The position, scale and rotation are local to that parent, which is
// why parts hung on a tilted pivot tilt with it.
MeshInstance3D* add_part(Node3D* parent, const char* name, MeshPtr mesh, MaterialPtr mat, Vector3 pos,
                         Vector3 scale = Vector3(1.0f), Vector3 rot = Vector3(0.0f)) {
    auto* mi = parent->make_child<MeshInstance3D>(name);
    mi->mesh = std::move(mesh);
    mi->material = std::move(mat);
    mi->position = pos;
    mi->scale = scale;
    mi->rotation = rot;
    return mi;
}

// |trunc(x * a + z * b)| mod m: a stable per-spot choice of model and colour.
int spot_pick(Vector3 p, double a, double b, int m) {
    // The sum is truncated, made positive and reduced, so the result lies in 0 to m - 1 and
    // negative coordinates are fine. With weights 13.7 and 7.1, the spot x = 10, z = 21 gives
    // 286.1, so 286: pick 1 of 5 and pick 1 of 3. No generator is drawn from, so a node looks the
    // same whenever it is rebuilt at that spot. The position must be set before the look is built.
    return int(std::llabs((long long)std::trunc(p.x * a + p.z * b)) % m);
}

// Ore and crystal show through the grey of a rock model: its faces take the kind's hue. Every load
// of a model shares its materials, so this rock tints copies of them: one copy per material, and
// each face that uses it tints it again, as the faces of one rock always shared their material.
void tint_model(Node* n, glm::vec4 tint, std::map<const Material*, MaterialPtr>& copies) {
    if (auto* mi = dynamic_cast<MeshInstance3D*>(n); mi && mi->material) {
        MaterialPtr& own = copies[mi->material.get()];
        if (!own) own = std::make_shared<Material>(*mi->material);
        // The tint multiplies, so it compounds over faces that share a material: with a red factor
        // of 1.35, two such faces end at 1.35 * 1.35 = 1.82 times the original red, and both show
        // it because they hold the same copy.
        own->albedo *= tint;
        mi->material = own;
    }
    // The one map goes down the whole tree, so faces in different branches still find the same
    // copy.
    for (int i = 0; i < n->child_count(); i++) tint_model(n->child(i), tint, copies);
}

// Starts a fresh map for each model, so no two rocks share a tinted copy. Call it once per model:
// a second call would copy the tinted materials and tint them again.
void tint_model(Node* n, glm::vec4 tint) {
    std::map<const Material*, MaterialPtr> copies;
    tint_model(n, tint, copies);
}

// A berry's shadow is a few texels of the sun's map, blurred: four facets round cast it as well as eight.
MeshPtr berry_mesh() {
    MeshPtr m = mesh_sphere(0.075f, 0.15f, 8, 4);
    // A shadow mesh that is already set is kept, so a sphere handed out more than once is not
    // given a new one each time.
    if (!m->shadow) m->shadow = mesh_sphere(0.075f, 0.15f, 4, 2);
    return m;
}

MaterialPtr bark_material() {
    return MeshFactory3D::get_pbr_material("hn_bark", color_hex("#7a5230"), 0.92f, 0.0f, "bark", 2.0f);
}

}  // namespace

void HarvestNode3D::_build_visual() {
    // The name is taken from the kind table, not from the field: an unknown kind resolves to BUSH
    // there, while the raw string would match no branch and end up as a rock. Iron and crystal
    // rocks reach the last branch on purpose.
    const std::string k = kind_info(kind).kind;
    if (k == "TREE") _build_tree_look();
    else if (k == "PALM") _build_palm_look();
    else if (k == "BUSH") _build_bush_look();
    else _build_rock_look();
}

void HarvestNode3D::_build_tree_look() {
    // Picks run from 0 to 4 while the model files are numbered from 1 to 5, hence the + 1. A null
    // model means it did not load, and the sculpted tree below is built instead.
    const std::string path = "nature/CommonTree_" + std::to_string(spot_pick(position, 13.7, 7.1, 5) + 1) + ".gltf";
    if (std::unique_ptr<Node3D> model = MLoader::load_glb(path)) {
        visual->add_child(std::move(model));
        return;
    }
    add_part(visual, "Trunk", MeshFactory3D::get_sculpted_trunk_mesh(), bark_material(), {0.0f, 1.35f, 0.0f});

    static const char* const LEAF_COLORS[] = {"#2e8b47", "#22763a", "#1e6b32"};
    const int leaf = spot_pick(position, 13.7, 7.1, 3);
    MaterialPtr leaves = MeshFactory3D::get_foliage_material("hn_tree_leaves_" + std::to_string(leaf),
                                                             color_hex(LEAF_COLORS[leaf]), 0.13f);
    struct Blob {
        float radius;
        Vector3 at;
    };
    // The spheres overlap so that no gap shows between them: the lowest spans heights 1.50 to
    // 4.60, the middle one 2.87 to 5.23 and the top one 4.03 to 5.67.
    static const Blob CANOPY[] = {
        {1.55f, {0.12f, 3.05f, 0.06f}},
        {1.18f, {-0.16f, 4.05f, 0.14f}},
        {0.82f, {0.08f, 4.85f, -0.10f}},
    };
    for (const Blob& b : CANOPY)
        add_part(visual, "Leaves", mesh_sphere(b.radius, b.radius * 2.0f, 20, 10), leaves, b.at);
}

void HarvestNode3D::_build_palm_look() {
    // The whole palm leans a little; the crown sits on the trunk's top at 2.85 m.
    auto* lean = visual->make_child<Node3D>("Lean");
    // About 9 degrees. Trunk and crown are both children of this pivot, so they stay joined
    // whatever the angle.
    lean->rotation.z = 0.16f;
    add_part(lean, "Trunk", MeshFactory3D::get_sculpted_trunk_mesh(), bark_material(), {0.0f, 1.43f, 0.0f},
             {0.62f, 1.06f, 0.62f});

    auto* crown = lean->make_child<Node3D>("Crown");
    crown->position = Vector3(0.05f, 2.85f, 0.0f);
    MaterialPtr frond_mat = MeshFactory3D::get_foliage_material("hn_palm_frond", color_hex("#2fae4e"), 0.1f);
    MeshPtr frond = MeshFactory3D::get_palm_frond_mesh();
    for (int i = 0; i < 6; i++) {
        // Six fronds 60 degrees apart, the whole ring turned by 0.2 radians.
        const float yaw = float(i) * float(M_PI) / 3.0f + 0.2f;
        const float lift = (i % 2 == 0) ? 0.28f : 0.12f;  // alternate fronds stand higher
        add_part(crown, "Frond", frond, frond_mat, Vector3(0.0f), Vector3(1.0f), {0.0f, yaw, lift});
    }
    add_part(crown, "CrownCap", mesh_sphere(0.2f, 0.32f, 10, 5), frond_mat, {0.0f, 0.04f, 0.0f});

    MaterialPtr nut = MeshFactory3D::get_plain_material("hn_coconut", color_hex("#78350f"), 0.6f);
    static const Vector3 NUTS[] = {{0.2f, -0.16f, 0.08f}, {-0.12f, -0.2f, 0.17f}, {0.0f, -0.18f, -0.21f}};
    for (const Vector3& at : NUTS) add_part(crown, "Coconut", mesh_sphere(0.16f, 0.32f, 12, 6), nut, at);
}

void HarvestNode3D::_build_rock_look() {
    const std::string k = kind_info(kind).kind;
    const std::string path = "nature/Rock_Medium_" + std::to_string(spot_pick(position, 5.3, 3.1, 3) + 1) + ".gltf";
    if (std::unique_ptr<Node3D> model = MLoader::load_glb(path)) {
        // Tinting has to come before the move below, which leaves model empty. A plain rock is not
        // tinted and keeps the shared materials.
        if (k == "IRON_ROCK") tint_model(model.get(), {1.35f, 0.72f, 0.42f, 1.0f});
        else if (k == "CRYSTAL_ROCK") tint_model(model.get(), {0.55f, 0.5f, 1.1f, 1.0f});
        visual->add_child(std::move(model));
    } else {
        MaterialPtr mat;
        if (k == "IRON_ROCK") {
            mat = MeshFactory3D::get_pbr_material("hn_rock_iron", color_hex("#78350f"), 0.82f, 0.25f, "noise", 4.0f);
        } else if (k == "CRYSTAL_ROCK") {
            mat = MeshFactory3D::get_pbr_material("hn_rock_crystal", color_hex("#1e1b4b"), 0.55f, 0.15f, "noise", 4.0f);
        } else {
            const int grey = spot_pick(position, 5.3, 3.1, 2);
            mat = MeshFactory3D::get_pbr_material(grey ? "hn_rock_grey_light" : "hn_rock_grey_dark",
                                                  color_hex(grey ? "#64748b" : "#475569"), 0.9f, 0.05f, "noise", 4.0f);
        }
        MeshPtr boulder = MeshFactory3D::get_sculpted_boulder_mesh();
        add_part(visual, "Boulder", boulder, mat, {0.0f, 0.32f, 0.0f}, {1.0f, 0.85f, 0.92f});
        add_part(visual, "Boulder", boulder, mat, {0.72f, 0.18f, 0.38f}, {0.5f, 0.45f, 0.55f}, {0.0f, 1.1f, 0.15f});
    }
    // Runs after both branches, so ore and crystal carry their shards on the loaded model and on
    // the sculpted boulders alike.
    if (k == "IRON_ROCK") _add_glow_shards("#f59e0b");
    else if (k == "CRYSTAL_ROCK") _add_glow_shards("#38bdf8");
}

void HarvestNode3D::_add_glow_shards(const char* color) {
    const Color c = color_hex(color);
    MaterialPtr glow = MeshFactory3D::get_plain_material(std::string("hn_shard_") + color, c, 0.25f, c, 2.2f);
    // The shards draw from the global generator and not from the terrain's seeded one, so building
    // a look never shifts the harvest layout.
    Rng& rng = Rng::global();
    static const Vector3 SPOTS[] = {{0.25f, 0.85f, 0.1f}, {-0.38f, 0.7f, 0.22f}, {0.05f, 0.75f, -0.4f}};
    for (const Vector3& at : SPOTS) {
        // A tilt of up to about 31 degrees on two axes and a free turn about the vertical one.
        const Vector3 rot(float(rng.randf_range(-0.55, 0.55)), float(rng.randf_range(0.0, 2.0 * M_PI)),
                          float(rng.randf_range(-0.55, 0.55)));
        add_part(visual, "Shard", mesh_prism({0.3f, 1.05f, 0.3f}), glow, at, Vector3(1.0f), rot);
    }
}

void HarvestNode3D::_build_bush_look() {
    static const char* const BUSH_COLORS[] = {"#2e8b47", "#22763a"};
    const int tint = spot_pick(position, 9.1, 4.7, 2);
    MaterialPtr leaves = MeshFactory3D::get_foliage_material("hn_bush_leaves_" + std::to_string(tint),
                                                             color_hex(BUSH_COLORS[tint]), 0.08f);
    MeshPtr blob = MeshFactory3D::get_sculpted_boulder_mesh();
    struct Blob {
        Vector3 at, size;
    };
    // The first blob must stay the main one: the berries below are placed around its centre.
    static const Blob BLOBS[] = {
        {{0.0f, 0.45f, 0.0f}, {0.62f, 0.6f, 0.62f}},
        {{0.48f, 0.33f, 0.22f}, {0.45f, 0.45f, 0.45f}},
        {{-0.38f, 0.34f, -0.28f}, {0.48f, 0.46f, 0.5f}},
    };
    for (const Blob& b : BLOBS) add_part(visual, "Leaves", blob, leaves, b.at, b.size);

    const Color red = color_hex("#ef4444");
    MaterialPtr berry = MeshFactory3D::get_plain_material("hn_berry", red, 0.35f, red, 1.4f);
    static const float BERRY_ANGLES[] = {0.4f, 1.9f, 3.4f, 4.9f};
    for (int i = 0; i < 4; i++) {
        const float a = BERRY_ANGLES[i];
        const float up = (i % 2) ? 0.55f : 0.25f;  // radians above the blob's equator
        // A unit vector: a goes round the bush and up raises it from the horizontal.
        const Vector3 dir(std::cos(a) * std::cos(up), std::sin(up), std::sin(a) * std::cos(up));
        // Stretches the direction onto an ellipsoid around the main blob. For the first berry, a =
        // 0.4 and up = 0.25 give the direction (0.89, 0.25, 0.38), which lands at about (0.55,
        // 0.57, 0.23).
        const Vector3 at = BLOBS[0].at + dir * Vector3(0.62f, 0.48f, 0.62f);
        add_part(visual, "Berry", berry_mesh(), berry, at);
    }
}
