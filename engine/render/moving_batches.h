// Moving rigid parts merged per neighbourhood: a creature's twenty parts, the clouds, a swinging
// lantern become one draw each. Vertices stay in their part's own space with their material baked in,
// each tagged with its part's slot in a per-frame table of transforms, so animation costs only the table.
#pragma once
#include "engine/render/gl_internal.h"
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class MovingBatches {
public:
    MovingBatches();
    ~MovingBatches();

    // Takes the mergeable items out of `items` (what stays there is instanced as before) and appends
    // one opaque batch per group, drawn by the parts programs with their transforms from the table.
    void take(std::vector<RenderList::MeshItem>& items, RenderList& out, uint32_t frame);
    // The table of this frame's transforms (four RGBA texels a part), uploaded on first use a frame.
    GLuint transforms(uint32_t frame);
    static constexpr int TABLE_WIDTH = 1024;  // texels a row: 256 parts

private:
    struct Track {
        const Mesh* mesh = nullptr;
        uint32_t mesh_revision = 0;
        const Material* material = nullptr;
        uint64_t material_hash = 0;
        uint32_t seen = 0, changed_at = 0;
        bool ever_changed = false;
        int cx = 0, cz = 0;  // the group it belongs to, kept while it stays near
    };
    struct Key {
        int cx, cz;
        bool double_sided, fades;
        bool operator<(const Key& o) const;
    };
    struct Group {
        uint64_t signature = 0;
        uint32_t used = 0;
        GpuMesh gpu;
        GLsizei full_count = 0, lod_first = 0, lod_count = 0, shadow_first = 0, shadow_count = 0;
    };
    struct Entry {
        Key key;
        const RenderList::MeshItem* item;
    };

    std::unordered_map<uint64_t, Track> tracks_;  // by node id
    std::map<Key, std::unique_ptr<Group>> groups_;
    std::vector<Entry> entries_;
    std::vector<RenderList::MeshItem> kept_;
    std::vector<float> vertices_, scratch_, table_;
    std::vector<uint32_t> indices_, lod_indices_, shadow_indices_, scratch_indices_;
    GLuint texture_ = 0;
    uint32_t texture_generation_ = 0, uploaded_frame_ = 0;
    int texture_rows_ = 0;
    Material materials_[4];  // single or double sided, fading or not

    bool steady(const RenderList::MeshItem& item, uint32_t frame, Key& key);
    void rebuild(Group& g, const Entry* first, const Entry* last);
};
