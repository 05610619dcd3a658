// The look test's 3D scene: ground and shore, material samples, lights, grass, sea, ripple, sparks.
#include "app/demo.h"
#include "engine/mesh/mesh.h"
#include "engine/render/material.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/visual_nodes.h"
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <algorithm>
#include <cmath>

namespace {

// Generates the whole look-test scene from formulas: textures and meshes are computed here, placed
// under one world node, and lit by a sun and a fire lamp. ground_height is the shared rule for the
// terrain; the ground mesh, the samples and the grass all take their heights from it, so a change
// there moves them together. Randomness comes from a hash of fixed seeds, which gives the same
// scene on each run. The environment and the sun are set up before the sea because the sea's
// material copies their colours and direction.
constexpr float PI = 3.14159265f;
const glm::vec3 ORBIT_TARGET(0.0f, 1.0f, -1.0f);
// The radius is measured on the level and the height is added to the target's y. At the still
// angle the eye is near (9.7, 7.5, 10.5).
constexpr float ORBIT_RADIUS = 15.0f, ORBIT_HEIGHT = 6.5f, STILL_ANGLE = 0.7f;

// The ground: a low meadow that slopes into the sea to the north (negative z).
float ground_height(float x, float z) {
    // The two waves keep the meadow between 0.25 and 0.55, above the sea plane at height 0.
    float meadow = 0.4f + 0.15f * std::sin(x * 0.4f) * std::cos(z * 0.3f);
    // t is 0 from z = -5 southward and 1 from z = -17 northward, where the bed is flat at -2.5.
    float t = std::clamp((-z - 5.0f) / 12.0f, 0.0f, 1.0f);
    // Smoothstep has no slope at either end, so the beach joins meadow and sea bed without a
    // crease. At z = -11 t stays 0.5, and a meadow of 0.4 gives a height of -1.05.
    t = t * t * (3.0f - 2.0f * t);
    return meadow + (-2.5f - meadow) * t;
}

// Mixes the bits with shifts and odd multipliers, steps that can each be undone, so different
// inputs give different results. Zero maps to zero, which is one reason callers add a seed.
uint32_t hash_u32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// Keeps 24 bits, as many as a float holds exactly, and divides by 2 to the 24th; the result can be
// 0 but stays below 1.
float hash01(uint32_t x) { return float(hash_u32(x) & 0xffffff) / 16777216.0f; }

std::shared_ptr<Texture> noise_texture(int size, float lo, float hi, uint32_t seed) {
    std::vector<uint8_t> px(size_t(size * size * 4));
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            // Per-pixel grain has weight 0.6 and bent sine bands 0.4. Both parts lie in 0..1 and
            // the weights add to 1, so v stays between lo and hi; 0.75 to 1 gives greys from 191
            // up.
            float v = lo +
                (hi - lo) *
                    (0.6f * hash01(seed + uint32_t(y * size + x)) +
                     0.4f * (0.5f + 0.5f * std::sin(x * 0.19f + 1.7f * std::sin(y * 0.11f))));
            uint8_t g = uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f);
            uint8_t* p = &px[size_t((y * size + x) * 4)];
            p[0] = p[1] = p[2] = g;
            p[3] = 255;
        }
    }
    return Texture::from_rgba(size, size, std::move(px));
}

// Bricks: a height field of raised blocks and mortar grooves, turned into colour and normal maps.
void brick_textures(std::shared_ptr<Texture>& albedo, std::shared_ptr<Texture>& normal) {
    const int n = 128;
    std::vector<float> h(size_t(n * n));
    std::vector<uint8_t> col(size_t(n * n * 4)), nrm(size_t(n * n * 4));
    for (int y = 0; y < n; y++) {
        for (int x = 0; x < n; x++) {
            int row = y / 16;
            // Bricks are 32 by 16 pixels and odd rows shift by half a brick: x = 20 in row 1 gives
            // bx = 4. The side of 128 holds four bricks across and eight rows, an even number, so
            // the joints line up when the image repeats.
            int bx = (x + (row % 2) * 16) % 32, by = y % 16;
            // Pixels to the nearest side of the brick, from 0 on the border to 7 in the middle.
            // The height ramps over 2.5 of them: edge 1 gives 0.4, edge 3 gives 1, before the
            // small grain is added.
            float edge = float(std::min({bx, 31 - bx, by, 15 - by}));
            h[size_t(y * n + x)] = std::clamp(edge / 2.5f, 0.0f, 1.0f) + 0.08f * hash01(uint32_t(y * n + x) + 77u);
            // The key is the same for all pixels of one brick, so its tone is even. The row step
            // of 7 exceeds the five columns an odd row can count, so no two bricks share a key.
            float tone = 0.8f + 0.2f * hash01(uint32_t(row * 7 + (x + (row % 2) * 16) / 32) + 5u);
            // edge is a whole number, so this means edge 0. The border pixels of two neighbours
            // together make a joint two pixels wide.
            bool mortar = edge < 1.0f;
            uint8_t* c = &col[size_t((y * n + x) * 4)];
            c[0] = uint8_t(mortar ? 200 : 170 * tone);
            c[1] = uint8_t(mortar ? 195 : 82 * tone);
            c[2] = uint8_t(mortar ? 185 : 60 * tone);
            c[3] = 255;
        }
    }
    for (int y = 0; y < n; y++) {
        for (int x = 0; x < n; x++) {
            // Adding n before the remainder turns -1 into 127, so slopes at the image border read
            // the opposite side and the normal map tiles.
            auto at = [&](int xx, int yy) { return h[size_t(((yy + n) % n) * n + (xx + n) % n)]; };
            // Left minus right: ground that rises to the right tips the normal to the left. Flat
            // spots give (0, 0, 1), stored as 127, 127, 255.
            float dx = (at(x - 1, y) - at(x + 1, y)) * 2.0f;
            float dy = (at(x, y + 1) - at(x, y - 1)) * 2.0f;  // green up the image
            glm::vec3 v = glm::normalize(glm::vec3(dx, dy, 1.0f));
            uint8_t* p = &nrm[size_t((y * n + x) * 4)];
            p[0] = uint8_t((v.x * 0.5f + 0.5f) * 255.0f);
            p[1] = uint8_t((v.y * 0.5f + 0.5f) * 255.0f);
            p[2] = uint8_t((v.z * 0.5f + 0.5f) * 255.0f);
            p[3] = 255;
        }
    }
    albedo = Texture::from_rgba(n, n, std::move(col));
    normal = Texture::from_rgba(n, n, std::move(nrm));
}

// Lays a 60 by 60 grid of unit cells whose corners are shared vertices, 61 on a side. The sharing
// lets the smooth build blend normals across cells, so the zero normals passed in are
// placeholders.
MeshPtr ground_mesh() {
    MeshBuilder b;
    const int cells = 60;
    const float size = 60.0f, step = size / cells;
    const glm::vec4 sand(0.85f, 0.76f, 0.55f, 1.0f), grass(0.36f, 0.55f, 0.23f, 1.0f);
    for (int j = 0; j <= cells; j++) {
        for (int i = 0; i <= cells; i++) {
            float x = -size * 0.5f + float(i) * step, z = -size * 0.5f + float(j) * step;
            float y = ground_height(x, z);
            // Sand up to height 0.2, grass from 0.35. The meadow's lowest hollows, at 0.25, get a
            // third of the grass colour.
            float t = std::clamp((y - 0.2f) / 0.15f, 0.0f, 1.0f);
            b.add_vertex({x, y, z}, glm::vec3(0), {float(i) / cells, float(j) / cells}, glm::mix(sand, grass, t));
        }
    }
    for (int j = 0; j < cells; j++) {
        for (int i = 0; i < cells; i++) {
            // a is the corner at (i, j) and c the one a row further along z. The order a, c, c +
            // 1, a + 1 runs counterclockwise seen from above, so the faces point up.
            uint32_t a = uint32_t(j * (cells + 1) + i), c = a + uint32_t(cells + 1);
            b.add_quad(a, c, c + 1, a + 1);
        }
    }
    return b.build(MeshBuilder::Normals::Smooth);
}

// A tuft of seven thin blades, each leaning out and turned around the stem.
MeshPtr grass_tuft_mesh() {
    MeshPtr blade = mesh_prism({0.09f, 1.15f, 0.03f}, 0.5f);
    MeshBuilder b;
    for (int k = 0; k < 7; k++) {
        float height = 0.9f + 0.25f * float(k % 3) / 2.0f;
        // Seven steps of 51.4 degrees close the circle at about 360.
        glm::mat4 m = glm::rotate(glm::mat4(1.0f), glm::radians(51.4f * float(k)), glm::vec3(0, 1, 0));
        m = glm::rotate(m, glm::radians(5.0f + 6.0f * float(k % 2)), glm::vec3(0, 0, 1));
        m = glm::scale(m, glm::vec3(1.0f, height, 1.0f));
        // Matrices act last to first: a vertex is lifted by half the blade's height, stretched,
        // tilted by 5 or 11 degrees, then turned. With the lift first, the blade stretches and
        // leans from its root and not from its middle.
        m = glm::translate(m, glm::vec3(0.0f, 1.15f * 0.5f, 0.0f));
        // The stretch is along y alone, so normals need the inverse transpose to stay square to
        // the surface.
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
        // The blade's indices start at 0, so each copy is offset by the vertices already added.
        uint32_t base = b.count();
        for (size_t v = 0; v < blade->positions.size(); v++) {
            glm::vec3 p = glm::vec3(m * glm::vec4(blade->positions[v], 1.0f));
            float shade = 0.55f + 0.45f * std::clamp(p.y / 1.2f, 0.0f, 1.0f);  // darker roots
            b.add_vertex(p, glm::normalize(nm * blade->normals[v]), blade->uvs[v],
                         glm::vec4(shade, shade, shade, 1.0f));
        }
        for (size_t t = 0; t + 2 < blade->indices.size(); t += 3)
            b.add_triangle(base + blade->indices[t], base + blade->indices[t + 1], base + blade->indices[t + 2]);
    }
    return b.build(MeshBuilder::Normals::Keep);
}

// A four-sided pyramid with a colour at each corner.
MeshPtr painted_pyramid() {
    MeshBuilder b;
    const glm::vec4 red(0.9f, 0.2f, 0.2f, 1), green(0.2f, 0.8f, 0.3f, 1), blue(0.2f, 0.4f, 0.95f, 1),
        yellow(0.95f, 0.85f, 0.2f, 1), white(1, 1, 1, 1);
    glm::vec3 apex(0, 1.4f, 0), c0(-0.8f, 0, -0.8f), c1(0.8f, 0, -0.8f), c2(0.8f, 0, 0.8f), c3(-0.8f, 0, 0.8f);
    // Adds three new vertices per triangle and shares none, which keeps the flat normals and the
    // corner colours of neighbouring faces apart. Corners must come counterclockwise as seen from
    // outside.
    auto tri = [&](glm::vec3 a, glm::vec4 ca, glm::vec3 p, glm::vec4 cp, glm::vec3 q, glm::vec4 cq) {
        uint32_t i = b.count();
        b.add_vertex(a, {}, {0.5f, 0}, ca);
        b.add_vertex(p, {}, {0, 1}, cp);
        b.add_vertex(q, {}, {1, 1}, cq);
        b.add_triangle(i, i + 1, i + 2);
    };
    tri(apex, white, c3, red, c2, green);
    tri(apex, white, c2, green, c1, blue);
    tri(apex, white, c1, blue, c0, yellow);
    tri(apex, white, c0, yellow, c3, red);
    // The base is split along c0 to c2 and wound to face down.
    tri(c0, yellow, c1, blue, c2, green);
    tri(c0, yellow, c2, green, c3, red);
    return b.build(MeshBuilder::Normals::Flat);
}

// Makes a new material on each call, so callers can add textures or flags to the result without
// touching another sample.
MaterialPtr standard(glm::vec4 albedo, float roughness, float metallic = 0.0f) {
    auto m = std::make_shared<Material>();
    m->albedo = albedo;
    m->roughness = roughness;
    m->metallic = metallic;
    return m;
}

MeshInstance3D* add_mesh(Node* parent, const char* name, MeshPtr mesh, MaterialPtr mat, glm::vec3 pos) {
    auto* mi = parent->make_child<MeshInstance3D>(name);
    mi->mesh = std::move(mesh);
    mi->material = std::move(mat);
    mi->position = pos;
    return mi;
}

MultiMeshInstance3D* add_grass(Node* parent, const char* name, MeshPtr tuft, glm::vec4 leaf, uint32_t seed, int count) {
    auto mat = std::make_shared<Material>();
    mat->shader = Material::Shader::Foliage;
    mat->set_param("leaf_color", leaf);
    mat->set_param("wind_strength", 0.14f);
    mat->vertex_color_albedo = true;
    auto* mm = parent->make_child<MultiMeshInstance3D>(name);
    mm->mesh = std::move(tuft);
    mm->material = mat;
    // Rejected spots use up a try, so the loop allows four tries per tuft and may end with fewer
    // than count. The cleared box covers about a fifth of the field, so 700 tufts take roughly 900
    // tries.
    for (int i = 0; i < count * 4 && int(mm->transforms.size()) < count; i++) {
        float x = -14.0f + 28.0f * hash01(seed + uint32_t(i) * 3u);
        float z = -6.0f + 20.0f * hash01(seed + uint32_t(i) * 3u + 1u);
        // Leave the material samples and the fire ring standing clear.
        if (std::fabs(x) < 6.5f && z > -5.0f && z < 4.0f) continue;
        float yaw = 2.0f * PI * hash01(seed + uint32_t(i) * 3u + 2u);
        float s = 0.3f + 0.12f * hash01(seed + uint32_t(i) * 7u);
        // The small sink hides gaps where the flat ground triangles lie slightly below the
        // formula's height.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(x, ground_height(x, z) - 0.02f, z));
        m = glm::rotate(m, yaw, glm::vec3(0, 1, 0));
        mm->transforms.push_back(glm::scale(m, glm::vec3(s)));
        float tint = 0.85f + 0.3f * hash01(seed + uint32_t(i) * 11u);
        // One colour goes in for each transform, at the same index; a skipped spot must add
        // neither.
        mm->colors.push_back(glm::vec4(tint, tint, tint, 1.0f));
    }
    mm->revision++;
    return mm;
}

}  // namespace

void place_demo_camera(Camera3D* camera, float angle) {
    if (!camera) return;
    // The angle counts from the still pose, and at a = 0 the eye would be straight along positive
    // z from the target.
    float a = STILL_ANGLE + angle;
    glm::vec3 eye = ORBIT_TARGET + glm::vec3(std::sin(a) * ORBIT_RADIUS, ORBIT_HEIGHT, std::cos(a) * ORBIT_RADIUS);
    camera->look_at_from(eye, ORBIT_TARGET);
}

Camera3D* build_demo_world(Node* parent) {
    auto* world = parent->make_child<Node3D>("DemoWorld");

    auto* env = world->make_child<WorldEnvironment>("Environment");
    env->sky_top = glm::vec3(0.114f, 0.557f, 0.945f);  // #1d8ef1
    env->sky_horizon = glm::vec3(0.729f, 0.902f, 0.992f);  // #bae6fd
    env->ground_bottom = glm::vec3(0.35f, 0.42f, 0.45f);
    env->fog_color = glm::vec3(0.62f, 0.80f, 0.93f);
    env->fog_density = 0.004f;
    env->ambient_color = glm::vec3(0.75f, 0.82f, 0.9f);
    env->ambient_energy = 0.32f;
    env->glow_enabled = true;
    env->glow_intensity = 0.6f;
    env->glow_threshold = 0.9f;

    auto* sun = world->make_child<Light3D>("Sun", Light3D::Kind::Directional);
    sun->color = glm::vec3(1.0f, 0.96f, 0.88f);
    sun->energy = 1.25f;
    sun->shadow_enabled = true;
    sun->position = glm::vec3(-9.0f, 12.0f, 9.5f);
    // The light looks at the origin, so its position also serves as the direction toward the sun,
    // which the sea's sun_dir uses below.
    sun->look_at(glm::vec3(0.0f));

    auto ground_mat = standard(glm::vec4(1.0f), 0.95f);
    ground_mat->vertex_color_albedo = true;
    ground_mat->albedo_texture = noise_texture(128, 0.75f, 1.0f, 11u);
    // The mesh's UVs run once from 0 to 1 over 60 units, so the noise repeats every 6.
    ground_mat->uv_scale = glm::vec2(10.0f);
    add_mesh(world, "Ground", ground_mesh(), ground_mat, glm::vec3(0.0f));

    // Material samples around the centre.
    std::shared_ptr<Texture> brick_albedo, brick_normal;
    brick_textures(brick_albedo, brick_normal);
    auto brick = standard(glm::vec4(1.0f), 0.85f);
    brick->albedo_texture = brick_albedo;
    brick->normal_texture = brick_normal;
    brick->normal_scale = 1.0f;
    // Samples are placed by their centre: ground height plus half their own height. Here 0.4 + 0.8
    // puts the centre at 1.2.
    add_mesh(world, "BrickBox", mesh_box({1.6f, 1.6f, 1.6f}), brick, {0.0f, ground_height(0, 0) + 0.8f, 0.0f});

    add_mesh(world, "ClaySphere", mesh_sphere(0.8f, 1.6f), standard({0.78f, 0.36f, 0.22f, 1.0f}, 0.9f),
             {-3.0f, ground_height(-3, 1.5f) + 0.8f, 1.5f});
    add_mesh(world, "GoldSphere", mesh_sphere(0.8f, 1.6f, 32, 16), standard({1.0f, 0.78f, 0.34f, 1.0f}, 0.25f, 1.0f),
             {3.0f, ground_height(3, -1.5f) + 0.8f, -1.5f});
    add_mesh(world, "StoneCapsule", mesh_capsule(0.45f, 1.8f), standard({0.85f, 0.85f, 0.82f, 1.0f}, 0.55f),
             {5.0f, ground_height(5, 1.2f) + 0.9f, 1.2f});
    add_mesh(world, "WoodPost", mesh_cylinder(0.3f, 0.4f, 1.6f, 16, 1), standard({0.48f, 0.32f, 0.19f, 1.0f}, 0.8f),
             {-5.2f, ground_height(-5.2f, 2.5f) + 0.8f, 2.5f});
    auto pyramid = standard(glm::vec4(1.0f), 0.6f);
    pyramid->vertex_color_albedo = true;
    // The pyramid's origin is in its base, so it needs no half height and is sunk a little to
    // cover the uneven ground under its edges.
    add_mesh(world, "PaintedPyramid", painted_pyramid(), pyramid, {-0.5f, ground_height(-0.5f, 3.2f) - 0.05f, 3.2f});

    auto glass = standard({0.35f, 0.7f, 1.0f, 0.4f}, 0.1f);
    glass->transparent = true;
    add_mesh(world, "GlassBox", mesh_box({1.1f, 1.1f, 1.1f}), glass, {2.6f, ground_height(2.6f, 2.4f) + 0.6f, 2.4f});

    // A glowing fire ring with its light and sparks.
    glm::vec3 fire(-4.6f, ground_height(-4.6f, -1.2f), -1.2f);
    auto ember = standard({0.3f, 0.1f, 0.05f, 1.0f}, 0.7f);
    ember->emission = glm::vec3(1.0f, 0.45f, 0.1f);
    ember->emission_energy = 3.0f;
    add_mesh(world, "EmberRing", mesh_torus(0.45f, 0.75f), ember, fire + glm::vec3(0, 0.12f, 0));
    auto* lamp = world->make_child<Light3D>("FireLight", Light3D::Kind::Omni);
    lamp->color = glm::vec3(1.0f, 0.6f, 0.25f);
    lamp->energy = 2.5f;
    lamp->range = 7.0f;
    lamp->position = fire + glm::vec3(0, 1.0f, 0);
    auto* sparks = world->make_child<Particles3D>("Sparks");
    sparks->position = fire + glm::vec3(0, 0.3f, 0);
    sparks->amount = 48;
    sparks->lifetime = 1.4f;
    sparks->emission_box = glm::vec3(0.3f, 0.05f, 0.3f);
    sparks->spread_deg = 20.0f;
    sparks->initial_velocity_min = 1.5f;
    sparks->initial_velocity_max = 3.0f;
    sparks->gravity = glm::vec3(0, -1.0f, 0);
    sparks->size = 0.12f;
    sparks->size_end = 0.04f;
    sparks->additive = true;
    // The first colours exceed 1, well over the glow threshold of 0.9, and the last has alpha 0 so
    // that sparks fade out.
    sparks->color_ramp = {{4.0f, 2.2f, 0.6f, 1.0f}, {3.0f, 0.9f, 0.2f, 0.9f}, {1.0f, 0.2f, 0.05f, 0.0f}};
    // Ninety steps make 1.5 seconds, just longer than the 1.4 second lifetime.
    for (int i = 0; i < 90; i++) sparks->simulate(1.0f / 60.0f);  // already burning on the first frame

    // One tuft mesh serves both fields; they differ in seed and leaf colour.
    MeshPtr tuft = grass_tuft_mesh();
    add_grass(world, "GrassA", tuft, glm::vec4(0.082f, 0.502f, 0.239f, 1.0f), 1000u, 700);  // #15803d
    add_grass(world, "GrassB", tuft, glm::vec4(0.086f, 0.396f, 0.204f, 1.0f), 5000u, 700);  // #166534

    auto sea = std::make_shared<Material>();
    sea->shader = Material::Shader::Sea;
    sea->set_param("sky_tint", glm::vec4(env->fog_color, 1.0f));
    sea->set_param("sun_tint", glm::vec4(sun->color, 1.0f));
    sea->set_param("sun_dir", glm::vec4(glm::normalize(sun->position), 0.0f));
    sea->cast_shadow = false;
    // The plane lies at height 0 beneath the meadow too, and shows where the ground drops below
    // it, from about z = -8 northward and beyond the ground's edge.
    auto* water = add_mesh(world, "Sea", mesh_plane({240.0f, 240.0f}, 60, 60), sea, {0.0f, 0.0f, -20.0f});
    water->cast_shadow = false;

    auto ripple = std::make_shared<Material>();
    ripple->shader = Material::Shader::Ripple;
    ripple->set_param("color", glm::vec4(0.9f, 0.97f, 1.0f, 0.8f));
    ripple->set_param("speed", 1.0f);
    // Raised 0.06 above the sea plane so that the two surfaces do not share a depth.
    auto* ring = add_mesh(world, "Ripple", mesh_plane({3.2f, 3.2f}), ripple, {2.0f, 0.06f, -11.0f});
    ring->cast_shadow = false;

    auto* camera = world->make_child<Camera3D>("Camera");
    camera->fov_deg = 60.0f;
    place_demo_camera(camera, 0.0f);
    return camera;
}
