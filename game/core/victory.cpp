// Rescue and victory: the three conditions, the ship that anchors offshore, the victory panel, endless mode.
#include "engine/scene/visual_nodes.h"
#include "game/world/look_parts.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/world/mesh_factory.h"
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>
#include <string>

namespace {

constexpr int RESCUE_DAY = 100;
constexpr int RESCUE_LIGHTHOUSE_STAGE = 3;
constexpr int TRACE_TOTAL = 6;
const Vector3 RESCUE_SHIP_POS(62.0f, 0.1f, 28.0f);

MaterialPtr plain(const char* key, const char* albedo, float roughness, const char* emission = nullptr,
                  float energy = 0.0f) {
    return MeshFactory3D::get_plain_material(key, color_hex(albedo), roughness,
                                             emission ? color_hex(emission) : glm::vec4(0.0f), energy);
}

// The bow: a wedge from the hull's end face (x0, full width) to a vertical stem at x1, on either end.
// The stem may start higher than the hull's bottom, which rakes the keel line up toward the tip.
MeshPtr bow_wedge(float x0, float x1, float half_w, float y0, float y1, float stem_y0, float stem_y1) {
    const glm::vec3 bl(x0, y0, -half_w), br(x0, y0, half_w), tl(x0, y1, -half_w), tr(x0, y1, half_w);
    const glm::vec3 sb(x1, stem_y0, 0.0f), st(x1, stem_y1, 0.0f);
    const glm::vec3 centre = (bl + br + tl + tr + sb + st) / 6.0f;
    MeshBuilder b;
    auto tri = [&](glm::vec3 p0, glm::vec3 p1, glm::vec3 p2) {
        // Wind every face outward, whichever end the bow is on.
        if (glm::dot(glm::cross(p1 - p0, p2 - p0), (p0 + p1 + p2) / 3.0f - centre) < 0.0f) std::swap(p1, p2);
        const uint32_t i = b.count();
        // Planks run along the length, so the normal map's u follows x.
        for (glm::vec3 p : {p0, p1, p2}) b.add_vertex(p, glm::vec3(0), glm::vec2(p.x * 0.5f, p.y * 0.5f));
        b.add_triangle(i, i + 1, i + 2);
    };
    tri(br, sb, st);
    tri(br, st, tr);  // one side
    tri(bl, st, tl);
    tri(bl, sb, st);  // the other side
    tri(tl, st, tr);  // deck
    tri(bl, br, sb);  // underside
    return b.build(MeshBuilder::Normals::Flat);
}

// A flat triangle seen from both sides (the jib).
MeshPtr two_sided_triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    MeshBuilder mb;
    for (glm::vec3 p : {a, b, c}) mb.add_vertex(p, glm::vec3(0), glm::vec2(p.x * 0.2f, p.y * 0.2f));
    mb.add_triangle(0, 1, 2);
    mb.add_triangle(0, 2, 1);
    return mb.build(MeshBuilder::Normals::Flat);
}

void build_ship_look(Node3D* ship) {
    const MaterialPtr hull_mat =
        MeshFactory3D::get_pbr_material("rescue_hull", color_hex("#7c2d12"), 0.8f, 0.0f, "planks", 2.0f);
    const MaterialPtr deck_mat =
        MeshFactory3D::get_pbr_material("rescue_deck", color_hex("#9a6a3c"), 0.85f, 0.0f, "planks", 3.0f);
    const MaterialPtr sail_mat = plain("rescue_sail", "#fefce8", 0.9f);
    const MaterialPtr trim_mat = plain("rescue_trim", "#f5f5f4", 0.6f);
    const MaterialPtr keel_mat = plain("rescue_keel", "#1c1917", 0.7f);
    const MaterialPtr roof_mat = plain("rescue_roof", "#991b1b", 0.7f);
    const MaterialPtr window_mat = plain("rescue_window", "#fde68a", 0.4f, "#fbbf24", 1.6f);

    // The pieces the ship is known by, and the lamp that is seen at night.
    add_mesh_part(ship, "Hull", mesh_box(glm::vec3(7.0f, 1.8f, 3.0f)), hull_mat, Vector3(0.0f, 0.9f, 0.0f));
    add_mesh_part(ship, "Mast", mesh_cylinder(0.12f, 0.16f, 7.0f), hull_mat, Vector3(0.0f, 4.5f, 0.0f));
    add_mesh_part(ship, "Sail", mesh_box(glm::vec3(3.6f, 3.4f, 0.1f)), sail_mat, Vector3(0.0f, 4.6f, 0.4f));
    Light3D* lamp = ship->make_child<Light3D>("LampLight", Light3D::Kind::Omni);
    lamp->color = glm::vec3(color_hex("#fde68a"));
    lamp->energy = 4.0f;
    lamp->range = 18.0f;
    lamp->position = Vector3(0.0f, 6.5f, 0.0f);
    add_mesh_part(ship, "LampGlobe", mesh_sphere(0.35f, 0.7f), plain("rescue_lamp", "#facc15", 0.4f, "#f59e0b", 3.0f),
                  Vector3(0.0f, 6.5f, 0.0f));

    // What makes a box read as a ship: a pointed bow, the part below the waterline, trim, a deckhouse.
    // The bow points west, up the beach, as if the ship had nosed in to fetch the castaway.
    const float bow = -1.0f;
    add_mesh_part(ship, "Bow", bow_wedge(3.5f * bow, 5.6f * bow, 1.5f, 0.0f, 1.8f, 0.75f, 2.05f), hull_mat,
                  Vector3(0.0f));
    add_mesh_part(ship, "BowStripe", bow_wedge(3.5f * bow, 5.63f * bow, 1.52f, 1.42f, 1.6f, 1.42f, 1.6f), trim_mat,
                  Vector3(0.0f));
    add_mesh_part(ship, "Keel", mesh_box(glm::vec3(6.4f, 0.7f, 2.4f)), keel_mat, Vector3(0.1f * bow, -0.3f, 0.0f));
    add_mesh_part(ship, "Waterline", mesh_box(glm::vec3(7.04f, 0.3f, 3.04f)), keel_mat, Vector3(0.0f, 0.15f, 0.0f));
    add_mesh_part(ship, "Stripe", mesh_box(glm::vec3(7.04f, 0.18f, 3.04f)), trim_mat, Vector3(0.0f, 1.51f, 0.0f));
    add_mesh_part(ship, "Deck", mesh_box(glm::vec3(6.9f, 0.08f, 2.9f)), deck_mat, Vector3(0.0f, 1.82f, 0.0f));
    for (int side = -1; side <= 1; side += 2) {
        const float z = 1.44f * float(side);
        add_mesh_part(ship, side < 0 ? "BulwarkPort" : "BulwarkStarboard", mesh_box(glm::vec3(7.0f, 0.34f, 0.12f)),
                      hull_mat, Vector3(0.0f, 2.0f, z));
        add_mesh_part(ship, side < 0 ? "RailPort" : "RailStarboard", mesh_box(glm::vec3(7.1f, 0.07f, 0.18f)), trim_mat,
                      Vector3(0.0f, 2.2f, z));
    }
    add_mesh_part(ship, "Transom", mesh_box(glm::vec3(0.12f, 0.34f, 3.0f)), hull_mat,
                  Vector3(-3.44f * bow, 2.0f, 0.0f));

    // The deckhouse at the stern, with lit windows through it.
    add_mesh_part(ship, "Cabin", mesh_box(glm::vec3(2.0f, 1.2f, 2.2f)), trim_mat, Vector3(-2.2f * bow, 2.45f, 0.0f));
    add_mesh_part(ship, "CabinRoof", mesh_box(glm::vec3(2.3f, 0.14f, 2.5f)), roof_mat,
                  Vector3(-2.2f * bow, 3.12f, 0.0f));
    for (int i = 0; i < 3; i++) {
        const float x = (-2.85f + 0.65f * float(i)) * -bow;
        add_mesh_part(ship, "Window", mesh_box(glm::vec3(0.32f, 0.32f, 2.24f)), window_mat, Vector3(x, 2.55f, 0.0f));
    }

    // Rigging: the boom under the sail, the bowsprit, a jib to it, and the red-and-white flag.
    add_mesh_part(ship, "Boom", mesh_cylinder(0.07f, 0.07f, 3.7f), hull_mat, Vector3(0.0f, 2.85f, 0.4f),
                  Vector3(0.0f, 0.0f, float(M_PI / 2)));
    // A cylinder stands along y; rolling it by -bow * 75 degrees leans it out over the bow, 15 degrees up.
    const float sprit_roll = float(-bow * 75.0 * M_PI / 180.0);
    add_mesh_part(ship, "Bowsprit", mesh_cylinder(0.06f, 0.08f, 1.8f), hull_mat,
                  Vector3((5.6f + 0.87f * 0.966f) * bow, 1.95f + 0.87f * 0.259f, 0.0f),
                  Vector3(0.0f, 0.0f, sprit_roll));
    add_mesh_part(ship, "Jib",
                  two_sided_triangle(glm::vec3(0.2f * bow, 7.4f, 0.0f), glm::vec3(0.35f * bow, 2.4f, 0.0f),
                                     glm::vec3(6.3f * bow, 2.35f, 0.0f)),
                  sail_mat, Vector3(0.0f));
    add_mesh_part(ship, "FlagRed", mesh_box(glm::vec3(1.1f, 0.34f, 0.03f)), plain("rescue_flag_red", "#dc2626", 0.7f),
                  Vector3(-0.7f * bow, 7.78f, 0.0f));
    add_mesh_part(ship, "FlagWhite", mesh_box(glm::vec3(1.1f, 0.34f, 0.03f)), trim_mat,
                  Vector3(-0.7f * bow, 7.44f, 0.0f));
}

}  // namespace

void MainSurvival::_check_victory_conditions() {
    if (rescue_pending || state != PLAYING) return;
    if (day_count < RESCUE_DAY || lighthouse_stage < RESCUE_LIGHTHOUSE_STAGE || !signal_fire_lit) return;
    rescue_pending = true;
    _spawn_rescue_ship();
    _play_sfx(SFX_FANFARE);
    _spawn_toast("Semua syarat terpenuhi! Kapal penyelamat datang BESOK PAGI!", "#facc15");
}

void MainSurvival::_spawn_rescue_ship() {
    if (rescue_ship || !m4_root) return;
    rescue_ship = m4_root->make_child<Node3D>("RescueShip");
    rescue_ship->position = RESCUE_SHIP_POS;
    build_ship_look(rescue_ship);
}

void MainSurvival::_trigger_victory() {
    state = VICTORY;
    hud->hide();
    if (Node* panel = get_node("UI/VictoryPanel")) panel->show();
    // The night's own toasts would scroll across the stats.
    if (toast_layer)
        for (Node* toast : toast_layer->children()) toast->queue_free();
    _play_sfx(SFX_FANFARE);
    _spawn_rescue_ship();

    std::string titles_txt = "Gelar: ";
    if (titles.empty()) titles_txt += "— (belum ada)";
    for (size_t i = 0; i < titles.size(); i++) titles_txt += (i ? ", " : "") + titles[i];
    if (premium_skin_gold) titles_txt += " + Skin Emas";

    const std::string days = std::to_string(day_count);
    const std::string text = "SELAMAT! Kamu bertahan " + days +
        " hari di Pulau Kirau!\n"
        "Mercusuar tahap 3 menyala + Api Sinyal di pantai terlihat dari laut.\n"
        "Kapal penyelamat menjemputmu pagi ini — atau lanjutkan Endless Survival Mode!\n\n"
        "— Statistik —\n"
        "Hari bertahan: " +
        days +
        "\n"
        "Mercusuar: tahap 3 (lampu penuh)\n"
        "Api sinyal: menyala\n" +
        titles_txt +
        "\n"
        "Monster dikalahkan: " +
        std::to_string(monsters_killed) +
        "\n"
        "Jejak Darma ditemukan: " +
        std::to_string(traces_found.size()) + "/" + std::to_string(TRACE_TOTAL);
    if (Label* stats = get_node_as<Label>("UI/VictoryPanel/VBox/LblVictoryStats")) stats->text = text;
}

void MainSurvival::_on_btn_endless_continue_pressed() {
    // The panel's button is the only way here; a stray press in another state must not resume play.
    if (state != VICTORY) return;
    endless_mode = true;
    if (Node* panel = get_node("UI/VictoryPanel")) panel->hide();
    hud->show();
    state = PLAYING;
    _spawn_toast("Mode Endless Survival aktif! Bertahanlah melewati Malam Purnama Merah!", "#facc15");
}
