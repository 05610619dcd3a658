// Shared inside engine/physics: world-space shape data, the broad-phase grid and the geometry tests.
#pragma once
#include "engine/physics/physics.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <glm/mat3x3.hpp>

// A grid index for a coordinate already divided by the cell size: floored and held to [lo, hi]
// while still a float, so a far-off or non-finite coordinate never converts out of int range
// (NaN goes to lo).
inline int grid_index(float cells, int lo, int hi) {
    const float f = std::floor(cells);
    if (f >= float(hi)) return hi;
    if (f > float(lo)) return int(f);
    return lo;
}
// The broad-phase grid's reach in cells each way: 67,000 km at 4 m a cell.
inline constexpr int GRID_REACH = 1 << 24;

// A contact of the character's capsule with a shape: push along normal by depth to separate.
struct Contact {
    glm::vec3 normal{0, 1, 0};
    float depth = 0.0f;  // > 0 penetrating; <= 0 touching within the skin
};

// The vertical capsule of a character: segment from bottom to top sphere centres.
struct CapsuleQuery {
    glm::vec3 a, b;  // a.y <= b.y, same x and z
    float radius;
};

// A uniform grid of triangle indices over XZ, for big meshes.
struct TriangleGrid {
    glm::vec2 origin{0.0f};
    float cell = 1.0f;
    int w = 0, d = 0;
    std::vector<uint32_t> starts;  // w*d+1 offsets into items
    std::vector<uint32_t> items;
};

struct CollisionShape3D::Cache {
    bool in_world = false;
    bool dirty = true;
    uint32_t stamp = 0;  // query de-duplication
    glm::vec3 aabb_min{0.0f}, aabb_max{0.0f};
    glm::vec3 origin{0.0f};  // world position
    glm::mat3 rot{1.0f};  // box: local to world rotation
    // TriangleMesh
    std::vector<glm::vec3> tris;  // world space
    TriangleGrid grid;
    // HeightGrid: world = (ox + x * sx, oy + h * sy, oz + z * sz)
    float gx0 = 0, gz0 = 0, gsx = 1, gsz = 1, gy0 = 0, gsy = 1;
    float gacross = 0;  // the distance across a cell's diagonal for a unit difference of cell coordinates
    std::vector<int64_t> cells_keys;  // broad-phase cells it was inserted into
    bool big = false;  // too large for the grid: tested by every query
};

struct PhysicsWorld::Impl {
    static constexpr float CELL = 4.0f;
    static constexpr int MAX_CELLS = 256;  // shapes covering more go to the big list
    std::vector<CollisionShape3D*> shapes;
    std::vector<CollisionShape3D*> dirty;
    std::vector<CollisionShape3D*> big;
    std::unordered_map<int64_t, std::vector<CollisionShape3D*>> cells;
    // The cells near the origin (where the world is) found without hashing: dense[...] points at
    // cells' own list for that cell, null while it has none. Lists in the map never move.
    static constexpr int DENSE = 256, DENSE_LO = -DENSE / 2;
    std::vector<std::vector<CollisionShape3D*>*> dense = std::vector<std::vector<CollisionShape3D*>*>(DENSE * DENSE);
    static int dense_index(int cx, int cz) {
        const unsigned x = unsigned(cx - DENSE_LO), z = unsigned(cz - DENSE_LO);
        return x < unsigned(DENSE) && z < unsigned(DENSE) ? int(z) * DENSE + int(x) : -1;
    }
    const std::vector<CollisionShape3D*>* cell_list(int cx, int cz) const {
        const int i = dense_index(cx, cz);
        if (i >= 0) return dense[size_t(i)];
        auto it = cells.find(key(cx, cz));
        return it == cells.end() ? nullptr : &it->second;
    }
    glm::vec3 bounds_min{1e30f}, bounds_max{-1e30f};  // of every shape ever linked
    uint32_t stamp = 0;

    void refresh();  // re-reads dirty shapes
    void unlink(CollisionShape3D* s);
    void link(CollisionShape3D* s);
    // Every enabled shape whose AABB overlaps the box, each once.
    void query(glm::vec3 lo, glm::vec3 hi, uint32_t mask, std::vector<CollisionShape3D*>& out);
    static int64_t key(int cx, int cz) { return (int64_t(cx) << 32) ^ int64_t(uint32_t(cz)); }
};

// --- shape data (collision_shape.cpp) ---
void shape_rebuild_cache(CollisionShape3D& s);
// Triangles of a height grid or mesh cached shape near an XZ box; calls fn(a, b, c).
template <class Fn>
void shape_for_triangles(const CollisionShape3D& s, glm::vec2 lo, glm::vec2 hi, Fn&& fn);
// A height grid's cells near an XZ box: fn(p00, p10, p01, p11), the corners in world space.
template <class Fn>
void shape_for_cells(const CollisionShape3D& s, glm::vec2 lo, glm::vec2 hi, Fn&& fn);

// --- geometry (geometry.cpp) ---
glm::vec3 closest_on_segment(glm::vec3 a, glm::vec3 b, glm::vec3 p, float* t_out = nullptr);
glm::vec3 closest_on_triangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c);
// Closest points between segment pq and triangle abc; returns squared distance.
float segment_triangle_closest(glm::vec3 p, glm::vec3 q, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3* on_seg,
                               glm::vec3* on_tri);
bool ray_triangle(glm::vec3 o, glm::vec3 d, glm::vec3 a, glm::vec3 b, glm::vec3 c, float* t);

// Capsule against one shape; false when farther than radius + skin.
bool capsule_contact(const CollisionShape3D& s, const CapsuleQuery& q, float skin, Contact* out);
// Ray (unit d) against one shape; the nearest hit with t in [t_min, t_max].
bool ray_shape(const CollisionShape3D& s, glm::vec3 o, glm::vec3 d, float t_min, float t_max, float* t, glm::vec3* n);

// --- inline template body ---
template <class Fn>
void shape_for_cells(const CollisionShape3D& s, glm::vec2 lo, glm::vec2 hi, Fn&& fn) {
    const CollisionShape3D::Cache& c = *s.cache;
    if (s.grid_w < 2 || s.grid_d < 2 || c.gsx == 0.0f || c.gsz == 0.0f) return;
    // a start past the last cell or an end before the first leaves the range empty
    int x0 = grid_index((lo.x - c.gx0) / c.gsx, 0, s.grid_w - 1),
        x1 = grid_index((hi.x - c.gx0) / c.gsx, -1, s.grid_w - 2);
    int z0 = grid_index((lo.y - c.gz0) / c.gsz, 0, s.grid_d - 1),
        z1 = grid_index((hi.y - c.gz0) / c.gsz, -1, s.grid_d - 2);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            auto v = [&](int ix, int iz) {
                return glm::vec3(c.gx0 + float(ix) * c.gsx, c.gy0 + s.heights[size_t(iz * s.grid_w + ix)] * c.gsy,
                                 c.gz0 + float(iz) * c.gsz);
            };
            fn(v(x, z), v(x + 1, z), v(x, z + 1), v(x + 1, z + 1));
        }
}

template <class Fn>
void shape_for_triangles(const CollisionShape3D& s, glm::vec2 lo, glm::vec2 hi, Fn&& fn) {
    const CollisionShape3D::Cache& c = *s.cache;
    if (s.shape == CollisionShape3D::Shape::HeightGrid) {
        shape_for_cells(s, lo, hi, [&](glm::vec3 p00, glm::vec3 p10, glm::vec3 p01, glm::vec3 p11) {
            // split along (x, z)-(x+1, z+1); wound counter-clockwise seen from above
            fn(p00, p11, p10);
            fn(p00, p01, p11);
        });
        return;
    }
    if (s.shape != CollisionShape3D::Shape::TriangleMesh) return;
    const TriangleGrid& g = c.grid;
    if (g.w == 0) {
        for (size_t i = 0; i + 2 < c.tris.size(); i += 3) fn(c.tris[i], c.tris[i + 1], c.tris[i + 2]);
        return;
    }
    int x0 = grid_index((lo.x - g.origin.x) / g.cell, 0, g.w), z0 = grid_index((lo.y - g.origin.y) / g.cell, 0, g.d);
    int x1 = grid_index((hi.x - g.origin.x) / g.cell, -1, g.w - 1),
        z1 = grid_index((hi.y - g.origin.y) / g.cell, -1, g.d - 1);
    if (x0 > x1 || z0 > z1) return;
    // a triangle spanning several cells is met several times; a small seen-list avoids repeats
    static thread_local std::vector<uint32_t> seen;
    seen.clear();
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            int ci = z * g.w + x;
            for (uint32_t k = g.starts[size_t(ci)]; k < g.starts[size_t(ci) + 1]; ++k) {
                uint32_t t = g.items[k];
                bool dup = false;
                if (x1 > x0 || z1 > z0)
                    for (uint32_t u : seen)
                        if (u == t) {
                            dup = true;
                            break;
                        }
                if (dup) continue;
                if (x1 > x0 || z1 > z0) seen.push_back(t);
                fn(c.tris[t * 3], c.tris[t * 3 + 1], c.tris[t * 3 + 2]);
            }
        }
}
