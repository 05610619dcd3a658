// Merges moving rigid parts per neighbourhood into one draw each; see moving_batches.h.
#include "engine/render/moving_batches.h"
#include "engine/render/static_batches.h"
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

using batch_bake::channel_to_linear;
using batch_bake::mix;
using batch_bake::mix_ptr;

namespace {

// Sorts the frame's moving parts into groups by ground cell and two material flags, and turns each
// group into one draw. take() runs first: steady() decides which parts may merge, a signature over
// the group's members tells whether rebuild() must bake its vertices again, and each part's world
// matrix goes into table_. transforms() then uploads that table for the draws to read. The order
// of parts ties it together: a part's slot in the baked vertices must match its matrix's place in
// the table.
constexpr float GROUP_SIZE = 24.0f;  // metres: each group still gets its own nearest lights
constexpr float GROUP_SLACK = 4.0f;  // a part keeps its group until it is this far past the edge
// A part whose mesh or material changes keeps its own draw this long, so a flashing or reshaped
// part does not rebuild its whole group every frame.
constexpr uint32_t CALM_FRAMES = 120;
constexpr uint32_t PRUNE_EVERY = 120;
constexpr int PARTS_PER_ROW = MovingBatches::TABLE_WIDTH / 4;

// Floor, not a cast alone, so that -5 lands in cell -1; truncation would put it in cell 0 and make
// that cell twice as wide.
int cell_of(float v) { return int(std::floor(v / GROUP_SIZE)); }

}  // namespace

bool MovingBatches::Key::operator<(const Key& o) const {
    return std::tie(cx, cz, double_sided, fades) < std::tie(o.cx, o.cz, o.double_sided, o.fades);
}

// Bit 0 of the index is double_sided and bit 1 is fades; take() picks with the same bits. Colours,
// roughness and the unshaded flag are baked into the vertices, so four materials serve every
// group.
MovingBatches::MovingBatches() {
    for (int i = 0; i < 4; i++) {
        materials_[i].double_sided = (i & 1) != 0;
        materials_[i].fades_in_the_way = (i & 2) != 0;
    }
}

MovingBatches::~MovingBatches() {
    // A texture from an earlier generation is left alone, because its number may now name
    // something else.
    if (texture_ && texture_generation_ == g_gl_generation) glDeleteTextures(1, &texture_);
}

// Updates the part's track, writes its group to key, and returns whether it may be merged this
// frame.
bool MovingBatches::steady(const RenderList::MeshItem& item, uint32_t frame, Key& key) {
    Track& t = tracks_[item.node_id];
    const uint64_t mh = baked_hash(*item.material);
    // Zero marks a track just created. Its first sighting is not a change, so a new part can merge
    // at once.
    const bool fresh = t.seen == 0;
    if (!fresh &&
        (t.mesh != item.mesh || t.mesh_revision != item.mesh->revision || t.material != item.material ||
         t.material_hash != mh)) {
        t.ever_changed = true;
        t.changed_at = frame;
    }
    t.mesh = item.mesh;
    t.mesh_revision = item.mesh->revision;
    t.material = item.material;
    t.material_hash = mh;
    t.seen = frame;
    // The group follows the part, but only once it is well past the old group's edge.
    const float lo_x = float(t.cx) * GROUP_SIZE - GROUP_SLACK, lo_z = float(t.cz) * GROUP_SIZE - GROUP_SLACK;
    const float reach = GROUP_SIZE + 2.0f * GROUP_SLACK;
    // Cell 0 spans 0 to 24 but keeps its parts from -4 up to 28. A part reaching 28 moves to cell
    // 1, which holds it until it drops below 20, so one wavering at the edge does not rebuild two
    // groups again and again.
    if (fresh || item.centre.x < lo_x || item.centre.x >= lo_x + reach || item.centre.z < lo_z ||
        item.centre.z >= lo_z + reach) {
        t.cx = cell_of(item.centre.x);
        t.cz = cell_of(item.centre.z);
    }
    key = {t.cx, t.cz, item.material->double_sided, item.material->fades_in_the_way};
    // A part that changed at frame 500 merges again from frame 620. ever_changed is needed because
    // changed_at starts at 0, which would otherwise hold back unchanged parts during the first 120
    // frames.
    return !t.ever_changed || frame - t.changed_at >= CALM_FRAMES;
}

void MovingBatches::take(std::vector<RenderList::MeshItem>& items, RenderList& out, uint32_t frame) {
    entries_.clear();
    kept_.clear();
    for (const RenderList::MeshItem& item : items) {
        Key key{};
        if (!item.node || !bakeable(*item.material) || !steady(item, frame, key)) {
            kept_.push_back(item);
            continue;
        }
        // The entry points into items, so that vector must stay untouched until the swap at the
        // end.
        entries_.push_back({key, &item});
    }
    // Sorting by key makes each group one contiguous run. Ordering by node within it keeps the
    // signature, which depends on order, the same when items arrive in another order.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.key < b.key || b.key < a.key) return a.key < b.key;
        return a.item->node < b.item->node;
    });

    table_.clear();
    bool rebuilt = false;
    for (size_t i = 0; i < entries_.size();) {
        size_t j = i;
        uint64_t sig = 0;
        glm::vec3 lo(1e30f), hi(-1e30f);
        bool casts = false;
        while (j < entries_.size() && !(entries_[i].key < entries_[j].key) && !(entries_[j].key < entries_[i].key)) {
            const RenderList::MeshItem& it = *entries_[j].item;
            // The world matrix is left out of the signature, so a part that merely moves causes no
            // rebuild.
            sig = mix_ptr(sig, it.node);
            sig = mix_ptr(sig, it.mesh);
            sig = mix(sig, it.mesh->revision);
            sig = mix_ptr(sig, it.material);
            sig = mix(sig, baked_hash(*it.material));
            sig = mix(sig, it.cast_shadow);
            lo = glm::min(lo, it.centre - glm::vec3(it.radius));
            hi = glm::max(hi, it.centre + glm::vec3(it.radius));
            casts = casts || it.cast_shadow;
            j++;
        }
        std::unique_ptr<Group>& g = groups_[entries_[i].key];
        if (!g) g = std::make_unique<Group>();
        if (g->signature != sig || g->gpu.generation != g_gl_generation || !g->gpu.vao) {
            // The end is formed from the last entry plus one, since entries_[j] may not exist.
            rebuild(*g, &entries_[i], &entries_[j - 1] + 1);
            g->signature = sig;
            rebuilt = true;
        }
        g->used = frame;
        // Sixteen floats make one matrix, so this is the table index of the group's first part.
        // Matrices are added in the order rebuild() numbered the slots, which puts slot k at base
        // + k.
        const int base = int(table_.size() / 16);
        for (size_t k = i; k < j; k++)
            table_.insert(table_.end(), glm::value_ptr(entries_[k].item->world),
                          glm::value_ptr(entries_[k].item->world) + 16);
        if (g->full_count > 0) {
            const Key& key = entries_[i].key;
            DrawBatch b;
            b.mesh = entries_[i].item->mesh;
            b.merged = &g->gpu;
            b.baked = true;
            b.part_base = base;
            b.first_index = 0;
            b.index_count = g->full_count;
            b.lod_first_index = g->lod_first;
            b.lod_index_count = g->lod_count;
            b.lod_distance = CHUNK_LOD_DISTANCE;
            b.shadow_first_index = g->shadow_first;
            b.shadow_index_count = g->shadow_count;
            b.instance_count = 1;
            b.centre = (lo + hi) * 0.5f;
            b.radius = glm::length(hi - lo) * 0.5f;
            b.extent = (hi - lo) * 0.5f;
            b.cast_shadow = casts;
            b.material = &materials_[(key.double_sided ? 1 : 0) | (key.fades ? 2 : 0)];
            out.opaque.push_back(b);
        }
        i = j;
    }
    std::erase_if(groups_, [frame](const auto& g) { return g.second->used != frame; });
    // Parts unseen for more than two frames are forgotten at each pruning; one that returns later
    // counts as new.
    if (frame % PRUNE_EVERY == 0) std::erase_if(tracks_, [frame](const auto& t) { return frame - t.second.seen > 2; });
    items.swap(kept_);
    if (rebuilt) {
        // Swapping with an empty vector gives the memory back, where clear() would keep it. Later
        // frames without a rebuild do not need these buffers.
        std::vector<float>().swap(vertices_);
        std::vector<uint32_t>().swap(indices_);
        std::vector<uint32_t>().swap(lod_indices_);
        std::vector<uint32_t>().swap(shadow_indices_);
    }
}

void MovingBatches::rebuild(Group& g, const Entry* first, const Entry* last) {
    vertices_.clear();
    indices_.clear();
    lod_indices_.clear();
    shadow_indices_.clear();
    uint32_t slot = 0;
    for (const Entry* e = first; e != last; e++, slot++) {
        const RenderList::MeshItem& it = *e->item;
        const Material& mat = *it.material;
        const glm::vec4 albedo = srgb_to_linear(mat.albedo);
        const glm::vec3 emission = srgb_to_linear(mat.emission) * mat.emission_energy;
        // The slot rides with the unshaded flag: w = unshaded + 2 * slot.
        const float tag = float(slot) * 2.0f + (mat.unshaded ? 1.0f : 0.0f);
        const float scale = std::max({glm::length(glm::vec3(it.world[0])), glm::length(glm::vec3(it.world[1])),
                                      glm::length(glm::vec3(it.world[2]))});
        // As the still chunks do: what looks the same from the nearest the camera comes, from
        // CHUNK_LOD_DISTANCE on, and in the sun's shadow. A range that would repeat an earlier one
        // repeats it by index (the shadow's is often the full mesh again: a small part's only
        // stand-in may be too coarse for it).
        const Mesh* picks[3] = {&mesh_lod_for(*it.mesh, CHUNK_NEAR_DISTANCE, scale),
                                &mesh_lod_for(*it.mesh, CHUNK_LOD_DISTANCE, scale), &mesh_coarsest(*it.mesh)};
        std::vector<uint32_t>* ranges[3] = {&indices_, &lod_indices_, &shadow_indices_};
        size_t from[3] = {}, to[3] = {};  // each range's share of this part
        for (int pass = 0; pass < 3; pass++) {
            std::vector<uint32_t>& dst_indices = *ranges[pass];
            int same = -1;
            for (int k = 0; k < pass && same < 0; k++)
                if (picks[k] == picks[pass]) same = k;
            if (same >= 0) {
                const std::vector<uint32_t>& earlier = *ranges[same];
                from[pass] = dst_indices.size();
                // These indices already carry their vertex offset, so they are copied as they are
                // and no vertices are added. The range must be this part's share, as the vector
                // also holds earlier parts.
                dst_indices.insert(dst_indices.end(), earlier.begin() + long(from[same]),
                                   earlier.begin() + long(to[same]));
                to[pass] = dst_indices.size();
                continue;
            }
            gl_mesh_vertices(*picks[pass], scratch_, scratch_indices_);
            const size_t n = scratch_.size() / VERTEX_FLOATS;
            const uint32_t at = uint32_t(vertices_.size() / VERTEX_FLOATS);
            from[pass] = dst_indices.size();
            // Indices count from the part's own first vertex; with 100 vertices already stored,
            // index 5 becomes 105.
            for (uint32_t idx : scratch_indices_) dst_indices.push_back(at + idx);
            to[pass] = dst_indices.size();
            vertices_.resize(vertices_.size() + n * VERTEX_FLOATS);
            for (size_t v = 0; v < n; v++) {
                const float* src = &scratch_[v * VERTEX_FLOATS];
                float* dst = &vertices_[(size_t(at) + v) * VERTEX_FLOATS];
                std::memcpy(dst, src, 24);  // position and normal stay in the part's own space
                dst[6] = mat.roughness;
                dst[7] = mat.metallic;
                glm::vec4 c = albedo;
                if (mat.vertex_color_albedo)
                    c *= glm::vec4(channel_to_linear(src[8]), channel_to_linear(src[9]), channel_to_linear(src[10]),
                                   src[11]);
                std::memcpy(dst + 8, glm::value_ptr(c), 16);
                std::memcpy(dst + 12, glm::value_ptr(emission), 12);
                dst[15] = tag;
            }
        }
    }
    // The three ranges share one index buffer, in the order full, distant, shadow. With 300, 120
    // and 60 indices, the distant range starts at 300 and the shadow range at 420.
    g.full_count = GLsizei(indices_.size());
    g.lod_first = GLsizei(indices_.size());
    g.lod_count = GLsizei(lod_indices_.size());
    g.shadow_first = g.lod_first + g.lod_count;
    g.shadow_count = GLsizei(shadow_indices_.size());
    indices_.insert(indices_.end(), lod_indices_.begin(), lod_indices_.end());
    indices_.insert(indices_.end(), shadow_indices_.begin(), shadow_indices_.end());
    g.gpu.generation = g_gl_generation;
    gl_upload_vertices(g.gpu, vertices_, indices_, VertexPacking::WideTangent);  // the slot rides in the tangent
}

// Call after take() for the same frame; the texture is left bound to the active unit, even when no
// upload was needed.
GLuint MovingBatches::transforms(uint32_t frame) {
    if (!texture_ || texture_generation_ != g_gl_generation) {
        glGenTextures(1, &texture_);
        texture_generation_ = g_gl_generation;
        texture_rows_ = 0;
        uploaded_frame_ = 0;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    if (uploaded_frame_ == frame) return texture_;
    uploaded_frame_ = frame;
    const int parts = int(table_.size() / 16);
    // Rounds up to whole rows: 300 parts at 256 a row need 2. An empty table still gets one row.
    const int rows = std::max(1, (parts + PARTS_PER_ROW - 1) / PARTS_PER_ROW);
    // The upload reads full rows, so the table is padded with zeros to keep it from reading past
    // the end.
    table_.resize(size_t(rows) * TABLE_WIDTH * 4, 0.0f);
    if (rows > texture_rows_) {
        // At least doubling the height keeps a slowly growing scene from reallocating the texture
        // each time.
        texture_rows_ = std::max(rows, texture_rows_ * 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, TABLE_WIDTH, texture_rows_, 0, GL_RGBA, GL_FLOAT, nullptr);
        // Texels are pieces of matrices and must not be blended. The default minifying filter
        // would also expect mipmaps, which this texture lacks.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, TABLE_WIDTH, rows, GL_RGBA, GL_FLOAT, table_.data());
    return texture_;
}
