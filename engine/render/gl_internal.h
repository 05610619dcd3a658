// Shared inside the GL renderer: uploaded resources, shader programs, targets and the frame's draw list.
#pragma once
#include "engine/mesh/mesh.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/render/gl_api.h"
#include "engine/render/vertex_packing.h"
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <cstdint>
#include <vector>

class Node;
class Light3D;
class Particles3D;
class WorldEnvironment;
class MultiMeshInstance3D;

// ---- resources (gl_resources.cpp) -------------------------------------------------------------

// Bumped for every new GL renderer: uploads made for an older context are made again, never freed.
extern uint32_t g_gl_generation;

constexpr int VERTEX_FLOATS = 16;  // position 3, normal 3, uv 2, colour 4, tangent 4
constexpr int INSTANCE_FLOATS = 20;  // model matrix 16, colour 4

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei index_count = 0;
    bool short_indices = false;  // 16 bits an index: fewer than 65,536 vertices
    GLenum index_type() const { return short_indices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT; }
    size_t index_bytes() const { return short_indices ? 2 : 4; }
    uint32_t revision = 0, generation = 0;
    ~GpuMesh();
};
GpuMesh* gl_mesh(const Mesh& mesh);  // uploads on first use and after a revision change
// The mesh as interleaved VERTEX_FLOATS vertices (missing channels filled, tangents made) and indices.
void gl_mesh_vertices(const Mesh& m, std::vector<float>& data, std::vector<uint32_t>& indices);
// The GPU keeps them narrowed to what the programs drawing them read (vertex_packing.h).
void gl_upload_vertices(GpuMesh& g, const std::vector<float>& data, const std::vector<uint32_t>& indices,
                        VertexPacking packing);
GLuint gl_texture(const Texture& tex);  // likewise, with mipmaps when asked
// Points the per-instance attributes of the bound VAO at buffer + byte_offset.
void gl_point_instances(GLuint buffer, size_t byte_offset);

struct GpuInstances {
    GLuint buffer = 0;
    int count = 0;
    uint32_t revision = 0, generation = 0;
    glm::vec3 local_centre{0.0f};  // bounds of every copy, in the node's space
    float local_radius = 0.0f;
    float max_scale = 1.0f;  // the largest scale of any copy
    // Copies sorted by chunk, so a spread-out multimesh draws only the chunks in view.
    struct Range {
        int first = 0, count = 0;
        glm::vec3 centre{0.0f}, extent{0.0f};  // the box of the copies' origins: centre, half-size
        float radius = 0.0f;
    };
    std::vector<Range> ranges;
    ~GpuInstances();
};
GpuInstances* gl_multimesh(const MultiMeshInstance3D& mm);
void gl_resources_forget_context();  // the context is going away: stop deleting GL names

// ---- shaders (gl_shaders.cpp) -----------------------------------------------------------------

enum class Prog {
    Standard,
    Baked,
    Foliage,
    BakedFoliage,
    Stream,
    Sea,
    Ripple,
    Depth,
    DepthFoliage,
    DepthFoliageBaked,
    DepthBaked,  // merged still casters, in world space already
    Sky,
    Particles,
    Bright,
    Down,
    Up,
    Composite,
    CompositeEdges,  // the same with the edge filter
    Parts,
    DepthParts,
    Count
};

// Every uniform any program uses; each program keeps its own location table.
enum Uniform {
    U_VIEW_PROJ,
    U_BASE,
    U_TIME,
    U_WIND,
    U_UV_SCALE,
    U_CAMERA_POS,
    U_ALBEDO,
    U_EMISSION,
    U_PBR,
    U_FLAGS,
    U_ALBEDO_TEX,
    U_NORMAL_TEX,
    U_SUN_DIR,
    U_SUN_COLOR,
    U_AMBIENT,
    U_SKY_TOP,
    U_SKY_HORIZON,
    U_GROUND,
    U_FOG,
    U_LIGHT_COUNT,
    U_LIGHT_POS,
    U_LIGHT_COLOR,
    U_LIGHT_DIR,
    U_SHADOW_MATRIX,
    U_SHADOW,
    U_SHADOW_CENTRE,
    U_SHADOW_MAP,
    U_PARAM0,
    U_PARAM1,
    U_PARAM2,
    U_DEPTH_TEX,
    U_NEAR_FAR,
    U_VIEWPORT,
    U_INV_VIEW_PROJ,
    U_MODEL,
    U_CAM_RIGHT,
    U_CAM_UP,
    U_ADDITIVE,
    U_STRETCH,
    U_SOURCE,
    U_TEXEL,
    U_THRESHOLD,
    U_GLOW_TEX,
    U_GLOW,
    U_EXPOSURE,
    U_FADE,
    U_FADE_ON,
    U_WETNESS,
    U_PARTS_TEX,
    U_PART_BASE,
    U_THIN,
    U_COUNT
};

struct Program {
    GLuint id = 0;
    GLint loc[U_COUNT];  // -1 until linked: GL ignores a uniform set at -1
    Program() {
        for (GLint& l : loc) l = -1;
    }
};
// What a lit draw needs of its program. Each combination is a program of its own, built when first
// drawn: a software rasteriser pays for both sides of every branch, so leaving out what a draw
// does not use (shadows at night, lights far from any lamp) is what makes it cheap.
enum LitFeature : uint32_t {
    LIT_SHADOW = 1,
    LIT_LIGHTS = 2,
    LIT_FADE = 4,
    LIT_ALBEDO_TEX = 8,
    LIT_NORMAL_TEX = 16,
    LIT_VERTEX_COLOR = 32,
};
constexpr int LIT_VARIANTS = 64;
uint32_t gl_lit_features(Prog prog);  // none for the programs that are not lit
bool gl_build_program(Prog prog, uint32_t features, Program& out);
void gl_delete_programs(Program (&programs)[int(Prog::Count)]);

// ---- offscreen targets (gl_targets.cpp) ---------------------------------------------------------

constexpr int GLOW_LEVELS = 4;  // a quarter of the screen, then halved three times

struct RenderTargets {
    int width = 0, height = 0;
    GLuint hdr_fbo = 0, hdr_color = 0, hdr_depth = 0;  // the scene, in linear HDR
    // With samples > 1 the scene is drawn multisampled here and resolved into hdr_fbo.
    int samples = 0;
    GLuint ms_fbo = 0, ms_color = 0, ms_depth = 0;
    GLuint scene_fbo() const { return ms_fbo ? ms_fbo : hdr_fbo; }
    GLuint depth_copy_fbo = 0, depth_copy = 0;  // opaque depth for the sea's shore
    GLuint shadow_fbo = 0, shadow_map = 0;
    int shadow_size = 0;
    GLuint no_shadow = 0;  // 1 x 1, for the sampler while shadows are off
    GLuint glow_fbo[GLOW_LEVELS] = {}, glow_tex[GLOW_LEVELS] = {};
    int glow_w[GLOW_LEVELS] = {}, glow_h[GLOW_LEVELS] = {};
    GLuint empty_vao = 0;  // core profile draws need a VAO even without attributes
    void ensure(int w, int h, bool glow, int samples = 0);  // without glow its chain is freed
    void ensure_shadow(int size);
    void release_shadow();
    void release_glow();
    void release();
};
void gl_draw_fullscreen(const RenderTargets& t);  // one triangle over the viewport

constexpr float CHUNK_SIZE = 24.0f;  // metres: still geometry and spread-out multimeshes cull in chunks

// ---- the frame's draw list (render_list.cpp; it uploads multimesh buffers on the way) ------

struct LightItem {
    int kind = 0;  // 1 omni, 2 spot
    glm::vec3 position{0.0f}, direction{0.0f, 0.0f, -1.0f};
    glm::vec3 color{1.0f};  // linear, times energy
    float range = 8.0f, attenuation = 1.0f, spot_cos = -2.0f;
};

struct DrawBatch {
    const Mesh* mesh = nullptr;
    const GpuMesh* merged = nullptr;  // a merged chunk of still geometry instead of the mesh
    bool baked = false;  // its material is in its vertices
    const Material* material = nullptr;
    size_t first_instance = 0;  // into RenderList::instances, in instances
    int instance_count = 0;
    const MultiMeshInstance3D* multimesh = nullptr;  // instances come from its own buffer
    glm::mat4 base{1.0f};  // the multimesh node's world transform
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    // A still chunk's or a multimesh range's box about the centre, half its size (zero: only the sphere).
    glm::vec3 extent{0.0f};
    bool cast_shadow = true;
    // Merged moving parts: their transforms start at this slot of the frame's table (-1: none). They
    // and merged still chunks (index_count > 0) draw an index range, the coarse one past lod_distance
    // and in the sun's shadow.
    int part_base = -1;
    GLsizei first_index = 0, index_count = 0, lod_first_index = 0, lod_index_count = 0;
    GLsizei shadow_first_index = 0, shadow_index_count = 0;  // moving parts' own range for the sun (0: the coarse one)
    float lod_distance = 1e30f;
    float lod_scale = 1.0f;  // the largest scale its mesh is drawn at: stand-ins switch that much later
    bool thin = false;  // a chunk of a multimesh that thins out with distance
    // Ground (a height field) shades nothing while the sun stands higher than its steepest face.
    float steepest_face = 4.0f;  // radians from level
};

struct ParticleItem {
    Particles3D* node = nullptr;
    glm::mat4 world{1.0f};
};

struct RenderList {
    std::vector<float> instances;  // INSTANCE_FLOATS each
    std::vector<DrawBatch> opaque, sea, transparent;
    std::vector<DrawBatch> shadow_casters;  // merged still casters, for the shadow pass only
    std::vector<LightItem> lights;
    std::vector<ParticleItem> particles;
    const Light3D* sun = nullptr;
    glm::vec3 sun_dir{0.0f, 1.0f, 0.0f};  // toward the sun
    const WorldEnvironment* env = nullptr;

    struct MeshItem {
        const void* node;  // who drew it
        uint64_t node_id;  // the same, by a number never used again: its memory may serve a later node
        const Mesh* mesh;
        const Material* material;
        glm::mat4 world;
        glm::vec3 centre;
        float radius;
        bool cast_shadow;
        int64_t cell;
    };
    std::vector<MeshItem> items;  // scratch, kept to reuse its memory
};

// Walks the visible tree under root and fills the list. Identical mesh + material pairs that sit
// near each other share one instanced batch.
class StaticBatches;
class MovingBatches;
void build_render_list(Node* root, const Material& fallback, RenderList& out, StaticBatches* merge = nullptr,
                       MovingBatches* moving = nullptr, uint32_t frame = 0);

glm::vec3 srgb_to_linear(glm::vec3 c);
glm::vec4 srgb_to_linear(glm::vec4 c);
