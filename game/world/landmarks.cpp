// The island's fixed landmarks above ground: the merchant pier and boat, the beach wreck, the spring
// and its stream, the dead trees at the cave mouth and the east-beach dock.
#include "engine/base/rng.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/world/island_terrain.h"
#include "game/world/look_parts.h"
#include "game/world/mesh_factory.h"
#include "game/world/mloader.h"
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <algorithm>
#include <cmath>

namespace {

using T = IslandTerrain;

MaterialPtr pier_wood() {
    return MeshFactory3D::get_pbr_material("pier_wood", color_hex("#78350f"), 0.85f, 0.0f, "planks", 3.0f);
}
MaterialPtr post_wood() {
    return MeshFactory3D::get_pbr_material("pier_post", color_hex("#4a2a12"), 0.9f, 0.0f, "bark", 2.0f);
}

// A level boardwalk along the pivot's local +x from `from` to `to`, its top at local height deck_top,
// with posts down to the ground and one collider under the whole deck, so it can be walked on.
void build_boardwalk(Node3D* pivot, float from, float to, float width, float deck_top) {
    const float thickness = 0.25f;
    const glm::mat4 world = pivot->global_transform();
    // Loose-laid planks across the walk on two dark stringers; alternate planks a shade lighter.
    MaterialPtr planks[2] = {
        pier_wood(),
        MeshFactory3D::get_pbr_material("pier_wood_light", color_hex("#8a4a1c"), 0.85f, 0.0f, "planks", 1.0f)};
    const float pitch = 0.34f, plank_w = 0.3f, plank_t = 0.1f;
    const int count = std::max(1, int((to - from) / pitch));
    const float first = from + ((to - from) - (count - 1) * pitch) * 0.5f;
    for (int i = 0; i < count; i++) {
        const float jitter = float((i * 7) % 5 - 2) * 0.012f;  // planks never lie perfectly straight
        add_mesh_part(pivot, "Plank", mesh_box({plank_w, plank_t, width}), planks[i % 2],
                      {first + i * pitch, deck_top - plank_t * 0.5f, jitter}, {0.0f, jitter * 0.5f, 0.0f});
    }
    for (float side : {-1.0f, 1.0f})
        add_mesh_part(
            pivot, "Stringer", mesh_box({to - from, thickness - plank_t, 0.2f}), post_wood(),
            {(from + to) * 0.5f, deck_top - plank_t - (thickness - plank_t) * 0.5f, side * (width * 0.5f - 0.25f)});
    // Posts on both sides every few metres, from the deck down into the ground.
    const int rows = std::max(2, int(std::round((to - from) / 3.2f)) + 1);
    for (int r = 0; r < rows; r++) {
        const float along = from + 0.3f + (to - from - 0.6f) * r / float(rows - 1);
        for (float side : {-1.0f, 1.0f}) {
            const Vector3 local(along, 0.0f, side * (width * 0.5f - 0.12f));
            const Vector3 w = Vector3(world * glm::vec4(local, 1.0f));
            const float ground = T::get_height_at(w.x, w.z) - 0.4f - w.y;  // local height of the post's foot
            const float top = deck_top - thickness + 0.02f;
            if (top - ground < 0.35f) continue;  // the deck rests on the ground here
            add_mesh_part(pivot, "Post", mesh_cylinder(0.11f, 0.13f, top - ground, 8), post_wood(),
                          {local.x, (top + ground) * 0.5f, local.z});
        }
    }
    add_box_collider(pivot, "DeckCollider", {(from + to) * 0.5f, deck_top - thickness * 0.5f, 0.0f},
                     {to - from, thickness, width});
}

}  // namespace

// ---- merchant pier and boat --------------------------------------------------------------------

// The dock position sits high on the beach (ground about 0.93), so a deck at its given height would
// lie buried and the boat at 7 m out would rest on the sand. The pier starts level with the ground at
// the dock position and runs south into the sea, where the boat is moored alongside it in deep water.
static constexpr float PIER_START_Z = 57.0f, PIER_END_Z = 75.5f, PIER_DECK_TOP = 1.0f;
static const Vector3 MERCHANT_BOAT_OFFSET{2.95f, 0.15f, 16.0f};  // from MERCHANT_DOCK_POS

void IslandTerrain::_build_merchant_pier() {
    const Vector3 dock = MERCHANT_DOCK_POS;
    auto* pier = make_child<Node3D>("MerchantPier");
    pier->position = Vector3(dock.x, 0.0f, PIER_START_Z);
    pier->rotation.y = -float(M_PI) * 0.5f;  // local +x runs south
    build_boardwalk(pier, 0.0f, PIER_END_Z - PIER_START_Z, 3.2f, PIER_DECK_TOP);

    // Bollards and cargo at the far end, a lantern to find it at dusk.
    const float end = PIER_END_Z - PIER_START_Z;
    MaterialPtr dark = post_wood();
    for (float side : {-1.0f, 1.0f})
        add_mesh_part(pier, "Bollard", mesh_cylinder(0.14f, 0.16f, 0.5f, 10), dark,
                      {end - 0.4f, PIER_DECK_TOP + 0.25f, side * 1.35f});
    MaterialPtr crate =
        MeshFactory3D::get_pbr_material("crate_wood", color_hex("#a16207"), 0.85f, 0.0f, "planks", 1.0f);
    add_mesh_part(pier, "Crate", mesh_box({0.7f, 0.7f, 0.7f}), crate, {end - 2.2f, PIER_DECK_TOP + 0.35f, -0.95f},
                  {0.0f, 0.3f, 0.0f});
    add_mesh_part(pier, "Crate", mesh_box({0.5f, 0.5f, 0.5f}), crate, {end - 2.1f, PIER_DECK_TOP + 0.95f, -0.9f},
                  {0.0f, -0.2f, 0.0f});
    MaterialPtr barrel = MeshFactory3D::get_pbr_material("barrel_wood", color_hex("#92400e"), 0.8f, 0.0f, "bark", 1.0f);
    add_mesh_part(pier, "Barrel", mesh_cylinder(0.3f, 0.3f, 0.8f, 12), barrel,
                  {end - 3.1f, PIER_DECK_TOP + 0.4f, -1.05f});
    add_mesh_part(pier, "LanternPost", mesh_cylinder(0.05f, 0.07f, 1.8f, 6), dark,
                  {end - 0.4f, PIER_DECK_TOP + 0.9f, -1.35f});
    const Color warm = color_hex("#fbbf24");
    add_mesh_part(pier, "Lantern", mesh_box({0.2f, 0.26f, 0.2f}),
                  MeshFactory3D::get_plain_material("pier_lantern", warm, 0.4f, warm, 2.5f),
                  {end - 0.4f, PIER_DECK_TOP + 1.9f, -1.35f});

    // The boat: the update shows it by day and sets its height to bob on the water.
    auto* boat = make_child<Node3D>("MerchantBoat");
    boat->position = dock + MERCHANT_BOAT_OFFSET;
    merchant_boat = boat;
    MaterialPtr wood = pier_wood();
    add_mesh_part(boat, "Hull", mesh_box({2.4f, 0.7f, 4.6f}), wood, {0.0f, 0.0f, 0.0f});
    // A pointed bow toward the sea and a dark rim, so the hull reads as a boat.
    add_mesh_part(boat, "Bow", mesh_prism({2.4f, 1.1f, 0.7f}), wood, {0.0f, 0.0f, 2.3f + 0.55f},
                  {float(M_PI) * 0.5f, 0.0f, 0.0f});
    for (float side : {-1.0f, 1.0f})
        add_mesh_part(boat, "Rim", mesh_box({0.14f, 0.12f, 4.6f}), dark, {side * 1.16f, 0.4f, 0.0f});
    add_mesh_part(boat, "Mast", mesh_cylinder(0.08f, 0.1f, 3.5f, 10), dark, {0.0f, 1.8f, 0.0f});
    add_mesh_part(boat, "Yard", mesh_cylinder(0.05f, 0.05f, 2.3f, 6), dark, {0.0f, 3.1f, 0.1f},
                  {0.0f, 0.0f, float(M_PI) * 0.5f});
    add_mesh_part(
        boat, "Sail", mesh_box({2.0f, 2.0f, 0.08f}),
        MeshFactory3D::get_plain_material("merchant_sail", color_hex("#fffbeb"), 0.8f, color_hex("#fef3c7"), 0.5f),
        {0.0f, 2.1f, 0.1f});
    add_mesh_part(
        boat, "Flag", mesh_box({0.55f, 0.28f, 0.04f}),
        MeshFactory3D::get_plain_material("merchant_flag", color_hex("#ef4444"), 0.6f, color_hex("#dc2626"), 0.35f),
        {0.32f, 3.4f, 0.0f});
}

// ---- the small wreck on the east beach -----------------------------------------------------------

void IslandTerrain::_build_beach_wrecks() {
    MaterialPtr wreck_wood =
        MeshFactory3D::get_pbr_material("wreck_wood", color_hex("#57534e"), 0.9f, 0.0f, "planks", 2.0f);
    MaterialPtr wreck_dark =
        MeshFactory3D::get_pbr_material("wreck_dark", color_hex("#292524"), 0.95f, 0.0f, "bark", 2.0f);

    auto* wreck = make_child<Node3D>("BeachWreck");
    wreck->position = Vector3(54.0f, get_height_at(54.0f, 30.0f) + 0.35f, 30.0f);
    wreck->rotation = Vector3(0.0f, 0.6f, 0.28f);
    add_mesh_part(wreck, "Hull", mesh_box({1.8f, 0.7f, 3.6f}), wreck_wood, {0.0f, 0.0f, 0.0f});
    // The prism's apex turned toward -z; its base meets the hull's front.
    add_mesh_part(wreck, "Bow", mesh_prism({1.8f, 1.0f, 0.7f}), wreck_wood, {0.0f, 0.0f, -2.2f},
                  {-float(M_PI) * 0.5f, 0.0f, 0.0f});
    add_mesh_part(wreck, "Mast", mesh_cylinder(0.06f, 0.09f, 2.2f, 8), wreck_dark, {0.4f, 1.2f, 0.4f},
                  {0.0f, 0.0f, 0.7f});

    // The loose planks rest on the sand (a fixed height of 0.15 would bury them up the beach).
    for (int i = 0; i < 3; i++) {
        const float x = 4.5f + 0.9f * i, z = 62.0f + 1.4f * i;
        const float y = std::max(0.15f, _mesh_height_at(x, z) + 0.08f);
        add_mesh_part(this, "LoosePlank", mesh_box({0.5f, 0.12f, 2.4f}), wreck_dark, {x, y, z},
                      {0.18f * i, 0.35f * i, 0.0f});
    }
}

// ---- the spring and its stream -------------------------------------------------------------------

void IslandTerrain::_build_spring_and_stream() {
    const float sx = SPRING_POS.x, sz = SPRING_POS.z;
    const float spring_y = get_height_at(sx, sz);
    auto* spring = make_child<Node3D>("Spring");

    const Color sky = color_hex("#38bdf8");
    MaterialPtr pool = MeshFactory3D::get_plain_material("spring_pool", sky, 0.08f, color_hex("#0ea5e9"), 0.5f);
    add_mesh_part(spring, "Pool", mesh_cylinder(1.7f, 1.7f, 0.3f, 28), pool, {sx, spring_y + 0.1f, sz});
    MaterialPtr rock = MeshFactory3D::get_pbr_material("spring_rock", color_hex("#64748b"), 0.9f, 0.05f, "noise", 2.0f);
    MeshPtr boulder = MeshFactory3D::get_sculpted_boulder_mesh();
    for (int i = 0; i < 5; i++) {
        const float a = float(i) * 72.0f * float(M_PI) / 180.0f;
        add_mesh_part(spring, "Stone", boulder, rock,
                      {sx + std::cos(a) * 2.0f, spring_y + 0.15f, sz + std::sin(a) * 2.0f}, {0.0f, a, 0.0f},
                      {0.5f, 0.45f, 0.5f});
    }

    MaterialPtr water = MeshFactory3D::get_plain_material("stream_water", glm::vec4(0.22f, 0.74f, 0.97f, 0.85f), 0.1f,
                                                          color_hex("#0284c7"), 0.35f);
    water->transparent = true;
    water->cast_shadow = false;
    water->shader = Material::Shader::Stream;

    // The segments are laid as the walk below finds them. Each is shaped to meet its neighbours at the
    // joint between them (mitred at a bend): the same width and course, but no overlaps that would
    // double the water's tint, and no end caps.
    struct Piece {
        glm::vec2 p, dir;
        float y, tilt;
    };
    std::vector<Piece> pieces;
    glm::vec2 p(sx, sz);
    glm::vec2 dir = glm::normalize(glm::vec2(1.0f, 0.4f));
    for (int i = 0; i < 16; i++) {
        const float h = get_height_at(p.x, p.y);
        if (h < 0.25f) break;  // the shore
        // Lie on the drawn ground and tilt with it, so the water never dips under the grass.
        const glm::vec2 back = p - dir * 1.2f, front = p + dir * 1.2f;
        const float tilt = std::atan2(_mesh_height_at(front.x, front.y) - _mesh_height_at(back.x, back.y), 2.4f);
        pieces.push_back({p, dir, std::max(h, _mesh_height_at(p.x, p.y)) + 0.07f, tilt});
        if (i % 3 == 2) {  // steer downhill
            float lowest = h;
            for (int k = 0; k < 8; k++) {
                const float a = float(k) * float(M_PI) / 4.0f;
                const glm::vec2 d(std::cos(a), std::sin(a));
                const glm::vec2 q = p + d * 2.5f;
                const float hq = get_height_at(q.x, q.y);
                if (hq < lowest) {
                    lowest = hq;
                    dir = d;
                }
            }
        }
        p += dir * 2.2f;
    }
    if (pieces.empty()) return;

    // The course through the segments: the first one's back edge, then each one's centre and its
    // joint with the next, ending at the last one's front edge; two ground-hugging edge points each.
    struct Row {
        glm::vec3 left, right;
        float run;
    };
    std::vector<Row> rows;
    float run = 0.0f;
    glm::vec2 last_point = pieces.front().p - pieces.front().dir * 1.2f;
    auto add_row = [&](glm::vec2 at, glm::vec2 along) {
        run += glm::length(at - last_point);
        last_point = at;
        const glm::vec2 side = glm::vec2(-along.y, along.x) * 0.7f;
        auto edge = [&](glm::vec2 q) {
            return glm::vec3(q.x, std::max(get_height_at(q.x, q.y), _mesh_height_at(q.x, q.y)) + 0.07f, q.y);
        };
        rows.push_back({edge(at - side), edge(at + side), run});
    };
    add_row(last_point, pieces.front().dir);
    for (size_t i = 0; i < pieces.size(); i++) {
        const bool last = i + 1 == pieces.size();
        add_row(pieces[i].p, pieces[i].dir);
        if (last) add_row(pieces[i].p + pieces[i].dir * 1.2f, pieces[i].dir);
        else add_row(pieces[i].p + pieces[i].dir * 1.1f, glm::normalize(pieces[i].dir + pieces[i + 1].dir));
    }
    for (size_t i = 0; i < pieces.size(); i++) {
        const Piece& pc = pieces[i];
        auto* seg = add_mesh_part(spring, "StreamSegment", nullptr, water, {pc.p.x, pc.y, pc.p.y},
                                  {0.0f, -std::atan2(pc.dir.y, pc.dir.x), pc.tilt});
        seg->cast_shadow = false;
        const glm::mat4 to_local = glm::inverse(seg->local_transform());
        MeshBuilder b;
        for (size_t r = 2 * i; r <= 2 * i + 2; r++) {
            for (int e = 0; e < 2; e++) {
                const glm::vec3 w = e == 0 ? rows[r].left : rows[r].right;
                b.add_vertex(glm::vec3(to_local * glm::vec4(w, 1.0f)), glm::vec3(0.0f), {float(e), rows[r].run / 2.4f});
            }
            if (r > 2 * i) {
                const uint32_t a = uint32_t(2 * (r - 2 * i) - 2);
                b.add_quad(a, a + 1, a + 3, a + 2);
            }
        }
        seg->mesh = b.build(MeshBuilder::Normals::Smooth);
    }
}

// ---- dead trees at the cave mouth ----------------------------------------------------------------

namespace {

// Bare, bleached wood: a bent trunk with a few crooked branches.
void build_dead_tree_fallback(Node3D* tree) {
    MaterialPtr wood = MeshFactory3D::get_pbr_material("dead_wood", color_hex("#78716c"), 0.95f, 0.0f, "bark", 1.5f);
    add_mesh_part(tree, "Trunk", MeshFactory3D::get_sculpted_trunk_mesh(), wood, {0.0f, 1.55f, 0.0f}, {},
                  {0.62f, 1.15f, 0.62f});
    struct Branch {
        float height, yaw, tilt, length;
    };
    static const Branch BRANCHES[] = {
        {2.0f, 0.3f, 0.95f, 1.5f}, {2.5f, 2.4f, 0.85f, 1.3f}, {2.9f, 4.3f, 1.0f, 1.1f},
        {3.2f, 1.3f, 0.45f, 1.2f}, {3.35f, 5.4f, 0.6f, 0.8f},
    };
    for (const Branch& b : BRANCHES) {
        auto* pivot = tree->make_child<Node3D>("Branch");
        pivot->position = Vector3(0.05f, b.height, 0.0f);
        pivot->rotation = Vector3(0.0f, b.yaw, b.tilt);
        add_mesh_part(pivot, "Limb", mesh_cylinder(0.035f, 0.085f, b.length, 6), wood, {0.0f, b.length * 0.5f, 0.0f});
        // A twig bending back up near the limb's end.
        auto* twig = pivot->make_child<Node3D>("Twig");
        twig->position = Vector3(0.0f, b.length * 0.75f, 0.0f);
        twig->rotation = Vector3(0.0f, 0.0f, -0.75f);
        add_mesh_part(twig, "Limb", mesh_cylinder(0.02f, 0.04f, b.length * 0.5f, 5), wood,
                      {0.0f, b.length * 0.25f, 0.0f});
    }
}

}  // namespace

void IslandTerrain::_build_dead_trees_near_cave() {
    static const Vector3 OFFSETS[] = {{-4.5f, 0.0f, 2.5f}, {4.8f, 0.0f, 1.8f}, {-3.2f, 0.0f, -3.5f}};
    Rng& rng = Rng::global();
    int model = 1;
    for (const Vector3& off : OFFSETS) {
        const float x = CAVE_ENTRANCE_POS.x + off.x, z = CAVE_ENTRANCE_POS.z + off.z;
        const Vector3 at(x, get_height_at(x, z), z);
        // A spot whose model fails keeps that model for the next spot, and stands as a bare
        // procedural tree itself.
        std::unique_ptr<Node3D> tree = MLoader::load_glb("nature/DeadTree_" + std::to_string(model) + ".gltf");
        if (tree) {
            model = model % 3 + 1;
        } else {
            tree = std::make_unique<Node3D>("DeadTreeFallback");
            build_dead_tree_fallback(tree.get());
            tree->scale = Vector3(0.9f + 0.1f * float(&off - OFFSETS));
        }
        tree->position = at;
        tree->rotation.y = float(rng.randf_range(0.0, 2.0 * M_PI));
        tree->rotation.z = float(rng.randf_range(-0.08, 0.08));
        Node3D* placed = add_child(std::move(tree));
        placed->set_name("DeadTree");
    }
}

// ---- the east-beach dock -------------------------------------------------------------------------

void MainSurvival::_spawn_east_beach_dock() {
    if (!buildings_root) return;
    const float x = 52.0f, z = 32.0f;
    const Vector3 at(x, IslandTerrain::get_height_at(x, z), z);
    if (MLoader::_add_qprop(buildings_root, "pirate/Dock.glb", at, 0.0f)) return;

    // Without the model: a plank dock from the beach out over the water, on the seaward line.
    auto* dock = buildings_root->make_child<Node3D>("EastBeachDock");
    dock->position = at;
    auto* walk = dock->make_child<Node3D>("Walk");
    const glm::vec2 seaward = glm::normalize(glm::vec2(x, z));
    walk->rotation.y = -std::atan2(seaward.y, seaward.x);
    build_boardwalk(walk, 1.2f, 12.2f, 2.4f, 0.1f);
}
