// Primitive meshes (box, cylinder, sphere, capsule, plane, torus, prism), cached by their parameters.
#include "engine/mesh/mesh.h"
#include <glm/geometric.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr float PI = 3.14159265358979f;

std::map<std::string, MeshPtr>& cache() {
    static std::map<std::string, MeshPtr> meshes;
    return meshes;
}

void push_vertex(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

// One point of a profile swept around the Y axis: distance from the axis, height, the normal in
// (radial, up) and the texture v.
struct ProfilePoint {
    float radius, y, n_radial, n_up, v;
};

// Sweeps a profile that runs top to bottom along the outside. Rows whose radius is zero are poles:
// their degenerate triangles are left out.
void lathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    uint32_t base = uint32_t(m.positions.size());
    int cols = segments + 1;
    for (const ProfilePoint& p : profile) {
        for (int i = 0; i <= segments; i++) {
            float u = float(i) / float(segments);
            float a = u * 2.0f * PI;
            float c = std::cos(a), s = std::sin(a);
            push_vertex(m, {p.radius * c, p.y, p.radius * s},
                        glm::normalize(glm::vec3(p.n_radial * c, p.n_up, p.n_radial * s)), {u, p.v});
        }
    }
    for (size_t j = 0; j + 1 < profile.size(); j++) {
        bool top_pole = profile[j].radius <= 0.0f;
        bool bottom_pole = profile[j + 1].radius <= 0.0f;
        for (int i = 0; i < segments; i++) {
            uint32_t a = base + uint32_t(j * cols + i), b = a + 1;
            uint32_t c = a + uint32_t(cols), d = c + 1;
            if (!top_pole) m.indices.insert(m.indices.end(), {a, b, c});
            if (!bottom_pole) m.indices.insert(m.indices.end(), {b, d, c});
        }
    }
}

// A flat disc at height y facing up (+1) or down (-1).
void cap(Mesh& m, float radius, float y, float facing, int segments) {
    if (radius <= 0.0f) return;
    uint32_t centre = uint32_t(m.positions.size());
    glm::vec3 n(0, facing, 0);
    push_vertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int i = 0; i <= segments; i++) {
        float a = float(i) / float(segments) * 2.0f * PI;
        float c = std::cos(a), s = std::sin(a);
        push_vertex(m, {radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int i = 0; i < segments; i++) {
        uint32_t r0 = centre + 1 + uint32_t(i), r1 = r0 + 1;
        if (facing > 0) m.indices.insert(m.indices.end(), {centre, r1, r0});
        else m.indices.insert(m.indices.end(), {centre, r0, r1});
    }
}

// A flat polygon (3 or 4 corners) of a convex solid, turned to face away from the solid's centre.
void flat_face(Mesh& m, std::vector<glm::vec3> corners, const std::vector<glm::vec2>& uvs, glm::vec3 solid_centre) {
    glm::vec3 n = glm::normalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
    glm::vec3 face_centre(0);
    for (auto& c : corners) face_centre += c;
    face_centre /= float(corners.size());
    std::vector<glm::vec2> tex = uvs;
    if (glm::dot(n, face_centre - solid_centre) < 0) {
        std::reverse(corners.begin(), corners.end());
        std::reverse(tex.begin(), tex.end());
        n = -n;
    }
    uint32_t base = uint32_t(m.positions.size());
    for (size_t i = 0; i < corners.size(); i++) push_vertex(m, corners[i], n, tex[i]);
    for (uint32_t i = 1; i + 1 < corners.size(); i++) m.indices.insert(m.indices.end(), {base, base + i, base + i + 1});
}

MeshPtr finish(Mesh&& m) {
    auto mesh = std::make_shared<Mesh>(std::move(m));
    mesh->compute_aabb();
    return mesh;
}

std::string key_of(const char* kind, const float* values, int count) {
    std::string key = kind;
    char buf[32];
    for (int i = 0; i < count; i++) {
        std::snprintf(buf, sizeof buf, ":%.5g", values[i]);
        key += buf;
    }
    return key;
}

// The exact arguments of every request already answered. Printing the key costs more than most
// of a world's meshes take to find, and the same arguments always print the same key.
struct ExactKey {
    const char* kind;
    std::array<uint32_t, 5> bits;
    bool operator<(const ExactKey& o) const {
        if (int c = std::strcmp(kind, o.kind); c != 0) return c < 0;
        return bits < o.bits;
    }
};

std::map<ExactKey, MeshPtr>& exact_cache() {
    static std::map<ExactKey, MeshPtr> meshes;
    return meshes;
}

// Meshes kept for later requests beyond those still in use. Worlds made one after another each ask
// for a few sizes of their own (the cave's stalagmites): without a bound they would pile up.
constexpr size_t KEPT_UNUSED = 1024;
size_t next_sweep = KEPT_UNUSED;

// Drops the meshes that only the caches hold (a stand-in goes once the mesh it served has gone). A
// mesh still drawn keeps its entries, so asking again gives the very mesh in use; one dropped is made
// again from the arguments that ask for it next, as in a fresh run.
void sweep_unused() {
    auto& c = cache();
    auto& e = exact_cache();
    for (bool dropped = true; dropped;) {
        std::unordered_map<const Mesh*, long> held;
        for (const auto& kv : c) held[kv.second.get()]++;
        for (const auto& kv : e) held[kv.second.get()]++;
        std::unordered_set<const Mesh*> unused;
        for (const auto& kv : c)
            if (kv.second.use_count() == held[kv.second.get()]) unused.insert(kv.second.get());
        dropped = !unused.empty();
        std::erase_if(c, [&](const auto& kv) { return unused.count(kv.second.get()) > 0; });
        std::erase_if(e, [&](const auto& kv) { return unused.count(kv.second.get()) > 0; });
    }
    next_sweep = std::max(KEPT_UNUSED, 2 * std::max(c.size(), e.size()));
}

MeshPtr cached(const char* kind, int count, MeshPtr (*make)(const float*), const float* args) {
    ExactKey exact{kind, {}};
    for (int i = 0; i < count; i++) std::memcpy(&exact.bits[size_t(i)], &args[i], sizeof(float));
    auto& e = exact_cache();
    if (auto it = e.find(exact); it != e.end()) return it->second;
    auto& c = cache();
    const std::string key = key_of(kind, args, count);
    auto it = c.find(key);
    MeshPtr mesh = it != c.end() ? it->second : make(args);
    if (it == c.end()) c[key] = mesh;
    e[exact] = mesh;
    if (std::max(c.size(), e.size()) > next_sweep) sweep_unused();
    return mesh;
}

MeshPtr make_box(const float* a) {
    glm::vec3 h(a[0] * 0.5f, a[1] * 0.5f, a[2] * 0.5f);
    Mesh m;
    // Each face: its normal and two in-plane axes with cross(u, v) = normal.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (auto& f : faces) {
        glm::vec3 n = f[0], u = f[1], v = f[2];
        uint32_t base = uint32_t(m.positions.size());
        const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; k++)
            push_vertex(m, (n + u * su[k] + v * sv[k]) * h, n, {su[k] * 0.5f + 0.5f, 0.5f - sv[k] * 0.5f});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return finish(std::move(m));
}

MeshPtr make_cylinder(const float* a) {
    float top = a[0], bottom = a[1], height = a[2];
    int segments = std::max(3, int(a[3])), rings = std::max(0, int(a[4]));
    Mesh m;
    // The side's normal leans by the slope between the two radii.
    float slope = (bottom - top) / std::max(height, 1e-6f);
    std::vector<ProfilePoint> profile;
    int rows = rings + 1;
    for (int j = 0; j <= rows; j++) {
        float t = float(j) / float(rows);
        profile.push_back({top + (bottom - top) * t, height * 0.5f - height * t, 1.0f, slope, t});
    }
    // Keep the side free of pole rows so a cone's tip still gets its triangles.
    for (auto& p : profile) p.radius = std::max(p.radius, 1e-6f);
    lathe(m, profile, segments);
    cap(m, top, height * 0.5f, 1.0f, segments);
    cap(m, bottom, -height * 0.5f, -1.0f, segments);
    return finish(std::move(m));
}

MeshPtr make_sphere(const float* a) {
    float radius = a[0], half_h = a[1] * 0.5f;
    int segments = std::max(3, int(a[2])), rings = std::max(1, int(a[3]));
    std::vector<ProfilePoint> profile;
    for (int j = 0; j <= rings + 1; j++) {
        float v = float(j) / float(rings + 1);
        float phi = v * PI;
        float r = std::sin(phi) * radius, y = std::cos(phi) * half_h;
        if (j == 0 || j == rings + 1) r = 0.0f;
        // The ellipsoid's normal: the gradient of x²/r² + y²/h² + z²/r².
        float nr = std::sin(phi) / std::max(radius, 1e-6f), ny = std::cos(phi) / std::max(half_h, 1e-6f);
        profile.push_back({r, y, nr, ny, v});
    }
    Mesh m;
    lathe(m, profile, segments);
    return finish(std::move(m));
}

MeshPtr make_capsule(const float* a) {
    float radius = a[0], height = std::max(a[1], a[0] * 2.0f);
    int segments = std::max(3, int(a[2])), rings = std::max(1, int(a[3]));
    float half_cyl = height * 0.5f - radius;
    std::vector<ProfilePoint> profile;
    auto add = [&](float phi, float centre_y) {
        float r = std::sin(phi) * radius, y = centre_y + std::cos(phi) * radius;
        profile.push_back({r, y, std::sin(phi), std::cos(phi), (height * 0.5f - y) / height});
    };
    for (int j = 0; j <= rings; j++) add(float(j) / float(rings) * PI * 0.5f, half_cyl);
    for (int j = 0; j <= rings; j++) add(PI * 0.5f + float(j) / float(rings) * PI * 0.5f, -half_cyl);
    profile.front().radius = 0.0f;
    profile.back().radius = 0.0f;
    Mesh m;
    lathe(m, profile, segments);
    return finish(std::move(m));
}

MeshPtr make_plane(const float* a) {
    float w = a[0], d = a[1];
    int nx = std::max(0, int(a[2])) + 1, nz = std::max(0, int(a[3])) + 1;
    Mesh m;
    for (int j = 0; j <= nz; j++) {
        for (int i = 0; i <= nx; i++) {
            float u = float(i) / float(nx), v = float(j) / float(nz);
            push_vertex(m, {(u - 0.5f) * w, 0.0f, (v - 0.5f) * d}, {0, 1, 0}, {u, v});
        }
    }
    for (int j = 0; j < nz; j++) {
        for (int i = 0; i < nx; i++) {
            uint32_t a0 = uint32_t(j * (nx + 1) + i), b = a0 + 1, c = a0 + uint32_t(nx + 1), dd = c + 1;
            m.indices.insert(m.indices.end(), {a0, c, b, b, c, dd});
        }
    }
    return finish(std::move(m));
}

MeshPtr make_torus(const float* a) {
    float inner = std::min(a[0], a[1]), outer = std::max(a[0], a[1]);
    int rings = std::max(3, int(a[2])), ring_segments = std::max(3, int(a[3]));
    float centre = (inner + outer) * 0.5f, tube = (outer - inner) * 0.5f;
    std::vector<ProfilePoint> profile;
    // From the tube's top, down its outer side, round under and up its inner side.
    for (int j = 0; j <= ring_segments; j++) {
        float v = float(j) / float(ring_segments);
        float phi = PI * 0.5f - v * 2.0f * PI;
        profile.push_back({centre + tube * std::cos(phi), tube * std::sin(phi), std::cos(phi), std::sin(phi), v});
    }
    Mesh m;
    lathe(m, profile, rings);
    return finish(std::move(m));
}

MeshPtr make_prism(const float* a) {
    glm::vec3 h(a[0] * 0.5f, a[1] * 0.5f, a[2] * 0.5f);
    float apex_x = -h.x + a[3] * a[0];
    glm::vec3 centre((-h.x + h.x + apex_x) / 3.0f, -h.y / 3.0f, 0.0f);
    Mesh m;
    glm::vec3 bl_f(-h.x, -h.y, h.z), br_f(h.x, -h.y, h.z), ap_f(apex_x, h.y, h.z);
    glm::vec3 bl_b(-h.x, -h.y, -h.z), br_b(h.x, -h.y, -h.z), ap_b(apex_x, h.y, -h.z);
    std::vector<glm::vec2> tri_uv = {{0, 1}, {1, 1}, {a[3], 0}};
    std::vector<glm::vec2> quad_uv = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    flat_face(m, {bl_f, br_f, ap_f}, tri_uv, centre);
    flat_face(m, {br_b, bl_b, ap_b}, tri_uv, centre);
    flat_face(m, {bl_b, bl_f, ap_f, ap_b}, quad_uv, centre);
    flat_face(m, {br_f, br_b, ap_b, ap_f}, quad_uv, centre);
    flat_face(m, {bl_b, br_b, br_f, bl_f}, quad_uv, centre);
    return finish(std::move(m));
}

}  // namespace

MeshPtr mesh_box(glm::vec3 size) {
    float args[] = {size.x, size.y, size.z};
    return cached("box", int(std::size(args)), make_box, args);
}

namespace {

// Where a round outline of `segments` facets is off the true one by a pixel: the chord's sag.
float facet_lod_distance(float radius, int segments) {
    return mesh_lod_distance(2.0f * radius * (1.0f - std::cos(PI / float(segments))));
}

}  // namespace

MeshPtr mesh_cylinder(float top_radius, float bottom_radius, float height, int radial_segments, int rings) {
    float args[] = {top_radius, bottom_radius, height, float(radial_segments), float(rings)};
    MeshPtr m = cached("cylinder", int(std::size(args)), make_cylinder, args);
    // As a sphere's: half the facets, and a thin one two segments fewer that the shadow leaves out.
    if (!m->lod && radial_segments >= 12) {
        m->lod = mesh_cylinder(top_radius, bottom_radius, height, radial_segments / 2, rings);
        m->lod_distance = facet_lod_distance(std::max(top_radius, bottom_radius), radial_segments / 2);
    } else if (!m->lod && radial_segments >= 6) {
        m->lod = mesh_cylinder(top_radius, bottom_radius, height, radial_segments - 2, rings);
        m->lod_distance = facet_lod_distance(std::max(top_radius, bottom_radius), radial_segments - 2);
        m->lod_far_only = true;
    }
    return m;
}

MeshPtr mesh_sphere(float radius, float height, int radial_segments, int rings) {
    float args[] = {radius, height, float(radial_segments), float(rings)};
    MeshPtr m = cached("sphere", int(std::size(args)), make_sphere, args);
    // Half the facets, then half again, and a small sphere two segments fewer: each about a pixel
    // off the true outline from its distance on. The sun's shadow keeps the halved ones: a few
    // facets fewer would show in its outline.
    if (!m->lod && radial_segments >= 12 && rings >= 6) {
        m->lod = mesh_sphere(radius, height, radial_segments / 2, rings / 2);
        m->lod_distance = facet_lod_distance(std::max(radius, height * 0.5f), radial_segments / 2);
    } else if (!m->lod && radial_segments >= 6 && radial_segments < 12 && rings >= 3) {
        const int fewer = radial_segments - 2;
        m->lod = mesh_sphere(radius, height, fewer, std::max(2, fewer / 2));
        m->lod_distance = facet_lod_distance(std::max(radius, height * 0.5f), fewer);
        m->lod_far_only = true;
    }
    return m;
}

MeshPtr mesh_capsule(float radius, float height, int radial_segments, int rings) {
    float args[] = {radius, height, float(radial_segments), float(rings)};
    MeshPtr m = cached("capsule", int(std::size(args)), make_capsule, args);
    if (!m->lod && radial_segments >= 12 && rings >= 4) {
        m->lod = mesh_capsule(radius, height, radial_segments / 2, rings / 2);
        m->lod_distance = facet_lod_distance(radius, radial_segments / 2);
    }
    return m;
}

MeshPtr mesh_plane(glm::vec2 size, int subdivide_w, int subdivide_d) {
    float args[] = {size.x, size.y, float(subdivide_w), float(subdivide_d)};
    return cached("plane", int(std::size(args)), make_plane, args);
}

MeshPtr mesh_torus(float inner_radius, float outer_radius, int rings, int ring_segments) {
    float args[] = {inner_radius, outer_radius, float(rings), float(ring_segments)};
    return cached("torus", int(std::size(args)), make_torus, args);
}

MeshPtr mesh_prism(glm::vec3 size, float left_to_right) {
    float args[] = {size.x, size.y, size.z, left_to_right};
    return cached("prism", int(std::size(args)), make_prism, args);
}

void mesh_cache_clear() {
    cache().clear();
    exact_cache().clear();
    next_sweep = KEPT_UNUSED;
}

size_t mesh_cache_size() { return std::max(cache().size(), exact_cache().size()); }
