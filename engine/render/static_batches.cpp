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
        m.shader == Material::Shader::Sea || m.shader == Material::Shader::Stream;
}

int chunk_of(float v, float size = CHUNK_SIZE) { return int(std::floor(v / size)); }
uint64_t chunk_key(int cx, int cz) { return uint64_t(uint32_t(cx)) << 32 | uint32_t(cz); }
// Regions are centred on the island's middle, so its heart is not cut four ways.
int region_of(int chunk, int chunks) {
    chunk += chunks / 2;
    return chunk >= 0 ? chunk / chunks : -((-chunk - 1) / chunks) - 1;
}

// The sea's plane is cut on a coarser grid: it culls in a few big pieces of a few hundred triangles.
constexpr int SEA_CHUNK = int(CHUNK_SIZE) * 4;
// Chunks a region holds along each side. Larger regions let more neighbours in view join one draw;
// smaller ones rebuild less when a building goes up. The ground and the sea never change, and a
// textured prop's region holds only the props of its material: those are one region each.
constexpr int REGION_CHUNKS = 4;

}  // namespace

bool StaticBatches::Key::operator<(const Key& o) const {
    return std::tie(kind, material, double_sided, grid, rx, rz) <
        std::tie(o.kind, o.material, o.double_sided, o.grid, o.rx, o.rz);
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

// A thing that has moved once (an animal, the player, a tree that shook under the axe) is a mover
// for good and stays with the moving draws: joining its chunk each time it stood still would rebuild
// the chunk, a stall of milliseconds, each time it went on.
bool StaticBatches::still(const RenderList::MeshItem& item, uint32_t frame) {
    Track& t = tracks_[item.node_id];
    const bool fresh = t.seen == 0;
    t.seen = frame;
    if (t.mover) return false;
    const uint64_t mh = baked_hash(*item.material);
    if (!fresh &&
        (t.world != item.world || t.mesh != item.mesh || t.mesh_revision != item.mesh->revision ||
         t.material != item.material || t.material_hash != mh)) {
        t.mover = true;
        return false;
    }
    t.world = item.world;
    t.mesh = item.mesh;
    t.mesh_revision = item.mesh->revision;
    t.material = item.material;
    t.material_hash = mh;
    return true;
}

void StaticBatches::take(std::vector<RenderList::MeshItem>& items, RenderList& out, uint32_t frame, bool sun_may_cast) {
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
        else if (mat.shader == Material::Shader::Stream) key.kind = STREAM;
        else if (bakeable_foliage(mat)) key.kind = BAKED_FOLIAGE;
        else if (bakeable(mat)) key = {nullptr, BAKED, mat.double_sided, chunk, 0, 0};
        if (key.kind == TEXTURED || key.kind == STREAM) key.material = &mat;
        Key shadow{nullptr, key.kind == BAKED_FOLIAGE ? SHADOW_FOLIAGE : SHADOW, false, chunk, 0, 0};
        // Blended pieces keep a buffer per chunk, so they still sort back to front chunk by chunk.
        const bool whole = key.kind == TEXTURED || key.kind == SEA;
        const int region = key.kind == STREAM ? 1 : REGION_CHUNKS;
        auto add = [&](int cx, int cz, bool split) {
            key.rx = whole ? 0 : region_of(cx, region);
            key.rz = whole ? 0 : region_of(cz, region);
            shadow.rx = region_of(cx, REGION_CHUNKS);
            shadow.rz = region_of(cz, REGION_CHUNKS);
            entries_.push_back({key, cx, cz, &item, split});
            if (item.cast_shadow && sun_may_cast) entries_.push_back({shadow, cx, cz, &item, split});
        };
        if (item.radius <= CHUNK_SIZE * 0.5f && key.kind != SEA) {
            add(chunk_of(item.centre.x), chunk_of(item.centre.z), false);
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
        if (shadow.kind == SHADOW && item.mesh->height_field)
            shadow.kind = SHADOW_GROUND;  // skipped while the sun is high
        for (int cz = chunk_of(lo.z, grid); cz <= chunk_of(hi.z, grid); cz++)
            for (int cx = chunk_of(lo.x, grid); cx <= chunk_of(hi.x, grid); cx++) add(cx, cz, true);
    }

    bool rebuilt = false;
    // Within a region the chunks run row by row from the south (where the game's camera stands,
    // looking north), so the rows nearest the camera are drawn first.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.key < b.key || b.key < a.key) return a.key < b.key;
        if (a.cz != b.cz) return a.cz > b.cz;
        if (a.cx != b.cx) return a.cx < b.cx;
        return a.item->node < b.item->node;
    });
    for (size_t i = 0; i < entries_.size();) {
        size_t j = i;
        uint64_t sig = 0;
        while (j < entries_.size() && !(entries_[i].key < entries_[j].key) && !(entries_[j].key < entries_[i].key)) {
            const Entry& e = entries_[j];
            const RenderList::MeshItem& it = *e.item;
            sig = mix(sig, chunk_key(e.cx, e.cz));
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
        const Key& key = entries_[i].key;
        for (const Chunk& c : g->chunks) {
            if (c.full_count == 0) continue;
            DrawBatch b;
            b.mesh = entries_[i].item->mesh;
            b.merged = &g->gpu;
            b.first_index = c.full_first;
            b.index_count = c.full_count;
            b.lod_first_index = c.lod_first;
            b.lod_index_count = c.lod_count;
            b.lod_distance = CHUNK_LOD_DISTANCE;
            b.baked = !own_material(key.kind);
            b.instance_count = 1;
            b.centre = c.centre;
            b.radius = c.radius;
            b.extent = c.extent;
            b.cast_shadow = depth_only(key.kind);
            if (key.kind == SHADOW_GROUND) b.steepest_face = c.steepest_face;
            switch (key.kind) {
            case TEXTURED:
            case SEA:
            case STREAM: b.material = key.material; break;
            case BAKED: b.material = &baked_material(key.double_sided); break;
            case SHADOW:
            case SHADOW_GROUND: b.material = &baked_single_; break;
            default: b.material = &baked_foliage_; break;
            }
            if (b.cast_shadow) out.shadow_casters.push_back(b);
            else if (key.kind == SEA) out.sea.push_back(b);
            else if (key.kind == STREAM) out.transparent.push_back(b);
            else out.opaque.push_back(b);
        }
        i = j;
    }
    // Regions nobody drew this frame go (hidden, or everything in them moved away).
    std::erase_if(groups_, [frame](const auto& g) { return g.second->used != frame; });
    if (frame % PRUNE_EVERY == 0) std::erase_if(tracks_, [frame](const auto& t) { return frame - t.second.seen > 2; });
    items.swap(kept_);
    if (rebuilt) {  // the big scratch of a rebuild is not kept for the frames that need none
        std::vector<float>().swap(vertices_);
        std::vector<float>().swap(scratch_);
        std::vector<uint32_t>().swap(indices_);
        std::vector<uint32_t>().swap(scratch_indices_);
        std::vector<uint32_t>().swap(remap_);
        std::vector<uint32_t>().swap(split_vertices_);
        std::vector<SplitMesh>().swap(splits_);
    }
}

void StaticBatches::rebuild(Group& g, const Key& key, const Entry* first, const Entry* last) {
    splits_.clear();
    vertices_.clear();
    indices_.clear();
    lod_indices_.clear();
    spans_.clear();
    g.chunks.clear();
    std::vector<glm::vec3> lo, hi;  // each chunk's bounds
    std::vector<bool> coarser;  // whether anything in the chunk has a stand-in for CHUNK_LOD_DISTANCE
    const bool shadow_only = depth_only(key.kind);
    // Full detail first, then the stand-ins seen from CHUNK_LOD_DISTANCE on (an item without one
    // repeats its full range by index). The shadow chunk holds only the coarsest.
    for (int pass = 0; pass < (shadow_only ? 1 : 2); pass++) {
        size_t k = 0;
        for (const Entry* e = first; e != last; e++) {
            const bool starts = e == first || e->cx != e[-1].cx || e->cz != e[-1].cz;
            if (starts && e != first) k++;
            if (starts && pass == 0) {
                g.chunks.push_back({e->cx, e->cz, GLsizei(indices_.size())});
                lo.push_back(glm::vec3(1e30f));
                hi.push_back(glm::vec3(-1e30f));
                coarser.push_back(false);
            }
            Chunk& c = g.chunks[k];
            if (starts && pass == 1) {
                // The previous chunk's coarse range repeated its full one: it draws that instead, so
                // that near and far neighbours stay in one run of the buffer.
                if (k > 0 && !coarser[k - 1]) lod_indices_.resize(size_t(g.chunks[k - 1].lod_first));
                c.lod_first = GLsizei(lod_indices_.size());
            }
            const RenderList::MeshItem& it = *e->item;
            const size_t index = size_t(e - first);
            const glm::mat3 m3(it.world);
            const float scale = std::max({glm::length(m3[0]), glm::length(m3[1]), glm::length(m3[2])});
            const Mesh* m =
                shadow_only ? &mesh_coarsest(*it.mesh) : &mesh_lod_for(*it.mesh, CHUNK_NEAR_DISTANCE, scale);
            const size_t from_vertex = vertices_.size();
            if (pass == 1) {
                m = &mesh_lod_for(*it.mesh, CHUNK_LOD_DISTANCE, scale);
                if (m == &mesh_lod_for(*it.mesh, CHUNK_NEAR_DISTANCE, scale) || e->split) {
                    lod_indices_.insert(lod_indices_.end(), indices_.begin() + long(spans_[index].first),
                                        indices_.begin() + long(spans_[index].second));
                    c.lod_count = GLsizei(lod_indices_.size()) - c.lod_first;
                    continue;
                }
                coarser[k] = true;
            }
            const size_t from = indices_.size();
            append(key, *e, *m, pass == 0 ? indices_ : lod_indices_);
            if (pass == 0) {
                spans_.push_back({from, indices_.size()});
                c.full_count = GLsizei(indices_.size()) - c.full_first;
            } else {
                c.lod_count = GLsizei(lod_indices_.size()) - c.lod_first;
            }
            for (size_t v = from_vertex; v < vertices_.size(); v += VERTEX_FLOATS) {
                glm::vec3 p = glm::make_vec3(&vertices_[v]);
                lo[k] = glm::min(lo[k], p);
                hi[k] = glm::max(hi[k], p);
            }
        }
    }
    if (!shadow_only && !g.chunks.empty() && !coarser.back()) lod_indices_.resize(size_t(g.chunks.back().lod_first));
    const GLsizei full_total = GLsizei(indices_.size());
    // Swaying leaves reach a little past where they stand, and the sea's swell past its plane.
    const float slack = key.kind == BAKED_FOLIAGE || key.kind == SHADOW_FOLIAGE ? 1.0f : key.kind == SEA ? 0.25f : 0.0f;
    for (size_t k = 0; k < g.chunks.size(); k++) {
        Chunk& c = g.chunks[k];
        if (shadow_only || !coarser[k]) {
            c.lod_first = c.full_first;
            c.lod_count = c.full_count;
        } else {
            c.lod_first += full_total;
        }
        const bool empty = lo[k].x > hi[k].x;
        c.centre = empty ? glm::vec3(0.0f) : (lo[k] + hi[k]) * 0.5f;
        c.extent = empty ? glm::vec3(0.0f) : (hi[k] - lo[k]) * 0.5f + slack;
        c.radius = empty ? 0.0f : glm::length(hi[k] - lo[k]) * 0.5f + slack;
        c.steepest_face = key.kind == SHADOW_GROUND
            ? steepest_face(vertices_.data(), VERTEX_FLOATS, indices_.data() + c.full_first, size_t(c.full_count))
            : 0.0f;
    }
    indices_.insert(indices_.end(), lod_indices_.begin(), lod_indices_.end());
    g.gpu.generation = g_gl_generation;
    gl_upload_vertices(g.gpu, vertices_, indices_, packing_of(key.kind));
}

const StaticBatches::SplitMesh& StaticBatches::split_mesh(const RenderList::MeshItem& item, const Mesh& m, int grid) {
    for (const SplitMesh& s : splits_)
        if (s.node == item.node && s.mesh == &m && s.grid == grid) return s;
    SplitMesh& s = splits_.emplace_back();
    s.node = item.node;
    s.mesh = &m;
    s.grid = grid;
    gl_mesh_vertices(m, s.vertices, s.indices);
    // Each triangle goes to the chunk its centre lies in: [cx, cx + 1) times the grid.
    const float size = float(grid);
    auto cell = [size](float v) {
        int c = int(std::floor(v / size));
        if (v < float(c) * size) c--;
        else if (v >= float(c + 1) * size) c++;
        return c;
    };
    for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
        glm::vec3 c(0.0f);
        for (int k = 0; k < 3; k++) c += glm::make_vec3(&s.vertices[size_t(s.indices[t + size_t(k)]) * VERTEX_FLOATS]);
        c = glm::vec3(item.world * glm::vec4(c / 3.0f, 1.0f));
        s.triangles.push_back({chunk_key(cell(c.x), cell(c.z)), uint32_t(t)});
    }
    std::sort(s.triangles.begin(), s.triangles.end());
    return s;
}

// One item's vertices (baked, world space) onto the chunk's buffer, its triangles onto `out`; a split
// piece takes only the triangles that lie in the chunk.
void StaticBatches::append(const Key& key, const Entry& entry, const Mesh& m, std::vector<uint32_t>& out) {
    const Entry* e = &entry;
    const RenderList::MeshItem& it = *e->item;
    const bool shadow_only = depth_only(key.kind);
    const Material& mat = *it.material;
    const glm::mat4& w = it.world;
    glm::mat3 m3(w);
    glm::mat3 cof(glm::cross(m3[1], m3[2]), glm::cross(m3[2], m3[0]), glm::cross(m3[0], m3[1]));
    float det_sign = glm::dot(m3[0], cof[0]) < 0.0f ? -1.0f : 1.0f;
    // A split piece is read once a rebuild, with its triangles sorted by the chunk they lie in.
    const SplitMesh* split = e->split ? &split_mesh(it, m, key.grid) : nullptr;
    if (!split) gl_mesh_vertices(m, scratch_, scratch_indices_);
    const std::vector<float>& src_vertices = split ? split->vertices : scratch_;
    const std::vector<uint32_t>& src_indices = split ? split->indices : scratch_indices_;
    const size_t n = src_vertices.size() / VERTEX_FLOATS;
    // Which of its vertices this chunk takes, renumbered; a split piece takes only its share.
    std::vector<uint32_t>& remap = remap_;
    const uint32_t base = uint32_t(vertices_.size() / VERTEX_FLOATS);
    uint32_t used = 0;
    if (split) {
        if (remap.size() < n) remap.assign(n, UINT32_MAX);
        const uint64_t chunk = chunk_key(entry.cx, entry.cz);
        auto first = std::lower_bound(split->triangles.begin(), split->triangles.end(), std::make_pair(chunk, 0u));
        auto last = first;
        for (; last != split->triangles.end() && last->first == chunk; last++) {
            const uint32_t* tri = &src_indices[last->second];
            for (int k = 0; k < 3; k++) {
                if (remap[tri[k]] == UINT32_MAX) remap[tri[k]] = used++;
                out.push_back(base + remap[tri[k]]);
            }
        }
        split_vertices_.assign(used, 0);
        for (auto t = first; t != last; t++)
            for (int k = 0; k < 3; k++) {
                const uint32_t v = src_indices[t->second + uint32_t(k)];
                if (remap[v] != UINT32_MAX) split_vertices_[remap[v]] = v;
                remap[v] = UINT32_MAX;  // ready for the next chunk
            }
    } else {
        for (uint32_t i : src_indices) out.push_back(base + i);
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
    for (uint32_t slot = 0; slot < used; slot++) {
        const size_t v = split ? split_vertices_[slot] : slot;
        const float* src = &src_vertices[v * VERTEX_FLOATS];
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
        if (own_material(key.kind)) {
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
