// The wrecked ship off the north-west coast: its look, and the loot it gives once a day.
#include "engine/base/rng.h"
#include "game/world/look_parts.h"
#include "engine/mesh/mesh.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/world/mesh_factory.h"
#include "game/world/mloader.h"
#include <cmath>
#include <string>

namespace {

constexpr float WRECK_YAW = 0.7f;
constexpr float HULL_WIDTH = 4.5f, HULL_HEIGHT = 1.6f, HULL_LENGTH = 9.0f;

MaterialPtr wood(const char* key, const char* hex, float roughness = 0.88f) {
    return MeshFactory3D::get_pbr_material(key, color_hex(hex), roughness, 0.0f, "planks", 1.5f);
}

// Half-width of the hull at t (0 at the bow, 1 at the stern): a pointed bow, a broad squared stern.
float hull_half_width(float t) {
    const float bow = std::sqrt(std::min(1.0f, t / 0.45f));
    const float stern = 1.0f - 0.18f * std::pow(std::max(0.0f, (t - 0.75f) / 0.25f), 2.0f);
    return HULL_WIDTH * 0.5f * bow * stern;
}

// The gunwale rises toward the bow (the ship's sheer).
float hull_top(float t) { return HULL_HEIGHT * 0.5f + 0.45f * std::pow(1.0f - t, 3.0f); }

// A U-shaped hull open at the top, its length along z (bow at -z), strakes in two tones of wood and a
// weedy band where it lies in the sea.
MeshPtr hull_mesh() {
    constexpr int STATIONS = 18, AROUND = 12;
    const glm::vec4 plank_a = color_hex("#4a4540"), plank_b = color_hex("#35312d"), weed = color_hex("#3f4a2a");
    MeshBuilder b;
    for (int i = 0; i <= STATIONS; i++) {
        const float t = float(i) / STATIONS;
        const float z = (t - 0.5f) * HULL_LENGTH;
        const float hw = std::max(0.04f, hull_half_width(t));
        const float top = hull_top(t);
        const float depth = top + HULL_HEIGHT * 0.5f * (0.55f + 0.45f * std::sqrt(std::min(1.0f, t / 0.3f)));
        for (int j = 0; j <= AROUND; j++) {
            const float a = float(M_PI) * float(j) / AROUND;
            const float s = std::pow(std::sin(a), 0.55f);
            const Vector3 p(-hw * std::cos(a) * (0.75f + 0.25f * s), top - depth * s, z);
            glm::vec4 col = ((j / 2) % 2 == 0) ? plank_a : plank_b;
            if (p.y < 0.15f) col = glm::mix(col, weed, 0.6f);
            b.add_vertex(p, glm::vec3(0.0f), glm::vec2(float(j) / AROUND * 2.0f, t * 4.0f), col);
        }
    }
    const int ring = AROUND + 1;
    for (int i = 0; i < STATIONS; i++)
        for (int j = 0; j < AROUND; j++) {
            const uint32_t a = uint32_t(i * ring + j), c = a + uint32_t(ring);
            b.add_quad(a, c, c + 1, a + 1);
        }
    // the square stern board
    const uint32_t first = uint32_t(STATIONS * ring);
    for (int j = 1; j < AROUND - 1; j++) b.add_triangle(first, first + uint32_t(j), first + uint32_t(j + 1));
    return b.build(MeshBuilder::Normals::Smooth);
}

// The deck follows the hull's outline a little below the gunwale.
MeshPtr deck_mesh() {
    constexpr int STATIONS = 18;
    MeshBuilder b;
    for (int i = 0; i <= STATIONS; i++) {
        const float t = float(i) / STATIONS;
        const float z = (t - 0.5f) * HULL_LENGTH;
        const float hw = std::max(0.02f, hull_half_width(t) * 0.93f);
        const float y = hull_top(t) - 0.5f;
        b.add_vertex({-hw, y, z}, glm::vec3(0.0f), {0.0f, t * 6.0f});
        b.add_vertex({hw, y, z}, glm::vec3(0.0f), {1.0f, t * 6.0f});
    }
    for (int i = 0; i < STATIONS; i++) {
        const uint32_t a = uint32_t(i * 2);
        b.add_quad(a, a + 2, a + 3, a + 1);
    }
    return b.build(MeshBuilder::Normals::Flat);
}

// A sail hanging from its yard, torn: a ragged lower edge and two holes the wind went through.
MeshPtr torn_sail_mesh() {
    constexpr int W = 8, H = 7;
    const float width = 2.6f, height = 2.2f;
    Rng rng(7);
    MeshBuilder b;
    for (int y = 0; y <= H; y++)
        for (int x = 0; x <= W; x++) {
            const float u = float(x) / W, v = float(y) / H;
            float py = -v * height;
            if (y == H) py += float(rng.randf_range(0.0, 0.7));
            const float billow = std::sin(u * float(M_PI)) * std::sin(v * float(M_PI) * 0.8f) * 0.35f;
            b.add_vertex({(u - 0.5f) * width, py, billow}, glm::vec3(0.0f), {u, v});
        }
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            if ((x == 2 && (y == 3 || y == 4)) || (x == 5 && y == 5) || (x == 6 && y == 5)) continue;  // holes
            const uint32_t a = uint32_t(y * (W + 1) + x), c = a + uint32_t(W + 1);
            b.add_quad(a, c, c + 1, a + 1);
        }
    return b.build(MeshBuilder::Normals::Smooth);
}

void build_chest(Node3D* parent, Vector3 at, float yaw) {
    const MaterialPtr oak = wood("wreck_chest_wood", "#78350f", 0.8f);
    const MaterialPtr brass = MeshFactory3D::get_plain_material("wreck_chest_brass", color_hex("#ca8a04"), 0.35f);
    Node3D* chest = parent->make_child<Node3D>("Chest");
    chest->position = at;
    chest->rotation.y = yaw;
    add_mesh_part(chest, "Box", mesh_box({0.9f, 0.5f, 0.6f}), oak, {0.0f, 0.25f, 0.0f});
    add_mesh_part(chest, "Lid", mesh_cylinder(0.3f, 0.3f, 0.9f, 12), oak, {0.0f, 0.5f, 0.0f},
                  {0.0f, 0.0f, float(M_PI / 2.0)});
    for (float x : {-0.3f, 0.3f})
        add_mesh_part(chest, "Band", mesh_box({0.07f, 0.62f, 0.64f}), brass, {x, 0.32f, 0.0f});
    add_mesh_part(chest, "Lock", mesh_box({0.14f, 0.16f, 0.05f}), brass, {0.0f, 0.46f, -0.31f});
}

void build_procedural_wreck(Node3D* hull) {
    const MaterialPtr hull_mat = wood("wreck_hull", "#ffffff", 0.92f);
    hull_mat->vertex_color_albedo = true;
    hull_mat->double_sided = true;
    const MaterialPtr deck = wood("wreck_deck", "#6b5a45");
    const MaterialPtr mast_wood =
        MeshFactory3D::get_pbr_material("wreck_mast", color_hex("#3f3a34"), 0.9f, 0.0f, "bark", 2.0f);
    const MaterialPtr dark = MeshFactory3D::get_plain_material("wreck_hole", color_hex("#0c0a09"), 1.0f);
    const MaterialPtr sail = MeshFactory3D::get_plain_material("wreck_sail", color_hex("#9ca3af"), 0.95f);
    sail->double_sided = true;

    add_mesh_part(hull, "Hull", hull_mesh(), hull_mat, Vector3(0.0f));
    add_mesh_part(hull, "Deck", deck_mesh(), deck, Vector3(0.0f));
    // the breach on the starboard side where it struck the reef
    add_mesh_part(hull, "Breach", mesh_sphere(0.55f, 0.8f, 10, 6), dark, {HULL_WIDTH * 0.5f - 0.18f, -0.05f, 1.2f});
    // splintered ribs of the stern, and the stub of the foremast
    for (int k = 0; k < 4; k++)
        add_mesh_part(hull, "Rib", mesh_box({0.12f, 0.9f - k * 0.12f, 0.12f}), mast_wood,
                      {1.3f - k * 0.65f, 0.85f, 4.3f}, {0.2f, 0.0f, 0.3f - k * 0.2f});
    add_mesh_part(hull, "ForemastStub", mesh_cylinder(0.1f, 0.15f, 1.1f, 10), mast_wood, {0.0f, 1.0f, -2.4f},
                  {0.15f, 0.0f, 0.1f});

    // the main mast broke and leans over the side, still carrying its yard and the torn sail
    Node3D* mast = hull->make_child<Node3D>("Mast");
    mast->position = Vector3(0.0f, 0.4f, 0.4f);
    mast->rotation = Vector3(0.18f, 0.0f, -0.5f);
    add_mesh_part(mast, "Pole", mesh_cylinder(0.1f, 0.17f, 5.2f, 10), mast_wood, {0.0f, 2.6f, 0.0f});
    add_mesh_part(mast, "Splinter", mesh_cylinder(0.0f, 0.1f, 0.5f, 6), mast_wood, {0.03f, 5.45f, 0.0f},
                  {0.0f, 0.0f, 0.25f});
    add_mesh_part(mast, "Yard", mesh_cylinder(0.06f, 0.06f, 3.0f, 8), mast_wood, {0.0f, 4.3f, -0.12f},
                  {0.0f, 0.0f, float(M_PI / 2.0) + 0.12f});
    add_mesh_part(mast, "Sail", torn_sail_mesh(), sail, {0.0f, 4.25f, -0.08f}, {0.05f, 0.0f, 0.12f});
}

}  // namespace

void MainSurvival::_build_shipwreck() {
    if (shipwreck_node) {
        if (Node* parent = shipwreck_node->parent()) parent->remove_child(shipwreck_node);
        shipwreck_node = nullptr;
    }
    if (!buildings_root) return;
    Node3D* wreck = buildings_root->make_child<Node3D>("Shipwreck");
    wreck->position = SHIPWRECK_POS;
    wreck->rotation.y = WRECK_YAW;
    wreck->set_prop("build_type", std::string("shipwreck"));
    shipwreck_node = wreck;

    float deck_y;
    if (std::unique_ptr<Node3D> model = MLoader::load_glb("pirate/ShipSmall.glb")) {
        model->position.y = -0.3f;
        model->rotation.z = 0.15f;
        wreck->add_child(std::move(model));
        deck_y = 0.9f;
    } else {
        // lying on the sea floor, listing to port and down by the stern
        Node3D* hull = wreck->make_child<Node3D>("HullPivot");
        hull->position = Vector3(0.0f, 0.2f, 0.0f);
        hull->rotation = Vector3(-0.06f, 0.0f, 0.15f);
        build_procedural_wreck(hull);
        deck_y = 0.2f + hull_top(0.5f) - 0.5f;
    }
    build_chest(wreck, Vector3(-0.6f, deck_y + 0.12f, -0.9f), 0.3f);

    const MaterialPtr drift = wood("wreck_plank", "#8b6b4a", 0.85f);
    struct Plank {
        float x, z, yaw, length;
    };
    static const Plank PLANKS[] = {{3.6f, -2.5f, 0.6f, 1.7f}, {-3.4f, 2.8f, -0.9f, 1.3f}, {2.2f, 5.6f, 2.1f, 1.5f}};
    for (const Plank& p : PLANKS)
        add_mesh_part(wreck, "FloatingPlank", mesh_box({0.28f, 0.08f, p.length}), drift, {p.x, 0.04f, p.z},
                      {0.0f, p.yaw, 0.03f});
}

void MainSurvival::_loot_shipwreck() {
    if (wreck_loot_day >= day_count) {
        _spawn_toast("Kapal Karam sudah dijarah hari ini — kembali besok.", "#fef08a");
        return;
    }
    wreck_loot_day = day_count;

    // a kind that does not fit is refused with the bag's own toast and lost
    _add_item("iron_ore", 2);
    _add_item("kain", 1);
    _add_item("makanan_kaleng", 1);
    _add_item("kaca", 1);
    std::string summary = "+2 Besi, +1 Kain, +1 Makanan Kaleng, +1 Kaca";
    if (Rng::global().randf() < 0.5) {
        _add_item("baterai", 1);
        summary += ", +1 Baterai";
    }
    if (!wreck_papers_claimed) {
        wreck_papers_claimed = true;
        _add_item("kertas_resep_sate", 1, true);
        _add_item("kertas_resep_sop_sayur", 1, true);
        summary += ", +2 Kertas Resep (Sate & Sop Sayur)";
    }
    if (!jubah_darma_claimed) {
        jubah_darma_claimed = true;
        _add_item("jubah_darma", 1, true);  // the robe's only source: it is never lost to a full bag
        _play_sfx(SFX_FANFARE);
        _spawn_toast("JARAH KAPAL KARAM! " + summary + ". Menemukan JUBAH DARMA (sekali saja)!", "#facc15");
    } else {
        _play_sfx(SFX_PICKUP);
        _spawn_toast("Jarah Kapal Karam! " + summary + ".", "#facc15");
    }
}
