// The height field, the water test, the terrain mesh with its collider and the sea, and build_world.
#include "game/world/island_terrain.h"
#include "engine/physics/physics.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/world/mesh_factory.h"
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <algorithm>
#include <cmath>
#include <string>

IslandTerrain::IslandTerrain() : Node3D("IslandTerrain") {}

namespace {

// The main island: a cone with hills, carved by the river.
double main_island_height(double x, double z) {
    const double d = std::sqrt(x * x + z * z);
    const double radial = std::clamp(1.0 - std::pow(d / 68.0, 2.3), -0.45, 1.0);
    const double hills = std::sin(0.08 * x) * std::cos(0.08 * z) * 1.4 + std::sin(0.19 * x + 0.14 * z) * 0.45;
    // The river runs along its centre line everywhere, out at sea too.
    const double river_x = 18.0 + 8.0 * std::sin(0.06 * z);
    const double carve = std::clamp(1.0 - std::fabs(x - river_x) / 6.5, 0.0, 1.0) * 2.4;
    return radial * (2.6 + hills) - carve;
}

double coral_island_height(double x, double z) {
    const double dcx = x - 98.0, dcz = z - 12.0;
    const double dc = std::sqrt(dcx * dcx + dcz * dcz);
    const double radial_c = std::clamp(1.0 - std::pow(dc / 24.0, 2.1), -0.45, 1.0);
    return radial_c * (2.2 + std::sin(0.25 * x) * std::cos(0.25 * z) * 0.5);
}

}  // namespace

float IslandTerrain::get_height_at(float xf, float zf) {
    const double x = xf, z = zf;
    if (z < CAVE_Z) return 0.5f;  // the cave floor
    return float(std::max(main_island_height(x, z), coral_island_height(x, z)));
}

bool IslandTerrain::is_water(float x, float z) {
    if (z < CAVE_Z) return false;
    // Most asks come from well inside the island, away from the river: there the main island's
    // height provably stays above 0.16 m (q^2.3 <= q^2 for q = d / 68 <= 1, the hills never take
    // more than 1.85 from 2.6, and the river's carve is zero more than 6.5 m from its line), so the
    // answer is known without the powers and sines.
    const double xd = x, zd = z;
    if (xd * xd + zd * zd <= 3600.0) {
        if (xd <= 3.5 || xd >= 32.5) return false;
        if (std::fabs(xd - (18.0 + 8.0 * std::sin(0.06 * zd))) >= 6.5) return false;
    }
    // 24 m or more from the coral islet's centre its height is at most zero (its cone is spent and
    // its bumps never reach 2.2), so the main island's height alone decides.
    const double dcx = xd - 98.0, dcz = zd - 12.0;
    if (dcx * dcx + dcz * dcz >= 576.0) return float(main_island_height(xd, zd)) < WATER_LEVEL + 0.15f;
    return get_height_at(x, z) < WATER_LEVEL + 0.15f;
}

double IslandTerrain::_hash01(double x, double z) {
    const double s = std::sin(12.9898 * x + 78.233 * z) * 43758.5453;
    return s - std::floor(s);
}

double IslandTerrain::_ground_noise(double x, double z) {
    // The point hash on a coarse lattice, eased between its corners: neighbouring corners of the
    // mesh get nearly the same shade, so the colour no longer changes course at every triangle
    // edge. The lattice is turned against the mesh grid so its own rows never line up with the cells.
    constexpr double SPACING = 7.0, C = 0.8660254037844387, S = 0.5;
    const double u = (C * x - S * z) / SPACING, v = (S * x + C * z) / SPACING;
    const double iu = std::floor(u), iv = std::floor(v);
    const double fu = u - iu, fv = v - iv;
    const double eu = fu * fu * (3.0 - 2.0 * fu), ev = fv * fv * (3.0 - 2.0 * fv);
    const double n00 = _hash01(iu, iv), n10 = _hash01(iu + 1.0, iv);
    const double n01 = _hash01(iu, iv + 1.0), n11 = _hash01(iu + 1.0, iv + 1.0);
    return (n00 + (n10 - n00) * eu) + ((n01 + (n11 - n01) * eu) - (n00 + (n10 - n00) * eu)) * ev;
}

glm::vec4 IslandTerrain::_height_color(Vector3 p) {
    const float h = p.y;
    const float n = float(_ground_noise(p.x, p.z));
    if (h < -0.05f) return color_hex("#0c4a6e");  // sea bottom
    if (h < 0.42f) return glm::mix(color_hex("#e8d29a"), color_hex("#d9bf82"), n * 0.4f);  // beach sand
    if (h < 1.85f) {
        glm::vec4 g = glm::mix(color_hex("#5cb85e"), color_hex("#3f9e4d"), n);
        if (n > 0.86f) g = glm::mix(g, color_hex("#a3b86b"), 0.55f);  // dry patches
        return g;
    }
    return glm::mix(color_hex("#2c7a3f"), color_hex("#256b36"), n);  // high ground
}

void IslandTerrain::_add_tri(MeshBuilder& st, Vector3 a, Vector3 b, Vector3 c, glm::vec2 uv_a, glm::vec2 uv_b,
                             glm::vec2 uv_c) {
    const uint32_t first = st.count();
    st.add_vertex(a, glm::vec3(0.0f), uv_a, _height_color(a));
    st.add_vertex(b, glm::vec3(0.0f), uv_b, _height_color(b));
    st.add_vertex(c, glm::vec3(0.0f), uv_c, _height_color(c));
    st.add_triangle(first, first + 1, first + 2);
}

MeshPtr IslandTerrain::_build_terrain_mesh() {
    const float cell_x = (GRID_MAX_X - GRID_MIN_X) / MESH_RES;
    const float cell_z = (GRID_MAX_Z - GRID_MIN_Z) / MESH_RES;
    auto corner = [](float x, float z) { return Vector3(x, get_height_at(x, z), z); };
    MeshBuilder st;
    for (int j = 0; j < MESH_RES; j++) {
        const float z0 = GRID_MIN_Z + j * cell_z, z1 = z0 + cell_z;
        for (int i = 0; i < MESH_RES; i++) {
            const float x0 = GRID_MIN_X + i * cell_x, x1 = x0 + cell_x;
            const Vector3 p00 = corner(x0, z0), p10 = corner(x1, z0), p11 = corner(x1, z1), p01 = corner(x0, z1);
            // The cell's triangles (p00, p10, p11) and (p00, p11, p01), wound counter-clockwise seen
            // from above, each mapping the whole texture once.
            _add_tri(st, p00, p11, p10, {0, 0}, {1, 1}, {1, 0});
            _add_tri(st, p00, p01, p11, {0, 0}, {0, 1}, {1, 1});
        }
    }
    MeshPtr mesh = st.build(MeshBuilder::Normals::Smooth);
    mesh->height_field = true;
    return mesh;
}

float IslandTerrain::_mesh_height_at(float x, float z) {
    if (z < CAVE_Z) return 0.5f;
    const float cell_x = (GRID_MAX_X - GRID_MIN_X) / MESH_RES;
    const float cell_z = (GRID_MAX_Z - GRID_MIN_Z) / MESH_RES;
    const float fx = (x - GRID_MIN_X) / cell_x, fz = (z - GRID_MIN_Z) / cell_z;
    if (fx < 0.0f || fz < 0.0f || fx >= MESH_RES || fz >= MESH_RES) return get_height_at(x, z);
    const int i = int(fx), j = int(fz);
    const float x0 = GRID_MIN_X + i * cell_x, x1 = x0 + cell_x;
    const float z0 = GRID_MIN_Z + j * cell_z, z1 = z0 + cell_z;
    const float u = fx - i, v = fz - j;
    const float h00 = get_height_at(x0, z0), h11 = get_height_at(x1, z1);
    // The cell is split along its p00-p11 diagonal, as the mesh builds it.
    if (u >= v) return h00 + u * (get_height_at(x1, z0) - h00) + v * (h11 - get_height_at(x1, z0));
    return h00 + v * (get_height_at(x0, z1) - h00) + u * (h11 - get_height_at(x0, z1));
}

MaterialPtr IslandTerrain::_make_terrain_material() {
    auto m = std::make_shared<Material>();
    m->vertex_color_albedo = true;
    m->normal_texture = MeshFactory3D::create_normal_map(7741, 0.35f, 1.2f, "noise");
    m->normal_scale = 0.3f;
    m->albedo_texture = MeshFactory3D::create_albedo_noise(5150, 0.06f, 0.1f);
    m->uv_scale = glm::vec2(2.0f);
    m->roughness = 0.86f;
    m->fades_in_the_way = false;  // the ground under the player never opens
    return m;
}

void IslandTerrain::_build_terrain_body() {
    // The island is the same in every game: its mesh and corner heights are made once per run.
    static const MeshPtr mesh = _build_terrain_mesh();
    auto* visual = make_child<MeshInstance3D>("TerrainMesh");
    visual->mesh = mesh;
    visual->material = _make_terrain_material();

    // The collider follows the rendered triangles; code that places things uses the exact height.
    // A height grid over the mesh's own corners, split along the same diagonal, is those triangles
    // and lets a body find its ground by height instead of searching a triangle soup.
    const float cell_x = (GRID_MAX_X - GRID_MIN_X) / MESH_RES;
    const float cell_z = (GRID_MAX_Z - GRID_MIN_Z) / MESH_RES;
    auto* body = make_child<CollisionShape3D>("TerrainCollider", CollisionShape3D::Shape::HeightGrid);
    body->grid_w = body->grid_d = MESH_RES + 1;
    body->cell = 1.0f;
    body->position = Vector3(GRID_MIN_X, 0.0f, GRID_MIN_Z);
    body->scale = Vector3(cell_x, 1.0f, cell_z);
    static const std::vector<float> corners = [&] {
        std::vector<float> h(size_t(MESH_RES + 1) * size_t(MESH_RES + 1));
        for (int j = 0; j <= MESH_RES; j++)
            for (int i = 0; i <= MESH_RES; i++)
                h[size_t(j * (MESH_RES + 1) + i)] = get_height_at(GRID_MIN_X + i * cell_x, GRID_MIN_Z + j * cell_z);
        return h;
    }();
    body->heights = corners;
    body->mark_dirty();
}

void IslandTerrain::_build_sea() {
    water_mat = std::make_shared<Material>();
    water_mat->shader = Material::Shader::Sea;
    water_mat->albedo = color_hex("#0e7490");
    water_mat->albedo.a = 0.86f;
    water_mat->transparent = true;
    water_mat->roughness = 0.08f;
    water_mat->cast_shadow = false;
    // Daylight defaults until the sky sets them on its first tick.
    water_mat->set_param("sky_tint", glm::vec4(0.45f, 0.72f, 0.92f, 1.0f));
    water_mat->set_param("sun_tint", glm::vec4(1.0f, 0.95f, 0.85f, 1.0f));
    water_mat->set_param("sun_dir", glm::vec4(glm::normalize(glm::vec3(0.35f, 0.8f, 0.3f)), 0.0f));

    auto* sea = make_child<MeshInstance3D>("Sea");
    sea->mesh = mesh_plane(glm::vec2(640.0f, 520.0f), 72, 72);
    sea->material = water_mat;
    sea->position = Vector3(24.0f, WATER_LEVEL, 0.0f);
    sea->cast_shadow = false;
}

static void disable_colliders(Node* n) {
    if (auto* shape = dynamic_cast<CollisionShape3D*>(n)) {
        shape->disabled = true;
        shape->mark_dirty();
    }
    for (int i = 0; i < n->child_count(); i++) disable_colliders(n->child(i));
}

// The old world stops showing and colliding at once and is freed at the end of the frame. It gives
// up its names too, so the new world's nodes keep theirs ("Sea", "TerrainCollider").
static void discard_children(Node* parent) {
    for (Node* c : parent->children()) {
        if (c->is_queued_for_deletion()) continue;
        disable_colliders(c);
        c->hide();
        c->set_name("Discarded" + std::to_string(c->id()));
        c->queue_free();
    }
}

void IslandTerrain::_discard_previous_world(Node* resources_parent) {
    discard_children(this);
    if (resources_parent) discard_children(resources_parent);
    merchant_boat = nullptr;
    water_mat.reset();
}

void IslandTerrain::build_world(Node* resources_parent) {
    _discard_previous_world(resources_parent);
    rng.seed(WORLD_SEED);

    _build_terrain_body();
    _build_sea();

    _build_merchant_pier();
    _build_beach_wrecks();

    const Vector3 mouth = CAVE_ENTRANCE_POS;
    _build_cave_portal_arch(Vector3(mouth.x, get_height_at(mouth.x, mouth.z), mouth.z), "#38bdf8");
    _build_underground_cave_room(resources_parent);
    _place_cave_crystal_rocks(resources_parent);

    if (resources_parent) {
        _place_main_island_resources(resources_parent);
        _place_coral_island_resources(resources_parent);
    }

    std::vector<MaterialPtr> wind_mats = {
        MeshFactory3D::get_foliage_material("grass_wind_0", color_hex("#15803d"), 0.14f),
        MeshFactory3D::get_foliage_material("grass_wind_1", color_hex("#166534"), 0.14f),
    };
    MeshPtr tuft = _make_grass_tuft_mesh();
    _build_scatter_grass(tuft, wind_mats);
    _build_wildflowers();
    _build_nature_decor();

    _build_spring_and_stream();
    _build_palm_grove(resources_parent);
    _build_dead_trees_near_cave();
}
