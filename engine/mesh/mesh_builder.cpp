// MeshBuilder: custom triangle meshes with kept, flat or smooth normals; and the mesh bounds.
#include "engine/mesh/mesh.h"
#include <glm/geometric.hpp>
#include <cmath>
#include <map>
#include <tuple>

// Gathers vertices and triangle indices into a mesh, which build() then hands over as a shared
// mesh with its bounds measured. The vertex arrays grow in step, so one index reaches a vertex's
// position, normal, uv and colour. Flat shading splits shared corners into separate vertices;
// smooth shading keeps the vertices and only rewrites their normals. A mesh without positions gets
// a zero box at the origin.
void Mesh::compute_aabb() {
    if (positions.empty()) {
        aabb_min = aabb_max = glm::vec3(0.0f);
        return;
    }
    aabb_min = aabb_max = positions[0];
    for (const glm::vec3& p : positions) {
        aabb_min = glm::min(aabb_min, p);
        aabb_max = glm::max(aabb_max, p);
    }
}

void MeshBuilder::add_vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv, glm::vec4 col) {
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(n);
    mesh_.uvs.push_back(uv);
    mesh_.colors.push_back(col);
    if (col != glm::vec4(1.0f)) has_colors_ = true;
}

void MeshBuilder::add_triangle(uint32_t a, uint32_t b, uint32_t c) {
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// Corners go in order around the quad: it is cut along a-c, and both halves keep the same winding.
void MeshBuilder::add_quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    add_triangle(a, b, c);
    add_triangle(a, c, d);
}

void MeshBuilder::set_color(uint32_t index, glm::vec4 col) {
    if (index >= mesh_.colors.size()) return;
    mesh_.colors[index] = col;
    has_colors_ = true;
}

namespace {

glm::vec3 face_normal(const Mesh& m, size_t tri) {
    const glm::vec3& a = m.positions[m.indices[tri]];
    const glm::vec3& b = m.positions[m.indices[tri + 1]];
    const glm::vec3& c = m.positions[m.indices[tri + 2]];
    return glm::cross(b - a, c - a);  // length = twice the area: larger faces weigh more when averaged
}

// A triangle with no area has a zero cross product; pointing up instead avoids dividing by zero.
glm::vec3 safe_normalize(glm::vec3 v) {
    float len = glm::length(v);
    return len > 1e-12f ? v / len : glm::vec3(0, 1, 0);
}

// Every corner gets its own vertex carrying its face's normal.
void make_flat(Mesh& m) {
    Mesh flat;
    bool colors = !m.colors.empty();
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        glm::vec3 n = safe_normalize(face_normal(m, t));
        for (int k = 0; k < 3; k++) {
            uint32_t src = m.indices[t + k];
            // Read before the position is pushed, so it is the new vertex's own index.
            flat.indices.push_back(uint32_t(flat.positions.size()));
            flat.positions.push_back(m.positions[src]);
            flat.normals.push_back(n);
            flat.uvs.push_back(m.uvs[src]);
            if (colors) flat.colors.push_back(m.colors[src]);
        }
    }
    m.positions = std::move(flat.positions);
    m.normals = std::move(flat.normals);
    m.uvs = std::move(flat.uvs);
    m.colors = std::move(flat.colors);
    m.indices = std::move(flat.indices);
}

// Vertices at the same place (UV seams included) share the average of their faces' normals.
void make_smooth(Mesh& m) {
    using Key = std::tuple<long, long, long>;
    auto key_of = [](glm::vec3 p) {
        // Positions are rounded to steps of 0.0001 before they are compared: 0.12341 and 0.12344
        // both give 1234 and share a normal.
        const float q = 1e4f;
        return Key{std::lround(p.x * q), std::lround(p.y * q), std::lround(p.z * q)};
    };
    std::map<Key, glm::vec3> sums;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        glm::vec3 n = face_normal(m, t);
        for (int k = 0; k < 3; k++) sums[key_of(m.positions[m.indices[t + k]])] += n;
    }
    m.normals.resize(m.positions.size());
    for (size_t i = 0; i < m.positions.size(); i++) {
        auto it = sums.find(key_of(m.positions[i]));
        // A vertex that no triangle uses has no sum, so it points up.
        m.normals[i] = it == sums.end() ? glm::vec3(0, 1, 0) : safe_normalize(it->second);
    }
}

}  // namespace

MeshPtr MeshBuilder::build(Normals normals) {
    Mesh m = std::move(mesh_);
    mesh_ = Mesh();
    // All-white colours are dropped before shading, since make_flat copies colours only when the
    // array still has some.
    if (!has_colors_) m.colors.clear();
    has_colors_ = false;
    if (normals == Normals::Flat) make_flat(m);
    if (normals == Normals::Smooth) make_smooth(m);
    m.compute_aabb();
    m.revision = 1;
    return std::make_shared<Mesh>(std::move(m));
}
