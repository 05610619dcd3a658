// The island's ground dressing: the wind-swayed grass carpet, the wildflowers and the nature props,
// all drawn as instanced meshes from their own seeded generators.
#include "engine/assets/model.h"
#include "engine/base/log.h"
#include "engine/scene/visual_nodes.h"
#include "engine/ui/controls.h"
#include "game/world/decoration_props.h"
#include "game/world/island_terrain.h"
#include "game/world/mesh_factory.h"
#include "game/world/mloader.h"
#include "game/world/scatter.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <cmath>
#include <filesystem>
#include <set>

namespace {

constexpr unsigned FLOWER_SEED = 90210u;
constexpr unsigned DECOR_SEED = 20261118u;
constexpr int GRASS_CHUNKS = 3;  // per side: far patches are culled as whole chunks
constexpr float GRASS_MIN_GROUND = 0.45f;  // grass grows on the grassland, not on sand or under water
// Tufts from 0.45 to 0.8 of the template: a 0.35 share of random size over a floor that keeps the
// thin blades visible from the follow camera.
constexpr float GRASS_MIN_SCALE = 0.65f, GRASS_SCALE_SPREAD = 0.35f;

glm::mat4 instance_transform(Vector3 at, float yaw, float scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, yaw, glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::scale(m, glm::vec3(scale));
}

MultiMeshInstance3D* add_multimesh(Node* parent, const std::string& name, MeshPtr mesh, MaterialPtr mat) {
    auto* mm = parent->make_child<MultiMeshInstance3D>(name);
    mm->mesh = std::move(mesh);
    mm->material = std::move(mat);
    mm->cast_shadow = false;
    mm->thin_far = true;  // grass, flowers and plants thin out far off, which nobody sees
    return mm;
}

// The faces of a flat-faced mesh whose normals pass `keep`, with only the vertices they use.
template <class Keep>
MeshPtr faces_where(const Mesh& m, Keep keep) {
    MeshBuilder b;
    std::vector<uint32_t> slot(m.positions.size(), UINT32_MAX);
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const uint32_t* tri = &m.indices[t];
        const glm::vec3 n = glm::normalize(
            glm::cross(m.positions[tri[1]] - m.positions[tri[0]], m.positions[tri[2]] - m.positions[tri[0]]));
        if (!keep(n)) continue;
        for (int k = 0; k < 3; k++)
            if (slot[tri[k]] == UINT32_MAX) {
                slot[tri[k]] = b.count();
                b.add_vertex(m.positions[tri[k]], m.normals[tri[k]], m.uvs[tri[k]]);
            }
        b.add_triangle(slot[tri[0]], slot[tri[1]], slot[tri[2]]);
    }
    return b.build();
}

}  // namespace

// ---- grass ------------------------------------------------------------------------------------------

MeshPtr IslandTerrain::_make_grass_tuft_mesh() {
    const MeshPtr prism_mesh = mesh_prism({0.09f, 1.15f, 0.03f});  // held: the cache may let go of it
    const Mesh& prism = *prism_mesh;
    // The blade's foot stands on the ground facing down, under the rest of the closed blade: never
    // seen, so every drawn tuft goes without. Far off the blade's sides (0.03 m deep) are thinner
    // than a pixel: there tufts keep its two faces.
    const MeshPtr footless = faces_where(prism, [](glm::vec3 n) { return n.y > -0.9f; });
    const MeshPtr faces = faces_where(prism, [](glm::vec3 n) { return std::fabs(n.z) > 0.9f; });
    auto tuft_of = [](const Mesh& part) {
        MeshBuilder b;
        for (int k = 0; k < 7; k++) {
            const float stretch = 0.9f + 0.25f * float(k % 3) / 2.0f;
            glm::mat4 m = glm::rotate(glm::mat4(1.0f), glm::radians(51.4f * k), glm::vec3(0, 1, 0));
            m = glm::rotate(m, glm::radians(5.0f), glm::vec3(0, 0, 1));
            m = glm::scale(m, glm::vec3(1.0f, stretch, 1.0f));
            m = glm::translate(m, glm::vec3(0.0f, 1.15f * 0.5f, 0.0f));  // base at y 0
            append_mesh(b, part, m, glm::vec4(1.0f));
        }
        MeshPtr tuft = b.build();
        // Darker at the root, sunlit at the tips: a tuft reads as grass, not as green card.
        const float top = tuft->aabb_max.y;
        tuft->colors.resize(tuft->positions.size());
        for (size_t i = 0; i < tuft->positions.size(); i++) {
            const float t = std::clamp(tuft->positions[i].y / top, 0.0f, 1.0f);
            tuft->colors[i] = glm::vec4(glm::vec3(0.55f + 0.7f * t), 1.0f);
            // Lean the normals toward the sky so a tuft takes the sun like a meadow, not like card.
            tuft->normals[i] = glm::normalize(tuft->normals[i] * 0.6f + glm::vec3(0.0f, 0.8f, 0.0f));
        }
        return tuft;
    };
    MeshPtr tuft = tuft_of(prism);
    tuft->lod = tuft_of(*footless);
    tuft->lod_distance = 0.0f;
    tuft->lod->lod = tuft_of(*faces);
    tuft->lod->lod_distance = mesh_lod_distance(2.0f * 0.03f);
    return tuft;
}

void IslandTerrain::_build_scatter_grass(MeshPtr tuft_mesh, const std::vector<MaterialPtr>& wind_mats) {
    if (!tuft_mesh || wind_mats.empty()) return;
    auto* group = make_child<Node3D>("ScatterGrass");
    const ScatterBox box{{0.0f, 2.0f, 0.0f}, {110.0f, 8.0f, 110.0f}};
    auto* domain = group->make_child<Node3D>("Domain");
    domain->position = box.center;
    domain->set_prop("size", box.size);

    const int items = int(wind_mats.size());
    for (int i = 0; i < items; i++) {
        wind_mats[size_t(i)]->vertex_color_albedo = true;
        auto* tmpl = group->make_child<MeshInstance3D>("TuftTemplate" + std::to_string(i));
        tmpl->mesh = tuft_mesh;
        tmpl->material = wind_mats[size_t(i)];
        tmpl->cast_shadow = false;
        tmpl->hide();
    }

    // Every world gets the same carpet, so it is scattered once per run.
    struct Chunk {
        std::vector<glm::mat4> transforms;
        std::vector<glm::vec4> colors;
    };
    const int chunk_count = GRASS_CHUNKS * GRASS_CHUNKS;
    static std::vector<Chunk> carpet;
    static int carpet_items = 0;
    if (carpet_items != items) {
        carpet_items = items;
        carpet.assign(size_t(items * chunk_count), Chunk{});
        Rng rng(WORLD_SEED);
        const std::vector<Vector3> points = scatter_poisson_disc(rng, box, 2.4f);
        // The ray meets the terrain's own surface only, so rocks, trees and last game's buildings
        // never lift a tuft.
        const ScatterRay onto_terrain = [](float x, float z, float y_from, float y_to, float* out) {
            const float h = _mesh_height_at(x, z);
            if (h > y_from || h < y_to) return false;
            *out = h;
            return true;
        };
        std::vector<Vector3> grounded;
        for (const Vector3& p : scatter_project_down(points, onto_terrain, 8.0f, 16.0f))
            if (get_height_at(p.x, p.z) >= GRASS_MIN_GROUND) grounded.push_back(p);
        const std::vector<float> weights(size_t(items), 100.0f);
        const std::vector<ScatterInstance> placed = scatter_random_transforms(
            rng, grounded, {0.0f, 360.0f, 0.0f}, GRASS_MIN_SCALE, GRASS_SCALE_SPREAD, weights);

        // One instanced mesh per item and chunk that holds any tuft.
        for (const ScatterInstance& inst : placed) {
            Chunk& c = carpet[size_t(inst.item * chunk_count +
                                     scatter_chunk_of(box, GRASS_CHUNKS, inst.position.x, inst.position.z))];
            c.transforms.push_back(instance_transform(inst.position, inst.yaw, inst.scale));
            const float tint = 0.88f + 0.24f * float(_hash01(inst.position.x * 0.37, inst.position.z * 0.41));
            c.colors.push_back(glm::vec4(tint, tint, tint * 0.92f, 1.0f));
        }
    }
    for (int i = 0; i < items; i++) {
        auto* item = group->make_child<Node3D>("GrassItem" + std::to_string(i));
        item->set_prop("proportion", 100);
        for (int k = 0; k < chunk_count; k++) {
            const Chunk& c = carpet[size_t(i * chunk_count + k)];
            if (c.transforms.empty()) continue;
            auto* mm = add_multimesh(item, "Chunk" + std::to_string(k), tuft_mesh, wind_mats[size_t(i)]);
            mm->transforms = c.transforms;
            mm->colors = c.colors;
            mm->revision++;
        }
    }
    log_line("SCATTER", "grass scatter dibangun, rebuild dipanggil");
}

// ---- wildflowers --------------------------------------------------------------------------------

void IslandTerrain::_build_wildflowers() {
    static const char* const COLORS[] = {"#f472b6", "#facc15", "#ffffff", "#fb7185", "#c084fc"};
    struct Flower {
        float x, z, ground, size;
        int color;
    };
    std::vector<Flower> flowers;
    Rng rng(FLOWER_SEED);
    const double span = 0.8 * ISLAND_RADIUS;
    for (int attempt = 0; attempt < 800 && flowers.size() < 110; attempt++) {
        const float x = float(rng.randf_range(-span, span));
        const float z = float(rng.randf_range(-span, span));
        const float h = get_height_at(x, z);
        if (h < 0.55f || h > 2.2f) continue;
        const float s = float(rng.randf_range(0.32, 0.45));
        const int color = rng.randi_range(0, 4);
        // Stood on the drawn ground, which lies a little off the exact height inside a cell.
        flowers.push_back({x, z, _mesh_height_at(x, z), s, color});
    }
    if (flowers.empty()) return;

    auto* group = make_child<Node3D>("Wildflowers");
    // The head's sphere has radius 0.5: scaled (s, 0.75 s, s) its top lies 0.375 s above its middle.
    auto* heads = add_multimesh(group, "FlowerHeads", mesh_sphere(0.5f, 1.0f, 8, 4),
                                MeshFactory3D::get_plain_material("flower_head", glm::vec4(1.0f), 0.4f));
    // The stem's top ends inside the head and its foot faces the ground: drawn, only its side shows.
    static const MeshPtr stem = [] {
        auto m = std::make_shared<Mesh>(*mesh_cylinder(0.025f, 0.045f, 0.4f, 6));
        m->render_data.reset();
        m->lod = faces_where(*m, [](glm::vec3 n) { return std::fabs(n.y) < 0.9f; });
        m->lod_distance = 0.0f;
        m->lod_far_only = false;  // the copy's own chain starts here: the side serves every distance
        return m;
    }();
    auto* stems = add_multimesh(group, "FlowerStems", stem,
                                MeshFactory3D::get_plain_material("flower_stem", color_hex("#166534"), 0.7f));
    const Color gold = color_hex("#facc15");
    auto* centres = add_multimesh(group, "FlowerCentres", mesh_sphere(0.5f, 1.0f, 6, 3),
                                  MeshFactory3D::get_plain_material("flower_centre", gold, 0.5f, gold, 0.5f));
    for (const Flower& f : flowers) {
        const glm::mat4 at = glm::translate(glm::mat4(1.0f), glm::vec3(f.x, f.ground, f.z));
        heads->transforms.push_back(
            glm::scale(glm::translate(at, {0.0f, 0.38f, 0.0f}), {f.size, 0.75f * f.size, f.size}));
        heads->colors.push_back(color_hex(COLORS[f.color]));
        stems->transforms.push_back(glm::translate(at, {0.0f, 0.2f, 0.0f}));
        centres->transforms.push_back(
            glm::scale(glm::translate(at, {0.0f, 0.38f + 0.375f * f.size, 0.0f}), glm::vec3(0.08f)));
    }
    heads->revision++;
    stems->revision++;
    centres->revision++;
}

// ---- nature props -------------------------------------------------------------------------------

namespace {

struct DecorModel {
    const char* file;
    int count;
    float scale_lo, scale_hi, ground_lo, ground_hi;
};
const DecorModel DECOR_MODELS[] = {
    {"Grass_Common_Tall.gltf", 40, 0.8f, 1.3f, 0.55f, 2.2f},
    {"Grass_Wispy_Tall.gltf", 30, 0.8f, 1.3f, 0.55f, 2.2f},
    {"Clover_1.gltf", 25, 0.8f, 1.4f, 0.55f, 2.2f},
    {"Clover_2.gltf", 25, 0.8f, 1.4f, 0.55f, 2.2f},
    {"Fern_1.gltf", 12, 0.25f, 0.35f, 0.55f, 2.2f},
    {"Flower_3_Group.gltf", 15, 0.45f, 0.6f, 0.55f, 2.2f},
    {"Flower_4_Group.gltf", 15, 0.45f, 0.6f, 0.55f, 2.2f},
    {"Mushroom_Common.gltf", 18, 0.8f, 1.5f, 0.55f, 2.2f},
    {"Bush_Common_Flowers.gltf", 10, 0.7f, 0.9f, 0.55f, 2.2f},
    {"Pebble_Round_1.gltf", 8, 1.0f, 1.8f, 0.3f, 0.6f},
    {"Pebble_Round_2.gltf", 8, 1.0f, 1.8f, 0.3f, 0.6f},
    {"Pebble_Round_3.gltf", 8, 1.0f, 1.8f, 0.3f, 0.6f},
    {"Plant_1.gltf", 15, 0.8f, 1.2f, 0.55f, 2.2f},
};

const MeshInstance3D* first_mesh(const Node* n) {
    if (auto* mi = dynamic_cast<const MeshInstance3D*>(n); mi && mi->mesh) return mi;
    for (int i = 0; i < n->child_count(); i++)
        if (const MeshInstance3D* found = first_mesh(n->child(i))) return found;
    return nullptr;
}

// Leaves modelled with a back face of their own: drawn with both faces, each leaf needs only one.
bool both_faces(const Material& m) { return m.double_sided || m.shader == Material::Shader::Foliage; }

// The model file's first mesh, or the procedural stand-in when the file is missing or empty.
// Each problem is told once per run, not at every new world.
DecorProp decor_look(const std::string& file) {
    static std::set<std::string> reported;
    const std::string path = MLoader::base_dir() + "nature/" + file;
    std::error_code ec;
    std::unique_ptr<Node3D> model;
    if (std::filesystem::is_regular_file(path, ec)) model = load_model(path);
    const MeshInstance3D* mi = model ? first_mesh(model.get()) : nullptr;
    // a vertex-coloured plant takes the swaying foliage material; other models keep their own
    if (mi) {
        MaterialPtr mat = mi->mesh->colors.empty() ? mi->material : decor_material(file);
        return {both_faces(*mat) ? mesh_single_faced(mi->mesh) : mi->mesh, mat};
    }
    if (reported.insert(file).second) {
        if (!model) log_line("NatureDecor", "NatureDecor: gagal load " + file);
        else log_line("NatureDecor", "NatureDecor: tidak ada mesh di " + file);
    }
    return decor_fallback_prop(file);
}

}  // namespace

void IslandTerrain::_build_nature_decor() {
    auto* group = make_child<Node3D>("NatureDecor");
    Rng rng(DECOR_SEED);
    const double span = 0.8 * ISLAND_RADIUS;
    for (const DecorModel& m : DECOR_MODELS) {
        const DecorProp look = decor_look(m.file);
        if (!look.mesh) continue;
        const std::string file = m.file;
        auto* mm = add_multimesh(group, "NatureDecor_" + file.substr(0, file.rfind('.')), look.mesh, look.material);
        for (int attempt = 0; attempt < 600 && int(mm->transforms.size()) < m.count; attempt++) {
            const float x = float(rng.randf_range(-span, span));
            const float z = float(rng.randf_range(-span, span));
            const float h = get_height_at(x, z);
            if (h < m.ground_lo || h > m.ground_hi) continue;
            const float s = float(rng.randf_range(m.scale_lo, m.scale_hi));
            const float yaw = float(rng.randf_range(0.0, 2.0 * M_PI));
            const float y = _mesh_height_at(x, z) - 0.05f;  // on the drawn ground
            mm->transforms.push_back(instance_transform({x, y, z}, yaw, s));
        }
        mm->revision++;
    }
    log_line("NATURE", "dekor GLB dibangun: " + std::to_string(std::size(DECOR_MODELS)) + " model");
}
