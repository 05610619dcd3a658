// The physics world: the registry of shapes, the broad-phase grid over XZ, raycasts and ground queries.
#include "engine/physics/physics_internal.h"

// Keeps the collision shapes in a hashed XZ grid and answers closest-hit rays and box queries from
// it. Adding or marking a shape only queues it; the next ray or query runs refresh, which unlinks
// each queued shape, rebuilds its world-space cache and links it again. A ray is cut into pieces,
// the box of each piece gathers candidates, and ray_shape tests those exactly. Even the const
// methods may relink shapes and advance the shared query stamp.
PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld& PhysicsWorld::get() {
    // never destroyed: shapes freed at exit must still find it
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

size_t PhysicsWorld::shape_count() const { return impl_->shapes.size(); }

void PhysicsWorld::add(CollisionShape3D* s) {
    if (!s || s->cache->in_world) return;
    s->cache->in_world = true;
    // Queued by hand because a new cache starts out dirty, and mark_dirty returns early on that
    // flag.
    s->cache->dirty = true;
    impl_->shapes.push_back(s);
    impl_->dirty.push_back(s);
}

void PhysicsWorld::remove(CollisionShape3D* s) {
    if (!s || !s->cache->in_world) return;
    Impl& w = *impl_;
    // Needs the cell keys still held in the cache, so that no list keeps a pointer to the shape
    // once its owner frees it.
    w.unlink(s);
    auto drop = [s](std::vector<CollisionShape3D*>& v) { v.erase(std::remove(v.begin(), v.end(), s), v.end()); };
    drop(w.shapes);
    drop(w.dirty);
    s->cache->in_world = false;
}

void PhysicsWorld::mark_dirty(CollisionShape3D* s) {
    if (!s || !s->cache->in_world || s->cache->dirty) return;
    s->cache->dirty = true;
    impl_->dirty.push_back(s);
}

void PhysicsWorld::Impl::unlink(CollisionShape3D* s) {
    CollisionShape3D::Cache& c = *s->cache;
    if (c.big) {
        big.erase(std::remove(big.begin(), big.end(), s), big.end());
        c.big = false;
    }
    for (int64_t k : c.cells_keys) {
        auto it = cells.find(k);
        if (it == cells.end()) continue;
        auto& v = it->second;
        v.erase(std::remove(v.begin(), v.end(), s), v.end());
        if (v.empty()) {
            // Undoes key(): the high half is x and the low half z, both signed, so cell (-1, -2)
            // comes back as -1 and -2. The dense slot is cleared before the erase because it
            // points into the map entry.
            const int d = dense_index(int(k >> 32), int(int32_t(uint32_t(k))));
            if (d >= 0) dense[size_t(d)] = nullptr;
            cells.erase(it);
        }
    }
    c.cells_keys.clear();
}

void PhysicsWorld::Impl::link(CollisionShape3D* s) {
    CollisionShape3D::Cache& c = *s->cache;
    // An AABB from x = -1 to 5 covers cells -1 to 1: floor(-0.25) and floor(1.25).
    int x0 = grid_index(c.aabb_min.x / CELL, -GRID_REACH, GRID_REACH),
        x1 = grid_index(c.aabb_max.x / CELL, -GRID_REACH, GRID_REACH);
    int z0 = grid_index(c.aabb_min.z / CELL, -GRID_REACH, GRID_REACH),
        z1 = grid_index(c.aabb_max.z / CELL, -GRID_REACH, GRID_REACH);
    // 16 x 16 cells still fit, 17 x 16 go to the big list. The product is taken in 64 bits since
    // each side can reach about 2^25.
    if (int64_t(x1 - x0 + 1) * int64_t(z1 - z0 + 1) > MAX_CELLS) {
        c.big = true;
        big.push_back(s);
        return;
    }
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            int64_t k = key(x, z);
            std::vector<CollisionShape3D*>& list = cells[k];
            list.push_back(s);
            const int d = dense_index(x, z);
            if (d >= 0) dense[size_t(d)] = &list;
            c.cells_keys.push_back(k);
        }
}

void PhysicsWorld::Impl::refresh() {
    if (dirty.empty()) return;
    for (CollisionShape3D* s : dirty) {
        unlink(s);
        shape_rebuild_cache(*s);
        const CollisionShape3D::Cache& c = *s->cache;
        // One sum checks all six values, as a NaN or infinity in any of them carries through. It
        // also keeps such values out of the bounds below.
        if (!std::isfinite(c.aabb_min.x + c.aabb_min.y + c.aabb_min.z + c.aabb_max.x + c.aabb_max.y + c.aabb_max.z))
            continue;  // a node placed at NaN collides with nothing until moved again
        link(s);
        // The bounds only grow, even when shapes move or leave. They just clip rays, so a box too
        // large costs time but loses no hit.
        bounds_min = glm::min(bounds_min, c.aabb_min - glm::vec3(0.01f));
        bounds_max = glm::max(bounds_max, c.aabb_max + glm::vec3(0.01f));
    }
    dirty.clear();
}

void PhysicsWorld::Impl::query(glm::vec3 lo, glm::vec3 hi, uint32_t mask, std::vector<CollisionShape3D*>& out) {
    refresh();
    out.clear();
    // On wrap-around every cached stamp is reset, or an old one could equal the current number and
    // hide its shape. Zero is skipped because new caches start with it.
    if (++stamp == 0) {
        for (CollisionShape3D* s : shapes) s->cache->stamp = 0;
        stamp = 1;
    }
    auto consider = [&](CollisionShape3D* s) {
        CollisionShape3D::Cache& c = *s->cache;
        if (c.stamp == stamp) return;
        c.stamp = stamp;
        if (s->disabled || !(s->collision_layer & mask)) return;
        if (c.aabb_max.x < lo.x || c.aabb_min.x > hi.x || c.aabb_max.y < lo.y || c.aabb_min.y > hi.y ||
            c.aabb_max.z < lo.z || c.aabb_min.z > hi.z)
            return;
        out.push_back(s);
    };
    for (CollisionShape3D* s : big) consider(s);
    int x0 = grid_index(lo.x / CELL, -GRID_REACH, GRID_REACH), x1 = grid_index(hi.x / CELL, -GRID_REACH, GRID_REACH);
    int z0 = grid_index(lo.z / CELL, -GRID_REACH, GRID_REACH), z1 = grid_index(hi.z / CELL, -GRID_REACH, GRID_REACH);
    // With 10 populated cells, a query over 7 x 7 = 49 cells exceeds 40 and walks the shapes.
    if (int64_t(x1 - x0 + 1) * int64_t(z1 - z0 + 1) > int64_t(cells.size()) * 4) {
        // a query wider than the populated grid: walk the shapes instead
        for (CollisionShape3D* s : shapes)
            if (!s->cache->big) consider(s);
        return;
    }
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            if (const std::vector<CollisionShape3D*>* list = cell_list(x, z))
                for (CollisionShape3D* s : *list) consider(s);
}

// Clips the ray to a box; false when it misses.
static bool clip_to_box(glm::vec3 o, glm::vec3 d, glm::vec3 lo, glm::vec3 hi, float* t0, float* t1) {
    // Narrows the caller's [t0, t1] axis by axis, so both must be set beforehand.
    for (int i = 0; i < 3; ++i) {
        // Nearly parallel to this pair of faces: dividing could give infinity or NaN, so only the
        // origin's position decides.
        if (std::fabs(d[i]) < 1e-9f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
        // A ray going down the axis meets the high face first: from 10 with d = -1 against 0..4, a
        // = 10 and b = 6 become 6..10.
        if (a > b) std::swap(a, b);
        *t0 = std::max(*t0, a);
        *t1 = std::min(*t1, b);
        if (*t0 > *t1) return false;
    }
    return true;
}

bool PhysicsWorld::raycast(glm::vec3 from, glm::vec3 dir, float max_dist, glm::vec3* hit, glm::vec3* normal,
                           uint32_t mask) const {
    float len = glm::length(dir);
    // The comparisons are negated so that NaN fails them too.
    if (!(len > 1e-9f) || !(max_dist > 0.0f) || !std::isfinite(from.x + from.y + from.z)) return false;
    dir /= len;
    Impl& w = *impl_;
    w.refresh();
    float start = 0.0f, best = std::min(max_dist, 1e6f);
    if (!clip_to_box(from, dir, w.bounds_min, w.bounds_max, &start, &best)) return false;
    static thread_local std::vector<CollisionShape3D*> found;
    glm::vec3 best_n(0, 1, 0);
    bool any = false;
    // walk the ray in pieces about one cell wide in XZ, so a long ray never gathers the whole world
    float flat = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    // A level ray advances 4 per piece and one with flat = 0.5 advances 8. A vertical one gets
    // 40,000, so ground_height's 10,000 fits in a single query.
    float piece = Impl::CELL / std::max(flat, 1e-4f);
    for (float t0 = start; t0 <= best; t0 += piece) {
        float t1 = std::min(t0 + piece, best);
        glm::vec3 p0 = from + dir * t0, p1 = from + dir * t1;
        w.query(glm::min(p0, p1), glm::max(p0, p1), mask, found);
        for (CollisionShape3D* s : found) {
            float t;
            glm::vec3 n;
            // hits past this piece are found again by the pieces they lie in
            if (ray_shape(*s, from, dir, t0, t1, &t, &n) && t <= best) {
                best = t;
                best_n = n;
                any = true;
            }
        }
        // Pieces run outward from the start, so the first one with a hit already holds the
        // nearest.
        if (any || t1 >= best) break;
    }
    if (!any) return false;
    if (hit) *hit = from + dir * best;
    if (normal) *normal = best_n;
    return true;
}

bool PhysicsWorld::ground_height(float x, float z, float y_from, float* out, uint32_t mask) const {
    glm::vec3 hit;
    if (!raycast(glm::vec3(x, y_from, z), glm::vec3(0, -1, 0), 1e4f, &hit, nullptr, mask)) return false;
    if (out) *out = hit.y;
    return true;
}
