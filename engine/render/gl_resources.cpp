// GPU copies of meshes, textures and multimesh instance buffers, uploaded lazily and kept in the
// objects' render_data until their revision changes.
#include "engine/render/gl_internal.h"
#include "engine/scene/visual_nodes.h"
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <algorithm>
#include <cmath>
#include <cstring>

// Turns scene data into GL objects and hands back cached records. gl_mesh, gl_texture and
// gl_multimesh follow one path: read render_data, replace the record if it is absent or from
// another generation, then upload only if the revision differs. Meshes go through
// gl_mesh_vertices, which builds interleaved floats and filtered indices, then gl_upload_vertices,
// which packs them and fills the vertex array. Instance attributes are enabled there, but get
// their source from gl_point_instances. The generation counter and g_context_alive are shared by
// all records, and gl_resources_forget_context changes both when a context goes away.
uint32_t g_gl_generation = 0;

namespace {

// Set by the upload entry points and cleared when the context is forgotten. Destructors read it
// because a mesh or texture can outlive its context, and GL must not be called then.
bool g_context_alive = false;

struct GpuTexture {
    GLuint id = 0;
    uint32_t revision = 0, generation = 0;
    // The generation test matters once a new context exists: an id from the old one could name an
    // unrelated texture there, and deleting it would destroy that texture.
    ~GpuTexture() {
        if (g_context_alive && generation == g_gl_generation && id) glDeleteTextures(1, &id);
    }
};

// Per-vertex tangents from the UV layout (w = handedness), for meshes that bring none.
std::vector<glm::vec4> make_tangents(const Mesh& m) {
    // Positions, normals and uvs must have equal length, because only the indices are range
    // checked below. gl_mesh_vertices ensures this by passing a filled copy when a channel is
    // absent.
    size_t n = m.positions.size();
    std::vector<glm::vec3> tan(n, glm::vec3(0)), bit(n, glm::vec3(0));
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        uint32_t i0 = m.indices[t], i1 = m.indices[t + 1], i2 = m.indices[t + 2];
        if (i0 >= n || i1 >= n || i2 >= n) continue;
        glm::vec3 e1 = m.positions[i1] - m.positions[i0], e2 = m.positions[i2] - m.positions[i0];
        glm::vec2 d1 = m.uvs[i1] - m.uvs[i0], d2 = m.uvs[i2] - m.uvs[i0];
        // Solves the two edges for the directions in which u and v grow. With e1 = (1,0,0), e2 =
        // (0,1,0), d1 = (1,0), d2 = (0,1), det is 1, sdir is (1,0,0) and tdir is (0,1,0). A zero
        // det means the UVs span no area, as when they were all filled with zero, and the division
        // below would fail.
        float det = d1.x * d2.y - d2.x * d1.y;
        if (std::fabs(det) < 1e-12f) continue;
        float r = 1.0f / det;
        glm::vec3 sdir = (e1 * d2.y - e2 * d1.y) * r;
        glm::vec3 tdir = (e2 * d1.x - e1 * d2.x) * r;
        for (uint32_t i : {i0, i1, i2}) {
            tan[i] += sdir;
            bit[i] += tdir;
        }
    }
    std::vector<glm::vec4> out(n);
    for (size_t i = 0; i < n; i++) {
        glm::vec3 nn = m.normals[i];
        // Removes the part of the summed tangent that lies along the normal, so the two are
        // perpendicular even where the vertex joins differently angled triangles.
        glm::vec3 t = tan[i] - nn * glm::dot(nn, tan[i]);
        float len = glm::length(t);
        if (len < 1e-8f) {
            // No usable UV gradient: any vector across the normal keeps the frame valid.
            t = glm::cross(std::fabs(nn.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), nn);
            len = glm::length(t);
        }
        // A zero normal makes the cross product above zero as well, so a fixed axis is used
        // instead of dividing by zero.
        t = len > 1e-8f ? t / len : glm::vec3(1, 0, 0);
        // Records mirrored UVs. For normal (0,0,1) and tangent (1,0,0) the cross product is
        // (0,1,0), so a bitangent of (0,1,0) gives +1. Flipping u turns the tangent to (-1,0,0)
        // while the bitangent stays, which gives -1.
        float w = glm::dot(glm::cross(nn, t), bit[i]) < 0.0f ? -1.0f : 1.0f;
        out[i] = glm::vec4(t, w);
    }
    return out;
}

void upload_mesh(GpuMesh& g, const Mesh& m) {
    std::vector<float> data;
    std::vector<uint32_t> indices;
    gl_mesh_vertices(m, data, indices);
    gl_upload_vertices(g, data, indices, VertexPacking::Packed);
}

}  // namespace

void gl_mesh_vertices(const Mesh& m, std::vector<float>& data, std::vector<uint32_t>& indices) {
    size_t n = m.positions.size();
    // A channel counts only if it has exactly one entry per position. Otherwise it is replaced
    // whole: normals point up, uvs are zero and colours are white.
    bool has_normals = m.normals.size() == n, has_uvs = m.uvs.size() == n, has_colors = m.colors.size() == n;
    Mesh filled;  // fills missing channels so the tangent pass can read them
    const Mesh* src = &m;
    if (!has_normals || !has_uvs) {
        filled.positions = m.positions;
        filled.indices = m.indices;
        filled.normals = has_normals ? m.normals : std::vector<glm::vec3>(n, glm::vec3(0, 1, 0));
        filled.uvs = has_uvs ? m.uvs : std::vector<glm::vec2>(n, glm::vec2(0));
        src = &filled;
    }
    std::vector<glm::vec4> tangents = m.tangents.size() == n ? m.tangents : make_tangents(*src);
    data.assign(n * VERTEX_FLOATS, 0.0f);
    for (size_t i = 0; i < n; i++) {
        // Float offsets are position 0, normal 3, uv 6, colour 8 and tangent 12. The memcpy sizes
        // are in bytes, so 12 means three floats. pack_vertices receives this layout, so a change
        // here has to be matched there.
        float* v = &data[i * VERTEX_FLOATS];
        std::memcpy(v, glm::value_ptr(src->positions[i]), 12);
        std::memcpy(v + 3, glm::value_ptr(src->normals[i]), 12);
        std::memcpy(v + 6, glm::value_ptr(src->uvs[i]), 8);
        glm::vec4 c = has_colors ? m.colors[i] : glm::vec4(1.0f);
        std::memcpy(v + 8, glm::value_ptr(c), 16);
        std::memcpy(v + 12, glm::value_ptr(tangents[i]), 16);
    }
    // Indices past the vertex count would read outside the buffer: drop those triangles.
    indices.clear();
    indices.reserve(m.indices.size());
    // Writing t + 2 < size avoids the unsigned wrap that size - 2 would give on an empty list.
    // Leftover indices are ignored: with seven, t takes 0 and 3 and the last index is dropped.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        if (m.indices[t] < n && m.indices[t + 1] < n && m.indices[t + 2] < n)
            indices.insert(indices.end(), {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
    }
}

void gl_upload_vertices(GpuMesh& g, const std::vector<float>& data, const std::vector<uint32_t>& indices,
                        VertexPacking packing) {
    g_context_alive = true;
    // The names are created once and later uploads refill them. The generation field is not
    // touched here; gl_mesh sets it beforehand, and ~GpuMesh needs it to match before it deletes
    // anything.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    std::vector<uint8_t> packed;
    pack_vertices(data, packing, packed);
    // The vertex array must be bound first, since it records the attribute setup and the element
    // buffer binding made below. The array buffer must be bound before glVertexAttribPointer,
    // which captures it.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(packed.size()), packed.data(), GL_STATIC_DRAW);
    const PackedLayout& layout = packed_layout(packing);
    for (int a = 0; a < PACKED_ATTRIBUTES; a++) {
        const PackedAttribute& at = layout.attributes[a];
        if (at.format == PackedAttribute::NONE) {  // the program reads the constant (0, 0, 0, 1)
            glDisableVertexAttribArray(GLuint(a));
            continue;
        }
        const GLenum type = at.format == PackedAttribute::FLOAT ? GL_FLOAT
            : at.format == PackedAttribute::HALF                ? GL_HALF_FLOAT
                                                                : GL_INT_2_10_10_10_REV;
        glEnableVertexAttribArray(GLuint(a));
        glVertexAttribPointer(GLuint(a), at.components, type,
                              at.format == PackedAttribute::SNORM_10 ? GL_TRUE : GL_FALSE, layout.stride,
                              (const void*)size_t(at.offset));
    }
    // Attributes 5 to 9 advance once per instance. They have no buffer yet, so gl_point_instances
    // must run with this vertex array bound before a draw.
    for (int a = 5; a < 10; a++) {
        glEnableVertexAttribArray(GLuint(a));
        glVertexAttribDivisor(GLuint(a), 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    // With 65536 vertices the highest index is 65535, which still fits 16 bits; one more vertex
    // would let index 65536 wrap to 0. Draw calls must pick their index type from this flag.
    g.short_indices = data.size() / VERTEX_FLOATS <= 65536;
    if (g.short_indices) {
        const std::vector<uint16_t> narrow(indices.begin(), indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(narrow.size() * sizeof(uint16_t)), narrow.data(),
                     GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
    // Unbinding keeps later element buffer binds from replacing the one stored in this mesh's
    // vertex array.
    glBindVertexArray(0);
    g.index_count = GLsizei(indices.size());
}

GpuMesh::~GpuMesh() {
    if (!g_context_alive || generation != g_gl_generation) return;
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ebo) glDeleteBuffers(1, &ebo);
}

GpuInstances::~GpuInstances() {
    if (g_context_alive && generation == g_gl_generation && buffer) glDeleteBuffers(1, &buffer);
}

GpuMesh* gl_mesh(const Mesh& mesh) {
    g_context_alive = true;
    auto* g = static_cast<GpuMesh*>(mesh.render_data.get());
    // After a context change the old record is dropped by the assignment below. Its destructor
    // sees the older generation and leaves GL alone, so only the new record's names are in use.
    // The returned pointer is owned by render_data and must not be kept past its replacement.
    if (!g || g->generation != g_gl_generation) {
        auto fresh = std::make_shared<GpuMesh>();
        fresh->generation = g_gl_generation;
        fresh->revision = mesh.revision + 1;  // forces the first upload
        mesh.render_data = fresh;
        g = fresh.get();
    }
    if (g->revision != mesh.revision) {
        upload_mesh(*g, mesh);
        g->revision = mesh.revision;
    }
    return g;
}

GLuint gl_texture(const Texture& tex) {
    g_context_alive = true;
    auto* g = static_cast<GpuTexture*>(tex.render_data.get());
    if (!g || g->generation != g_gl_generation) {
        auto fresh = std::make_shared<GpuTexture>();
        fresh->generation = g_gl_generation;
        fresh->revision = tex.revision + 1;
        tex.render_data = fresh;
        g = fresh.get();
    }
    // An upload leaves the texture bound on the active unit, while a cache hit binds nothing, so
    // callers cannot rely on the binding.
    if (g->revision != tex.revision) {
        g->revision = tex.revision;
        if (!g->id) glGenTextures(1, &g->id);
        glBindTexture(GL_TEXTURE_2D, g->id);
        // The size_t casts keep the product out of int range: 32768 by 32768 by 4 is 2^32. Bad
        // sizes or short pixel data give a single white texel instead of a read past the end.
        bool valid = tex.width > 0 && tex.height > 0 && tex.rgba.size() >= size_t(tex.width) * size_t(tex.height) * 4;
        const uint8_t white[4] = {255, 255, 255, 255};
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, valid ? tex.width : 1, valid ? tex.height : 1, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, valid ? tex.rgba.data() : white);
        GLint wrap = tex.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        GLint mag = tex.filter ? GL_LINEAR : GL_NEAREST;
        // A mipmap filter is chosen only when levels will be generated. Without them the texture
        // would be incomplete and could not be sampled properly.
        GLint min = tex.mipmaps ? (tex.filter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        if (tex.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    }
    return g->id;
}

// Needs the mesh's vertex array bound, since the pointers are stored in it. The five vec4s are the
// four matrix columns and the colour. To start at copy 10, byte_offset must be 10 times the
// stride.
void gl_point_instances(GLuint buffer, size_t byte_offset) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = INSTANCE_FLOATS * sizeof(float);
    for (int c = 0; c < 5; c++)
        glVertexAttribPointer(GLuint(5 + c), 4, GL_FLOAT, GL_FALSE, stride,
                              (const void*)(byte_offset + size_t(c) * 4 * sizeof(float)));
}

GpuInstances* gl_multimesh(const MultiMeshInstance3D& mm) {
    g_context_alive = true;
    auto* g = static_cast<GpuInstances*>(mm.render_data.get());
    if (!g || g->generation != g_gl_generation) {
        auto fresh = std::make_shared<GpuInstances>();
        fresh->generation = g_gl_generation;
        fresh->revision = mm.revision + 1;
        mm.render_data = fresh;
        g = fresh.get();
    }
    // The count test also catches copies added or removed without a new revision. Moving or
    // recolouring copies in place is noticed only if the revision changes.
    if (g->revision == mm.revision && g->count == int(mm.transforms.size())) return g;
    g->revision = mm.revision;
    g->count = int(mm.transforms.size());
    // Copies in chunk order, so each chunk is one run of the buffer.
    // Sparse copies (a few dozen over the island) take coarser chunks, so each draw still holds several.
    glm::vec3 span_lo(1e30f), span_hi(-1e30f);
    for (const glm::mat4& t : mm.transforms) {
        span_lo = glm::min(span_lo, glm::vec3(t[3]));
        span_hi = glm::max(span_hi, glm::vec3(t[3]));
    }
    const float chunk = mm.transforms.size() < 200 ? CHUNK_SIZE * 2.0f : CHUNK_SIZE;
    // Height is ignored. If the copies fit within one chunk's width on both ground axes, all keys
    // are 0 and a single range results.
    const bool split = std::max(span_hi.x - span_lo.x, span_hi.z - span_lo.z) > chunk;
    std::vector<std::pair<int64_t, size_t>> order(mm.transforms.size());
    for (size_t i = 0; i < mm.transforms.size(); i++) {
        glm::vec3 p(mm.transforms[i][3]);
        // floor, unlike a plain cast, keeps -0.5 and 0.5 in different cells. In the key the column
        // fills the high part, and subtracting cz puts larger z first: cz 3 gives 0x7ffffffc, cz
        // -2 gives 0x80000001.
        int64_t cx = int64_t(std::floor(p.x / chunk)), cz = int64_t(std::floor(p.z / chunk));
        // West to east, and in each column south to north: the game's camera looks north, so a
        // column's near chunks (drawn whole) come before its far ones (thinned), and can share a draw.
        order[i] = {split ? cx * (int64_t(1) << 32) + (int64_t(0x7fffffff) - cz) : 0, i};
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (mm.thin_far) {
        // Thinning goes by place in the chunk: shuffled by that place alone, so copies spread evenly
        // and multimeshes of the same layout (a flower's head, stem and centre) go together.
        for (size_t a = 0; a < order.size();) {
            size_t b = a;
            while (b < order.size() && order[b].first == order[a].first) b++;
            std::vector<std::pair<uint32_t, size_t>> run;
            for (size_t k = a; k < b; k++) {
                // Odd multipliers and xor-shifts map distinct places to distinct hashes, so there
                // are no ties and the order is repeatable. Place 0 hashes to 0 and stays first.
                uint32_t h = uint32_t(k - a) * 0x9e3779b1u;
                h = (h ^ (h >> 15)) * 0x85ebca6bu;
                run.push_back({h ^ (h >> 13), order[k].second});
            }
            std::sort(run.begin(), run.end());
            // Only the copy indices move. The chunk keys stay where they are, and the range loop
            // below still finds the same boundaries.
            for (size_t k = a; k < b; k++) order[k].second = run[k - a].second;
            a = b;
        }
    }
    std::vector<float> data(mm.transforms.size() * INSTANCE_FLOATS);
    glm::vec3 lo(1e30f), hi(-1e30f);
    g->max_scale = 0.0f;
    g->ranges.clear();
    GpuInstances::Range range;
    glm::vec3 rlo(1e30f), rhi(-1e30f);
    for (size_t k = 0; k < order.size(); k++) {
        size_t i = order[k].second;
        for (int c = 0; c < 3; c++) g->max_scale = std::max(g->max_scale, glm::length(glm::vec3(mm.transforms[i][c])));
        glm::vec4 col = i < mm.colors.size() ? mm.colors[i] : glm::vec4(1.0f);
        // The matrix takes floats 0 to 15 and the colour 16 to 19. Float 3 is overwritten after
        // the ranges are known: a chunk of four copies gets 0.125, 0.375, 0.625 and 0.875.
        std::memcpy(&data[k * INSTANCE_FLOATS], glm::value_ptr(mm.transforms[i]), 64);
        std::memcpy(&data[k * INSTANCE_FLOATS + 16], glm::value_ptr(col), 16);

        glm::vec3 p(mm.transforms[i][3]);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        rlo = glm::min(rlo, p);
        rhi = glm::max(rhi, p);
        range.count++;
        // Closes a range at the last copy or where the next key differs. Keys 5, 5, 5, 9, 9 give
        // first 0 with count 3, then first 3 with count 2.
        if (k + 1 == order.size() || order[k + 1].first != order[k].first) {
            range.centre = (rlo + rhi) * 0.5f;
            range.extent = (rhi - rlo) * 0.5f;
            // Bounds here and in local_radius cover the copies' origins only; the size of the mesh
            // drawn at them is not included.
            range.radius = glm::length(rhi - rlo) * 0.5f;
            g->ranges.push_back(range);
            range = GpuInstances::Range();
            range.first = int(k + 1);
            rlo = glm::vec3(1e30f);
            rhi = glm::vec3(-1e30f);
        }
    }
    // Each copy's rank in its chunk, (place + 0.5) / copies, in the first column's w (0 in an affine
    // transform), so that neighbouring chunks can share a draw and still thin out as their own.
    for (const GpuInstances::Range& r : g->ranges)
        for (int k = 0; k < r.count; k++)
            data[size_t(r.first + k) * INSTANCE_FLOATS + 3] = (float(k) + 0.5f) / float(r.count);
    g->local_centre = (lo + hi) * 0.5f;
    g->local_radius = glm::length(hi - lo) * 0.5f;
    if (!g->buffer) glGenBuffers(1, &g->buffer);
    glBindBuffer(GL_ARRAY_BUFFER, g->buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    return g;
}

// Deletes nothing. The cleared flag silences destructors until the next upload sets it again, and
// from then on the raised generation keeps old records from being reused or deleting names in the
// new context.
void gl_resources_forget_context() {
    g_context_alive = false;
    g_gl_generation++;
}
