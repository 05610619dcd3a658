// Coarser stand-ins for detailed meshes by vertex clustering; see mesh.h.
#include "engine/mesh/mesh.h"
#include <glm/geometric.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace {

// The vertical view of the game's camera spread over a 720-pixel picture: radians a pixel.
constexpr float PIXEL_ANGLE = 2.0f * 0.7002075f / 720.0f;  // 2 tan(35 deg) / 720
// A clustered vertex moves up to about half a cell on average; this many pixels of that is not seen.
constexpr float LOD_PIXELS = 1.0f;

uint64_t mix(uint64_t h, uint64_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }

// Keys compare whole: two cells, corners or triangles whose hashes meet stay two.
template <size_t N>
using Key = std::array<uint32_t, N>;
struct KeyHash {
    template <size_t N>
    size_t operator()(const Key<N>& k) const {
        uint64_t h = 0;
        for (uint32_t v : k) h = mix(h, v);
        return size_t(h);
    }
};
template <size_t N, class T>
using KeyMap = std::unordered_map<Key<N>, T, KeyHash>;

int bucket(float v, float step) { return int(std::floor(v / step)); }

float surface_area(const Mesh& m) {
    float area = 0.0f;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                        c = m.positions[m.indices[t + 2]];
        area += glm::length(glm::cross(b - a, c - a)) * 0.5f;
    }
    return area;
}

}  // namespace

MeshPtr mesh_cluster(const Mesh& m, float cell) {
    auto out = std::make_shared<Mesh>();
    const size_t n = m.positions.size();
    if (n == 0 || m.indices.empty() || !(cell > 0.0f)) return out;
    // Positions fall into cells; each cell's vertices meet at their mean.
    KeyMap<3, uint32_t> cell_of;
    std::vector<uint32_t> cluster(n);
    std::vector<glm::vec3> sum;
    std::vector<float> count;
    for (size_t i = 0; i < n; i++) {
        const glm::vec3 p = m.positions[i] - m.aabb_min;
        const Key<3> key{uint32_t(bucket(p.x, cell)), uint32_t(bucket(p.y, cell)), uint32_t(bucket(p.z, cell))};
        auto [it, fresh] = cell_of.try_emplace(key, uint32_t(sum.size()));
        if (fresh) {
            sum.push_back(glm::vec3(0.0f));
            count.push_back(0.0f);
        }
        cluster[i] = it->second;
        sum[it->second] += m.positions[i];
        count[it->second] += 1.0f;
    }
    // A vertex keeps its own normal, uv and colour: seams and flat faces stay where they were, so
    // one output vertex per cell and distinct look.
    const bool has_normals = m.normals.size() == n, has_uvs = m.uvs.size() == n, has_colors = m.colors.size() == n,
               has_tangents = m.tangents.size() == n;
    KeyMap<10, uint32_t> vertex_of;  // cell, normal, uv, colour
    std::vector<uint32_t> remap(n);
    for (size_t i = 0; i < n; i++) {
        Key<10> key{cluster[i]};
        if (has_normals) {
            const glm::vec3 nn = m.normals[i];
            key[1] = uint32_t(bucket(nn.x, 0.25f)), key[2] = uint32_t(bucket(nn.y, 0.25f));
            key[3] = uint32_t(bucket(nn.z, 0.25f));
        }
        if (has_uvs) key[4] = uint32_t(bucket(m.uvs[i].x, 1.0f / 64)), key[5] = uint32_t(bucket(m.uvs[i].y, 1.0f / 64));
        if (has_colors)
            for (int k = 0; k < 4; k++) key[size_t(6 + k)] = uint32_t(bucket(m.colors[i][k], 1.0f / 32));
        auto [it, fresh] = vertex_of.try_emplace(key, uint32_t(out->positions.size()));
        if (fresh) {
            out->positions.push_back(sum[cluster[i]] / count[cluster[i]]);
            if (has_normals) out->normals.push_back(m.normals[i]);
            if (has_uvs) out->uvs.push_back(m.uvs[i]);
            if (has_colors) out->colors.push_back(m.colors[i]);
            if (has_tangents) out->tangents.push_back(m.tangents[i]);
        }
        remap[i] = it->second;
    }
    // Triangles whose corners share a cell vanish; two that land on the same cells facing the same
    // way become one (a leaf's back face faces the other way and stays).
    std::unordered_set<Key<3>, KeyHash> seen;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        if (a >= n || b >= n || c >= n) continue;
        uint32_t ca = cluster[a], cb = cluster[b], cc = cluster[c];
        if (ca == cb || cb == cc || ca == cc) continue;
        // Rotate so the smallest cell leads: the same triangle in the same winding gives one key.
        while (ca > cb || ca > cc) {
            std::tie(ca, cb, cc) = std::make_tuple(cb, cc, ca);
            std::tie(a, b, c) = std::make_tuple(b, c, a);
        }
        if (!seen.insert({ca, cb, cc}).second) continue;
        out->indices.insert(out->indices.end(), {remap[a], remap[b], remap[c]});
    }
    out->compute_aabb();
    return out;
}

bool mesh_add_lod(Mesh& m, size_t min_triangles) {
    if (m.lod || m.triangle_count() < min_triangles || m.positions.empty()) return false;
    const glm::vec3 extent = m.aabb_max - m.aabb_min;
    const float size = std::max({extent.x, extent.y, extent.z});
    if (!(size > 0.0f)) return false;
    const float area = surface_area(m);
    // From fine to coarse, every cell that keeps the outline and most of the surface and saves enough
    // to be worth a switch: the finest takes over nearest, the coarsest serves far off and the shadow.
    Mesh* tail = &m;
    for (float parts : {48.0f, 32.0f, 24.0f, 16.0f, 12.0f, 8.0f, 6.0f, 4.0f}) {
        const float cell = size / parts;
        MeshPtr lod = mesh_cluster(m, cell);
        if (lod->triangle_count() == 0 || lod->triangle_count() * 10 > tail->triangle_count() * 7) continue;
        const glm::vec3 shrink = glm::max(m.aabb_max - lod->aabb_max, lod->aabb_min - m.aabb_min);
        if (std::max({shrink.x, shrink.y, shrink.z}) > cell || surface_area(*lod) < area * 0.8f) break;
        // Past cells of a twelfth the outline moves more than the shadow's blur hides.
        tail->lod_far_only = parts < 12.0f;
        tail->lod = lod;
        tail->lod_distance = mesh_lod_distance(cell);
        tail = lod.get();
    }
    return m.lod != nullptr;
}

const Mesh& mesh_lod_for(const Mesh& m, float distance, float scale) {
    const Mesh* pick = &m;
    while (pick->lod && distance > pick->lod_distance * scale) pick = pick->lod.get();
    return *pick;
}

const Mesh& mesh_coarsest(const Mesh& m) {
    const Mesh* pick = &m;
    while (pick->lod && !pick->lod_far_only) pick = pick->lod.get();
    return pick->shadow ? *pick->shadow : *pick;
}

float mesh_lod_distance(float cell) { return cell * 0.5f / (LOD_PIXELS * PIXEL_ANGLE); }

MeshPtr mesh_without_back_twins(const Mesh& m) {
    // Corners are the same when their positions are bit for bit. A twin then covers exactly the
    // pixels of the earlier triangle at exactly its depth, and the scene's depth test (less, not
    // less-or-equal) gives every one of them to the earlier: the twin never shows, whatever its colour.
    KeyMap<3, uint32_t> id_of;
    std::vector<uint32_t> id(m.positions.size());
    for (size_t i = 0; i < m.positions.size(); i++) {
        Key<3> bits;
        std::memcpy(bits.data(), &m.positions[i], sizeof bits);
        id[i] = id_of.try_emplace(bits, uint32_t(id_of.size())).first->second;
    }
    // Keyed by corners rotated so the smallest leads; a twin has the other two swapped. Each kept
    // triangle pairs with one twin at most.
    KeyMap<3, int> unpaired;
    std::vector<uint32_t> kept;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        if (a >= id.size() || b >= id.size() || c >= id.size()) continue;
        uint32_t pa = id[a], pb = id[b], pc = id[c];
        while (pa > pb || pa > pc) std::tie(pa, pb, pc) = std::make_tuple(pb, pc, pa);
        auto twin = unpaired.find({pa, pc, pb});
        if (pa != pb && pb != pc && twin != unpaired.end() && twin->second > 0) {
            twin->second--;
            continue;
        }
        unpaired[{pa, pb, pc}]++;
        kept.insert(kept.end(), {a, b, c});
    }
    if (kept.size() == m.indices.size()) return nullptr;
    auto out = std::make_shared<Mesh>();
    out->positions = m.positions;
    out->normals = m.normals;
    out->uvs = m.uvs;
    out->colors = m.colors;
    out->tangents = m.tangents;
    out->indices = std::move(kept);
    out->compute_aabb();
    mesh_add_lod(*out);
    return out;
}

MeshPtr mesh_single_faced(const MeshPtr& m) {
    if (!m) return m;
    static std::unordered_map<const Mesh*, std::pair<MeshPtr, MeshPtr>> made;  // holds the source: no address reused
    auto [it, fresh] = made.try_emplace(m.get());
    if (fresh) {
        MeshPtr one = mesh_without_back_twins(*m);
        it->second = {m, one ? one : m};
    }
    return it->second.second;
}
