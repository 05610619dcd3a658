// Still geometry merged per material and chunk: many small draws of things that do not move become
// one draw per chunk. The chunks of a region share one buffer, laid out so that neighbours in view
// draw as one range; a region is rebuilt only when something in it changes.
#pragma once
#include "engine/render/gl_internal.h"
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

// What a baked vertex takes from its material, and whether a material can live in vertices at all.
uint64_t baked_hash(const Material& m);
bool bakeable(const Material& m);
// Shared by the still and the moving merges: the steps of a content signature, and a colour channel
// as the shader reads it.
namespace batch_bake {
uint64_t mix(uint64_t h, uint64_t v);
uint64_t mix_ptr(uint64_t h, const void* p);
float channel_to_linear(float c);
}  // namespace batch_bake

// A chunk this far off (from its bounds) draws its items' stand-ins for that distance; nearer it
// draws those for the nearest the game's camera comes to anything.
constexpr float CHUNK_LOD_DISTANCE = 20.0f, CHUNK_NEAR_DISTANCE = 5.0f;

class StaticBatches {
public:
    StaticBatches();
    ~StaticBatches();

    // Takes the still, mergeable items out of `items` (what moves or blends stays there for
    // instancing) and appends the merged chunks' batches to the list's opaque draws and, when the
    // sun may cast, to its shadow casters.
    void take(std::vector<RenderList::MeshItem>& items, RenderList& out, uint32_t frame, bool sun_may_cast);
    GLuint identity_instance();  // one instance: identity transform, white
    const Material& baked_material(bool double_sided) const { return double_sided ? baked_double_ : baked_single_; }
    const Material& baked_foliage() const { return baked_foliage_; }
    size_t chunk_count() const { return groups_.size(); }

private:
    struct Track {
        glm::mat4 world{1.0f};
        const Mesh* mesh = nullptr;
        uint32_t mesh_revision = 0;
        const Material* material = nullptr;
        uint64_t material_hash = 0;
        uint32_t seen = 0;
        bool mover = false;  // it has moved: never joins a chunk again
    };
    // What a chunk holds. Baked chunks carry each vertex's material; textured ones share one
    // material; shadow chunks hold every still caster of the chunk for the sun's depth pass, the
    // shares of the ground apart, so that they can be left out while the sun is high. A
    // stream's pieces are laid edge to edge, so merged they blend as they did one by one.
    enum Kind { BAKED, BAKED_FOLIAGE, TEXTURED, SHADOW, SHADOW_FOLIAGE, SEA, STREAM, SHADOW_GROUND };
    static bool depth_only(int kind) { return kind == SHADOW || kind == SHADOW_FOLIAGE || kind == SHADOW_GROUND; }
    // Drawn with their own material and its textures, not with the material baked into the vertices.
    static bool own_material(int kind) { return kind == TEXTURED || kind == SEA || kind == STREAM; }
    // What of each vertex the GPU keeps: depth reads the position (and a leaf's sway), a leaf's
    // origin needs full floats.
    static VertexPacking packing_of(int kind) {
        if (kind == SHADOW_FOLIAGE) return VertexPacking::PositionSway;
        if (depth_only(kind)) return VertexPacking::Position;
        return kind == BAKED_FOLIAGE ? VertexPacking::WideTangent : VertexPacking::Packed;
    }
    struct Key {
        const Material* material;  // TEXTURED, SEA and STREAM only
        int kind;
        bool double_sided;
        int grid;  // the chunk's size in metres: coarser for the sea
        int rx, rz;  // the region
        bool operator<(const Key& o) const;
    };
    // A chunk's share of its region's buffer: every chunk's full range first, in the region's
    // order, then every chunk's coarse range in the same order.
    struct Chunk {
        int cx, cz;
        GLsizei full_first = 0, full_count = 0, lod_first = 0, lod_count = 0;
        glm::vec3 centre{0.0f}, extent{0.0f};
        float radius = 0.0f;
        float steepest_face = 0.0f;  // radians from level; past a right angle where a face looks down
    };
    struct Group {
        uint64_t signature = 0;
        uint32_t used = 0;
        GpuMesh gpu;
        std::vector<Chunk> chunks;
    };
    struct Entry {
        Key key;
        int cx, cz;  // the chunk
        const RenderList::MeshItem* item;
        bool split;  // larger than a chunk: its triangles go to the chunks they lie in
    };

    std::unordered_map<uint64_t, Track> tracks_;  // by node id
    std::map<Key, std::unique_ptr<Group>> groups_;
    std::vector<Entry> entries_;
    std::vector<RenderList::MeshItem> kept_;
    std::vector<float> vertices_, scratch_;
    std::vector<uint32_t> indices_, lod_indices_, scratch_indices_;
    std::vector<std::pair<size_t, size_t>> spans_;  // each item's full range of indices_
    std::vector<uint32_t> remap_, split_vertices_;  // a split piece's vertex to its slot, and back
    // A piece split over chunks, read once a rebuild: its triangles (first index) by chunk.
    struct SplitMesh {
        const void* node;
        const Mesh* mesh;
        int grid;
        std::vector<float> vertices;
        std::vector<uint32_t> indices;
        std::vector<std::pair<uint64_t, uint32_t>> triangles;
    };
    std::vector<SplitMesh> splits_;
    GLuint identity_ = 0;
    uint32_t identity_generation_ = 0;
    Material baked_single_, baked_double_, baked_foliage_;

    bool still(const RenderList::MeshItem& item, uint32_t frame);
    void rebuild(Group& g, const Key& key, const Entry* first, const Entry* last);
    void append(const Key& key, const Entry& entry, const Mesh& m, std::vector<uint32_t>& out);
    const SplitMesh& split_mesh(const RenderList::MeshItem& item, const Mesh& m, int grid);
};
