// Collision shapes: registration with the world and their world-space data (AABB, triangles, grids).
#include "engine/physics/physics_internal.h"
#include <glm/gtc/matrix_transform.hpp>

// Registers a shape with the physics world for its lifetime and turns its local data into a
// world-space cache: bounds for every kind, transformed vertices and a lookup grid for meshes,
// origin and spacing for height grids. shape_rebuild_cache does the conversion and clears the
// dirty flag; grid_height has the world refresh first while that flag is set. Boxes follow the
// node's rotation but not its scale, cylinders and capsules neither, height grids its scale only,
// and meshes the full transform.
CollisionShape3D::CollisionShape3D(std::string name, Shape s)
    : Node3D(std::move(name)), shape(s), cache(std::make_unique<Cache>()) {
    PhysicsWorld::get().add(this);
}

// The destructor body runs before the members go, so the cache is still alive while the world lets
// go of the shape.
CollisionShape3D::~CollisionShape3D() { PhysicsWorld::get().remove(this); }

void CollisionShape3D::mark_dirty() { PhysicsWorld::get().mark_dirty(this); }

bool CollisionShape3D::grid_height(float wx, float wz, float* out) const {
    if (shape != Shape::HeightGrid) return false;
    // The origin and spacing read below come from the cache, so a pending change has to be applied
    // first.
    if (cache->dirty) PhysicsWorld::get().impl()->refresh();
    const Cache& c = *cache;
    if (grid_w < 2 || grid_d < 2 || heights.size() < size_t(grid_w) * size_t(grid_d) || c.gsx == 0 || c.gsz == 0)
        return false;
    float fx = (wx - c.gx0) / c.gsx, fz = (wz - c.gz0) / c.gsz;
    // Written as a negated range test so that a NaN coordinate fails too; *out is left untouched
    // on every false return.
    if (!(fx >= 0.0f && fz >= 0.0f && fx <= float(grid_w - 1) && fz <= float(grid_d - 1))) return false;
    // On the far edge the index would name the last vertex, which has no neighbour. With grid_w 5
    // and fx 4.0, x becomes 3 and u becomes 1, so the edge height is still exact.
    int x = std::min(int(fx), grid_w - 2), z = std::min(int(fz), grid_d - 2);
    float u = fx - float(x), v = fz - float(z);
    auto h = [&](int ix, int iz) { return heights[size_t(iz * grid_w + ix)]; };
    // the same two triangles the body collides with, split along (x, z)-(x+1, z+1)
    float y = u >= v ? h(x, z) + u * (h(x + 1, z) - h(x, z)) + v * (h(x + 1, z + 1) - h(x + 1, z))
                     : h(x, z) + v * (h(x, z + 1) - h(x, z)) + u * (h(x + 1, z + 1) - h(x, z + 1));
    *out = c.gy0 + y * c.gsy;
    return true;
}

// Bins the mesh's triangles into square cells on the XZ plane. A counting sort packs the lists:
// the triangles of cell i are items[starts[i]] up to items[starts[i + 1]]. Needs tris and the
// bounds filled in first.
static void build_triangle_grid(CollisionShape3D::Cache& c) {
    TriangleGrid& g = c.grid;
    g = TriangleGrid{};
    size_t n = c.tris.size() / 3;
    if (n < 32) return;  // small meshes are tested whole
    glm::vec2 lo(c.aabb_min.x, c.aabb_min.z), hi(c.aabb_max.x, c.aabb_max.z);
    glm::vec2 ext = glm::max(hi - lo, glm::vec2(0.01f));
    // about two triangles per cell, and never a huge table
    float cell = std::sqrt(ext.x * ext.y / float(n) * 2.0f);
    // Caps the table at about 256 cells a side. As an example of the sizing, 200 triangles over 10
    // by 10 give a cell of sqrt(100 / 200 * 2) = 1, so 100 cells.
    cell = std::max(cell, std::max(ext.x, ext.y) / 256.0f);
    g.origin = lo;
    g.cell = std::max(cell, 0.05f);
    g.w = std::max(1, int(std::ceil(ext.x / g.cell)));
    g.d = std::max(1, int(std::ceil(ext.y / g.cell)));
    std::vector<uint32_t> counts(size_t(g.w * g.d) + 1, 0);
    // Gives the inclusive cell range under a triangle's bounding rectangle. Both passes below must
    // use the same range, or the fill would overrun the space that was counted.
    auto range = [&](size_t t, int* x0, int* z0, int* x1, int* z1) {
        glm::vec3 a = c.tris[t * 3], b = c.tris[t * 3 + 1], d = c.tris[t * 3 + 2];
        float mnx = std::min({a.x, b.x, d.x}), mxx = std::max({a.x, b.x, d.x});
        float mnz = std::min({a.z, b.z, d.z}), mxz = std::max({a.z, b.z, d.z});
        *x0 = grid_index((mnx - g.origin.x) / g.cell, 0, g.w - 1);
        *x1 = grid_index((mxx - g.origin.x) / g.cell, 0, g.w - 1);
        *z0 = grid_index((mnz - g.origin.y) / g.cell, 0, g.d - 1);
        *z1 = grid_index((mxz - g.origin.y) / g.cell, 0, g.d - 1);
    };
    for (size_t t = 0; t < n; ++t) {
        int x0, z0, x1, z1;
        range(t, &x0, &z0, &x1, &z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) counts[size_t(z * g.w + x)]++;
    }
    g.starts.assign(counts.size(), 0);
    uint32_t sum = 0;
    // Turns counts into running offsets: cell counts 2, 0, 3 give starts 0, 2, 2, 5. The extra
    // last entry closes the last cell's list.
    for (size_t i = 0; i + 1 < counts.size(); ++i) {
        g.starts[i] = sum;
        sum += counts[i];
    }
    g.starts.back() = sum;
    g.items.assign(sum, 0);
    // A moving write position for each cell, kept apart so that starts still marks where the lists
    // begin.
    std::vector<uint32_t> fill(g.starts.begin(), g.starts.end() - 1);
    for (size_t t = 0; t < n; ++t) {
        int x0, z0, x1, z1;
        range(t, &x0, &z0, &x1, &z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) g.items[fill[size_t(z * g.w + x)]++] = uint32_t(t);
    }
}

void shape_rebuild_cache(CollisionShape3D& s) {
    CollisionShape3D::Cache& c = *s.cache;
    glm::mat4 m = s.global_transform();
    glm::vec3 o(m[3]);
    c.origin = o;
    c.tris.clear();
    c.grid = TriangleGrid{};
    // rotation without scale
    glm::mat3 r(m);
    // A collapsed axis has no direction to normalize, so the matching unit axis stands in and the
    // matrix stays free of NaN.
    for (int i = 0; i < 3; ++i) {
        float len = glm::length(r[i]);
        r[i] = len > 1e-8f ? r[i] / len : glm::vec3(i == 0, i == 1, i == 2);
    }
    c.rot = r;
    switch (s.shape) {
    case CollisionShape3D::Shape::Box: {
        glm::vec3 h = glm::abs(s.box_size) * 0.5f;
        // Each world extent sums what the three turned half sizes reach along it: a cube of side 2
        // turned 45 degrees about Y reaches 0.707 + 0.707 = 1.414 along X.
        glm::vec3 ext = glm::abs(r[0]) * h.x + glm::abs(r[1]) * h.y + glm::abs(r[2]) * h.z;
        c.aabb_min = o - ext;
        c.aabb_max = o + ext;
        break;
    }
    case CollisionShape3D::Shape::Cylinder:
    case CollisionShape3D::Shape::Capsule: {
        glm::vec3 ext(s.radius, s.height * 0.5f, s.radius);
        // A capsule is never shorter than its two round ends, so a height below twice the radius
        // still gives a full sphere.
        if (s.shape == CollisionShape3D::Shape::Capsule) ext.y = std::max(ext.y, s.radius);
        c.aabb_min = o - ext;
        c.aabb_max = o + ext;
        break;
    }
    case CollisionShape3D::Shape::TriangleMesh: {
        c.tris.reserve(s.triangles.size() - s.triangles.size() % 3);
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (size_t i = 0; i + 2 < s.triangles.size(); i += 3)
            for (int k = 0; k < 3; ++k) {
                glm::vec3 p(m * glm::vec4(s.triangles[i + size_t(k)], 1.0f));
                c.tris.push_back(p);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        if (c.tris.empty()) lo = hi = o;
        c.aabb_min = lo;
        c.aabb_max = hi;
        build_triangle_grid(c);
        break;
    }
    case CollisionShape3D::Shape::HeightGrid: {
        glm::vec3 sc(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2])));
        c.gsx = s.cell * sc.x;
        c.gsz = s.cell * sc.z;
        // Distance from a cell's corner to the diagonal that splits it, 2.4 for a 3 by 4 cell. The
        // narrow phase uses it to turn an offset in cell units into a length.
        c.gacross = c.gsx * c.gsz / std::sqrt(c.gsx * c.gsx + c.gsz * c.gsz);
        c.gsy = sc.y;
        c.gx0 = o.x + s.grid_origin.x * sc.x;
        c.gz0 = o.z + s.grid_origin.y * sc.z;
        c.gy0 = o.y;
        float lo = 1e30f, hi = -1e30f;
        size_t n = size_t(std::max(s.grid_w, 0)) * size_t(std::max(s.grid_d, 0));
        if (s.heights.size() < n) n = 0;  // malformed: collides with nothing
        for (size_t i = 0; i < n; ++i) {
            lo = std::min(lo, s.heights[i]);
            hi = std::max(hi, s.heights[i]);
        }
        if (n == 0 || s.grid_w < 2 || s.grid_d < 2) {
            c.aabb_min = c.aabb_max = o;
            c.gsx = c.gsz = 0;  // marks the grid unusable
            break;
        }
        c.aabb_min = glm::vec3(c.gx0, c.gy0 + lo * c.gsy, c.gz0);
        c.aabb_max =
            glm::vec3(c.gx0 + float(s.grid_w - 1) * c.gsx, c.gy0 + hi * c.gsy, c.gz0 + float(s.grid_d - 1) * c.gsz);
        break;
    }
    }
    c.dirty = false;
}
