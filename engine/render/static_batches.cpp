// Merges still meshes per material class and chunk into one buffer each; see static_batches.h.
#include "engine/render/static_batches.h"
#include "engine/render/ground_shadow.h"
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace batch_bake {

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t mix_ptr(uint64_t h, const void* p) { return mix(h, uint64_t(reinterpret_cast<uintptr_t>(p))); }

float channel_to_linear(float c) { return std::pow(std::max(c, 0.0f), 2.2f); }

}  // namespace batch_bake

using batch_bake::channel_to_linear;
using batch_bake::mix;
using batch_bake::mix_ptr;

namespace {

// A thing that moved waits this long before it joins a chunk again, so walking creatures and
// swinging props never make their chunk rebuild every frame.
constexpr uint32_t STILL_FRAMES = 120;
constexpr uint32_t PRUNE_EVERY = 120;

uint64_t mix_floats(uint64_t h, const float* f, int n) {
    for (int i = 0; i < n; i++) {
        uint32_t bits;
        std::memcpy(&bits, &f[i], 4);
        h = mix(h, bits);
    }
    return h;
}

}  // namespace

// What a baked vertex takes from its material.
uint64_t baked_hash(const Material& m) {
    uint64_t h = mix_floats(0, glm::value_ptr(m.albedo), 4);
    if (m.shader == Material::Shader::Foliage) {
        const glm::vec4 leaf = m.param("leaf_color", m.albedo);
        const float sway[4] = {leaf.r, leaf.g, leaf.b, m.param("wind_strength", glm::vec4(0.1f)).x};
        h = mix_floats(h, sway, 4);
    }
    h = mix_floats(h, glm::value_ptr(m.emission), 3);
    const float rest[3] = {m.emission_energy, m.roughness, m.metallic};
    h = mix_floats(h, rest, 3);
    return mix(h, uint64_t(m.unshaded) | uint64_t(m.vertex_color_albedo) << 1 | uint64_t(m.double_sided) << 2);
}

bool bakeable(const Material& m) {
    return m.shader == Material::Shader::Standard && !m.transparent && !m.albedo_texture && !m.normal_texture;
}

namespace {

// Leaves carry their sway in the vertex instead of their metal and glow, so only plain ones merge.
bool bakeable_foliage(const Material& m) {
    return m.shader == Material::Shader::Foliage && !m.transparent && !m.albedo_texture && !m.normal_texture &&
        m.metallic == 0.0f && (m.emission_energy == 0.0f || m.emission == glm::vec3(0.0f)) && !m.unshaded;
}

bool mergeable(const Material& m) {
    return bakeable_foliage(m) || (m.shader == Material::Shader::Standard && !m.transparent) ||
        m.shader == Material::Shader::Sea;
}

int chunk_of(float v, float size = CHUNK_SIZE) { return int(std::floor(v / size)); }

// The sea's plane is cut on a coarser grid: it culls in a few big pieces of a few hundred triangles.
constexpr int SEA_CHUNK = int(CHUNK_SIZE) * 4;

}  // namespace

bool StaticBatches::Key::operator<(const Key& o) const {
    return std::tie(kind, material, double_sided, grid, cx, cz) <
        std::tie(o.kind, o.material, o.double_sided, o.grid, o.cx, o.cz);
}

StaticBatches::StaticBatches() {
    baked_double_.double_sided = true;
    baked_foliage_.shader = Material::Shader::Foliage;
}

StaticBatches::~StaticBatches() {
    if (identity_ && identity_generation_ == g_gl_generation) glDeleteBuffers(1, &identity_);
}

GLuint StaticBatches::identity_instance() {
    if (!identity_ || identity_generation_ != g_gl_generation) {
        float data[INSTANCE_FLOATS] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1};
        glGenBuffers(1, &identity_);
        glBindBuffer(GL_ARRAY_BUFFER, identity_);
        glBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STATIC_DRAW);
        identity_generation_ = g_gl_generation;
    }
    return identity_;
}

bool StaticBatches::still(const RenderList::MeshItem& item, uint32_t frame) {
    Track& t = tracks_[item.node];
    uint64_t mh = baked_hash(*item.material);
    bool fresh = t.seen == 0;
    if (!fresh &&
        (t.world != item.world || t.mesh != item.mesh || t.mesh_revision != item.mesh->revision ||
         t.material != item.material || t.material_hash != mh)) {
        t.ever_moved = true;
        t.moved_at = frame;
    }
    t.world = item.world;
    t.mesh = item.mesh;
    t.mesh_revision = item.mesh->revision;
    t.material = item.material;
    t.material_hash = mh;
    t.seen = frame;
    return !t.ever_moved || frame - t.moved_at >= STILL_FRAMES;
}

void StaticBatches::take(std::vector<RenderList::MeshItem>& items, RenderList& out, uint32_t frame) {
    entries_.clear();
    kept_.clear();
    for (const RenderList::MeshItem& item : items) {
        if (!item.node || !mergeable(*item.material) || !still(item, frame)) {
            kept_.push_back(item);
            continue;
        }
        const Material& mat = *item.material;
        const int chunk = int(CHUNK_SIZE);
        Key key{nullptr, TEXTURED, false, chunk, 0, 0};
        if (mat.shader == Material::Shader::Sea) key = {&mat, SEA, false, SEA_CHUNK, 0, 0};
        else if (bakeable_foliage(mat)) key.kind = BAKED_FOLIAGE;
        else if (bakeable(mat)) key = {nullptr, BAKED, mat.double_sided, chunk, 0, 0};
        else key.material = &mat;
        Key shadow{nullptr, key.kind == BAKED_FOLIAGE ? SHADOW_FOLIAGE : SHADOW, false, chunk, 0, 0};
        if (item.radius <= CHUNK_SIZE * 0.5f && key.kind != SEA) {
            key.cx = shadow.cx = chunk_of(item.centre.x);
            key.cz = shadow.cz = chunk_of(item.centre.z);
            entries_.push_back({key, &item, false});
            if (item.cast_shadow) entries_.push_back({shadow, &item, false});
            continue;
        }
        // Terrain and other large pieces: every chunk their box reaches gets its share.
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (int c = 0; c < 8; c++) {
            glm::vec3 p(c & 1 ? item.mesh->aabb_max.x : item.mesh->aabb_min.x,
                        c & 2 ? item.mesh->aabb_max.y : item.mesh->aabb_min.y,
                        c & 4 ? item.mesh->aabb_max.z : item.mesh->aabb_min.z);
            glm::vec3 w = glm::vec3(item.world * glm::vec4(p, 1.0f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        const float grid = float(key.grid);
        if (shadow.kind == SHADOW) shadow.kind = SHADOW_GROUND;  // cast apart: skipped while the sun is high
        for (int cz = chunk_of(lo.z, grid); cz <= chunk_of(hi.z, grid); cz++)
            for (int cx = chunk_of(lo.x, grid); cx <= chunk_of(hi.x, grid); cx++) {
                key.cx = shadow.cx = cx;
                key.cz = shadow.cz = cz;
                entries_.push_back({key, &item, true});
                if (item.cast_shadow) entries_.push_back({shadow, &item, true});
            }
    }

    bool rebuilt = false;
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.key < b.key || b.key < a.key) return a.key < b.key;
        return a.item->node < b.item->node;
    });
    for (size_t i = 0; i < entries_.size();) {
        size_t j = i;
        uint64_t sig = 0;
        while (j < entries_.size() && !(entries_[i].key < entries_[j].key) && !(entries_[j].key < entries_[i].key)) {
            const RenderList::MeshItem& it = *entries_[j].item;
            sig = mix_ptr(sig, it.node);
            sig = mix_ptr(sig, it.mesh);
            sig = mix(sig, it.mesh->revision);
            sig = mix_ptr(sig, it.material);
            sig = mix_floats(sig, glm::value_ptr(it.world), 16);
            j++;
        }
        std::unique_ptr<Group>& g = groups_[entries_[i].key];
        if (!g) g = std::make_unique<Group>();
        if (g->signature != sig || g->gpu.generation != g_gl_generation || !g->gpu.vao) {
            rebuild(*g, entries_[i].key, &entries_[i], &entries_[j - 1] + 1);
            g->signature = sig;
            rebuilt = true;
        }
        g->used = frame;
        if (g->gpu.index_count > 0) {
            const Key& key = entries_[i].key;
            DrawBatch b;
            b.mesh = entries_[i].item->mesh;
            b.merged = &g->gpu;
            b.index_count = g->full_count;
            b.lod_first_index = g->lod_count > 0 ? g->full_count : 0;
            b.lod_index_count = g->lod_count > 0 ? g->lod_count : g->full_count;
            b.lod_distance = CHUNK_LOD_DISTANCE;
            b.baked = key.kind != TEXTURED && key.kind != SEA;
            b.instance_count = 1;
            b.centre = g->centre;
            b.radius = g->radius;
            b.cast_shadow = key.kind == SHADOW || key.kind == SHADOW_FOLIAGE || key.kind == SHADOW_GROUND;
            if (key.kind == SHADOW_GROUND) b.steepest_face = g->steepest_face;
            switch (key.kind) {
            case TEXTURED:
            case SEA: b.material = key.material; break;
            case BAKED: b.material = &baked_material(key.double_sided); break;
            case SHADOW:
            case SHADOW_GROUND: b.material = &baked_single_; break;
            default: b.material = &baked_foliage_; break;
            }
            if (b.cast_shadow) out.shadow_casters.push_back(b);
            else if (key.kind == SEA) out.sea.push_back(b);
            else out.opaque.push_back(b);
        }
        i = j;
    }
    // Chunks nobody drew this frame go (hidden, or everything in them moved away).
    std::erase_if(groups_, [frame](const auto& g) { return g.second->used != frame; });
    if (frame % PRUNE_EVERY == 0) std::erase_if(tracks_, [frame](const auto& t) { return frame - t.second.seen > 2; });
    items.swap(kept_);
    if (rebuilt) {  // the big scratch of a rebuild is not kept for the frames that need none
        std::vector<float>().swap(vertices_);
        std::vector<float>().swap(scratch_);
        std::vector<uint32_t>().swap(indices_);
        std::vector<uint32_t>().swap(scratch_indices_);
    }
}

void StaticBatches::rebuild(Group& g, const Key& key, const Entry* first, const Entry* last) {
    vertices_.clear();
    indices_.clear();
    lod_indices_.clear();
    spans_.clear();
    const bool shadow_only = key.kind == SHADOW || key.kind == SHADOW_FOLIAGE || key.kind == SHADOW_GROUND;
    // Full detail first, then the stand-ins seen from CHUNK_LOD_DISTANCE on (an item without one
    // repeats its full range by index). The shadow chunk holds only the coarsest.
    for (int pass = 0; pass < (shadow_only ? 1 : 2); pass++)
        for (const Entry* e = first; e != last; e++) {
            const RenderList::MeshItem& it = *e->item;
            const size_t index = size_t(e - first);
            const glm::mat3 m3(it.world);
            const float scale = std::max({glm::length(m3[0]), glm::length(m3[1]), glm::length(m3[2])});
            const Mesh* m =
                shadow_only ? &mesh_coarsest(*it.mesh) : &mesh_lod_for(*it.mesh, CHUNK_NEAR_DISTANCE, scale);
            if (pass == 1) {
                m = &mesh_lod_for(*it.mesh, CHUNK_LOD_DISTANCE, scale);
                if (m == &mesh_lod_for(*it.mesh, CHUNK_NEAR_DISTANCE, scale) || e->split) {
                    lod_indices_.insert(lod_indices_.end(), indices_.begin() + long(spans_[index].first),
                                        indices_.begin() + long(spans_[index].second));
                    continue;
                }
            }
            const size_t from = indices_.size();
            append(key, *e, *m, pass == 0 ? indices_ : lod_indices_);
            if (pass == 0) spans_.push_back({from, indices_.size()});
        }
    g.full_count = GLsizei(indices_.size());
    g.lod_count = GLsizei(lod_indices_.size());
    indices_.insert(indices_.end(), lod_indices_.begin(), lod_indices_.end());
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (size_t v = 0; v < vertices_.size(); v += VERTEX_FLOATS) {
        glm::vec3 p = glm::make_vec3(&vertices_[v]);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Swaying leaves reach a little past where they stand.
    const float slack = key.kind == BAKED_FOLIAGE || key.kind == SHADOW_FOLIAGE ? 1.0f : 0.0f;
    g.centre = (lo + hi) * 0.5f;
    g.radius = vertices_.empty() ? 0.0f : glm::length(hi - lo) * 0.5f + slack;
    g.steepest_face = key.kind == SHADOW_GROUND
        ? steepest_face(vertices_.data(), VERTEX_FLOATS, indices_.data(), indices_.size())
        : 0.0f;
    g.gpu.generation = g_gl_generation;
    gl_upload_vertices(g.gpu, vertices_, indices_);
}

// One item's vertices (baked, world space) onto the chunk's buffer, its triangles onto `out`; a split
// piece takes only the triangles that lie in the chunk.
void StaticBatches::append(const Key& key, const Entry& entry, const Mesh& m, std::vector<uint32_t>& out) {
    const float size = float(key.grid);
    const float lo_x = float(key.cx) * size, lo_z = float(key.cz) * size;
    const Entry* e = &entry;
    const RenderList::MeshItem& it = *e->item;
    const bool shadow_only = key.kind == SHADOW || key.kind == SHADOW_FOLIAGE || key.kind == SHADOW_GROUND;
    const Material& mat = *it.material;
    const glm::mat4& w = it.world;
    glm::mat3 m3(w);
    glm::mat3 cof(glm::cross(m3[1], m3[2]), glm::cross(m3[2], m3[0]), glm::cross(m3[0], m3[1]));
    float det_sign = glm::dot(m3[0], cof[0]) < 0.0f ? -1.0f : 1.0f;
    gl_mesh_vertices(m, scratch_, scratch_indices_);
    const size_t n = scratch_.size() / VERTEX_FLOATS;
    // Which of its vertices this chunk takes, renumbered; a split piece takes only its share.
    std::vector<uint32_t> remap;
    const uint32_t base = uint32_t(vertices_.size() / VERTEX_FLOATS);
    uint32_t used = 0;
    if (e->split) remap.assign(n, UINT32_MAX);
    for (size_t t = 0; t + 2 < scratch_indices_.size(); t += 3) {
        const uint32_t* tri = &scratch_indices_[t];
        if (e->split) {
            glm::vec3 c(0.0f);
            for (int k = 0; k < 3; k++) c += glm::make_vec3(&scratch_[size_t(tri[k]) * VERTEX_FLOATS]);
            c = glm::vec3(w * glm::vec4(c / 3.0f, 1.0f));
            if (c.x < lo_x || c.x >= lo_x + size || c.z < lo_z || c.z >= lo_z + size) continue;
            for (int k = 0; k < 3; k++) {
                if (remap[tri[k]] == UINT32_MAX) remap[tri[k]] = used++;
                out.push_back(base + remap[tri[k]]);
            }
        } else {
            for (int k = 0; k < 3; k++) out.push_back(base + tri[k]);
        }
    }
    if (!e->split) used = uint32_t(n);
    const size_t at = vertices_.size();
    vertices_.resize(at + size_t(used) * VERTEX_FLOATS, 0.0f);
    const bool foliage = key.kind == BAKED_FOLIAGE || key.kind == SHADOW_FOLIAGE;
    glm::vec4 albedo =
        srgb_to_linear(foliage ? glm::vec4(glm::vec3(mat.param("leaf_color", mat.albedo)), 1.0f) : mat.albedo);
    glm::vec4 emission(srgb_to_linear(mat.emission) * mat.emission_energy, mat.unshaded ? 1.0f : 0.0f);
    const float wind = mat.param("wind_strength", glm::vec4(0.1f)).x;
    const glm::vec3 origin(w[3]);
    for (size_t v = 0; v < n; v++) {
        uint32_t slot = e->split ? remap[v] : uint32_t(v);
        if (slot == UINT32_MAX) continue;
        const float* src = &scratch_[v * VERTEX_FLOATS];
        float* dst = &vertices_[at + size_t(slot) * VERTEX_FLOATS];
        glm::vec3 p = glm::vec3(w * glm::vec4(glm::make_vec3(src), 1.0f));
        std::memcpy(dst, glm::value_ptr(p), 12);
        if (foliage) {
            // Each leaf sways about where it stands, by how high on its own mesh the vertex sits.
            const float sway[4] = {origin.x, origin.y, origin.z, std::max(src[1], 0.0f)};
            std::memcpy(dst + 12, sway, 16);
            dst[6] = mat.roughness;
            dst[7] = wind;
        }
        if (shadow_only) continue;  // depth needs no more
        glm::vec3 nn = cof * glm::make_vec3(src + 3);
        nn *= det_sign / std::max(glm::length(nn), 1e-8f);
        std::memcpy(dst + 3, glm::value_ptr(nn), 12);
        if (key.kind == TEXTURED || key.kind == SEA) {
            std::memcpy(dst + 6, src + 6, 24);  // uv and colour as they are
            glm::vec3 t = m3 * glm::make_vec3(src + 12);
            t /= std::max(glm::length(t), 1e-8f);
            std::memcpy(dst + 12, glm::value_ptr(t), 12);
            dst[15] = src[15] * det_sign;
            continue;
        }
        glm::vec4 c = albedo;
        if (mat.vertex_color_albedo)
            c *= glm::vec4(channel_to_linear(src[8]), channel_to_linear(src[9]), channel_to_linear(src[10]), src[11]);
        std::memcpy(dst + 8, glm::value_ptr(c), 16);
        if (!foliage) {
            dst[6] = mat.roughness;
            dst[7] = mat.metallic;
            std::memcpy(dst + 12, glm::value_ptr(emission), 16);
        }
    }
}
