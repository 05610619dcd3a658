// The OpenGL forward renderer: shadow map, sky, opaque, sea, transparent, particles, glow, tonemap.
#include "engine/render/gl_internal.h"
#include "engine/render/renderer.h"
#include "engine/render/ground_shadow.h"
#include "engine/render/lamp_reach.h"
#include "engine/render/view_cull.h"
#include "engine/render/moving_batches.h"
#include "engine/render/static_batches.h"
#include "engine/render/thinning.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/visual_nodes.h"
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <algorithm>
#include <functional>
#include <cmath>
#include <cstring>

namespace {

constexpr int MAX_LIGHTS = 8;
// The sun's shadow map covers what the camera sees of the ground, at about SHADOW_TEXEL metres a texel.
constexpr float SHADOW_RECEIVER_LOW = -2.0f, SHADOW_RECEIVER_HIGH = 10.0f;  // sea floor to treetops
constexpr float SHADOW_MAX_DIST = 64.0f;  // along the view: farther ground is unshadowed (and fogged)
constexpr float SHADOW_REACH = 60.0f;  // casters up to this far toward the sun still cast into view
constexpr float SHADOW_EXTENT_STEP = 4.0f;  // the covered size changes in whole steps
constexpr float SHADOW_TEXEL = 0.035f;
constexpr int SHADOW_MIN_SIZE = 1024, SHADOW_MAX_SIZE = 2048;
constexpr float SHADOW_MIN_TEXELS = 1.0f;  // casters narrower than this leave no shadow worth a draw
constexpr int PARTICLE_FLOATS = 12;  // position + size, colour, velocity

// How far the light's reach extends past the batch's nearest point; a lamp lights it when positive.
float light_overlap(const LightItem& li, const DrawBatch& b) {
    return lamp_overlap(li.position, li.range, b.centre, b.radius, b.extent);
}

struct FrameView {
    glm::mat4 view{1.0f}, proj{1.0f}, view_proj{1.0f};
    glm::vec3 pos{0.0f}, forward{0, 0, -1}, right{1, 0, 0}, up{0, 1, 0};
    float near_plane = 0.05f, far_plane = 600.0f;
    Frustum frustum;
};

class GLRenderer : public Renderer {
public:
    GLRenderer() {
        g_gl_generation++;
        // The driver keeps megabytes a program, so each is linked when first drawn with: a quality
        // without shadows or glow never links theirs, the lit ones only where no variant stands
        // in. The sky, drawn every frame, must link now.
        programs_ok_ = program(Prog::Sky).id != 0;
        glGenBuffers(1, &instance_stream_);
        glGenVertexArrays(1, &particle_vao_);
        glGenBuffers(1, &particle_quad_);
        glGenBuffers(1, &particle_stream_);
        const float quad[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
        glBindVertexArray(particle_vao_);
        glBindBuffer(GL_ARRAY_BUFFER, particle_quad_);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        for (GLuint a = 1; a <= 3; a++) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
    }

    ~GLRenderer() override {
        gl_delete_programs(programs_);
        for (auto& per_prog : variants_)
            for (Variant& v : per_prog)
                if (v.program.id) glDeleteProgram(v.program.id);
        targets_.release();
        glDeleteBuffers(1, &instance_stream_);
        glDeleteBuffers(1, &particle_quad_);
        glDeleteBuffers(1, &particle_stream_);
        glDeleteVertexArrays(1, &particle_vao_);
        gl_resources_forget_context();
    }

    const RenderStats& stats() const override { return stats_; }

    void render(Node* root, Camera3D* camera, int width, int height, double time, double delta) override;

private:
    Program programs_[int(Prog::Count)];
    bool program_tried_[int(Prog::Count)] = {};
    bool programs_ok_ = false;
    const Program& program(Prog p) {
        if (!program_tried_[int(p)]) {
            program_tried_[int(p)] = true;
            if (!gl_build_program(p, gl_lit_features(p), programs_[int(p)])) programs_[int(p)].id = 0;
        }
        return programs_[int(p)];
    }
    RenderTargets targets_;
    RenderList list_;
    RenderStats stats_;
    FrameView cam_;
    Material fallback_;
    StaticBatches merge_;
    MovingBatches moving_;
    WorldEnvironment default_env_{"DefaultEnvironment"};
    GLuint instance_stream_ = 0, particle_vao_ = 0, particle_quad_ = 0, particle_stream_ = 0;
    std::vector<float> particle_data_;
    struct Ordered {
        float depth;  // along the view
        const DrawBatch* batch;
        uint32_t features;  // of its lit program
        float group_depth;  // a merged chunk's: that of the nearest (or farthest) in view of its buffer
    };
    std::vector<Ordered> order_;
    std::vector<std::pair<const void*, float>> group_depths_;
    // The lit programs without some of their features, built when first drawn.
    struct Variant {
        Program program;
        uint32_t frame = 0;
        bool tried = false;
    };
    Variant variants_[int(Prog::Count)][LIT_VARIANTS];
    // New variants built a frame: the rest wait for later frames and draw with the whole program
    // meanwhile (the same picture), so that dusk or a first lamp costs no long frame.
    static constexpr int VARIANT_BUILDS_PER_FRAME = 2;
    int variant_builds_left_ = 0;
    float time_ = 0.0f;
    int width_ = 0, height_ = 0;  // of the scene's targets
    int out_width_ = 0, out_height_ = 0;  // of the frame it is scaled up to
    // Frame-wide values the lit programs share.
    glm::vec3 sun_color_{0.0f}, ambient_{0.0f}, sky_top_{0.0f}, sky_horizon_{0.0f}, ground_{0.0f};
    glm::vec4 fog_{0.0f};
    glm::vec4 fade_{0.0f};  // the camera's followed point and its clear radius
    ThinBand thin_band_;
    float shadow_blur_ = 1.0f, wetness_ = 0.0f;
    bool shadows_on_ = false;
    glm::mat4 shadow_view_proj_{1.0f}, shadow_matrix_{1.0f};
    glm::vec3 shadow_centre_{0.0f};
    glm::vec3 shadow_lo_{0.0f}, shadow_hi_{0.0f};  // the light volume in the sun's view space
    float shadow_fade_ = 1.0f, shadow_texel_m_ = 0.04f;
    int shadow_size_ = SHADOW_MIN_SIZE;
    glm::vec2 hull_[34];
    int hull_count_ = 0;
    glm::mat4 shadow_view_{1.0f};
    uint32_t frame_ = 0;
    uint32_t prog_frame_[int(Prog::Count)] = {};

    const Program& use(Prog p, uint32_t features = ~0u);
    uint32_t lit_features(const DrawBatch& b) const;
    void set_frame_uniforms(const Program& p);
    void set_material(const Program& p, const Material& m);
    int pick_lights(const DrawBatch& b, int (&picks)[MAX_LIGHTS], int* reaching = nullptr) const;
    void set_lights(const Program& p, const int* picks, int n);
    bool join_lights(const DrawBatch& next, const int (&picks)[MAX_LIGHTS], int n) const;
    void index_range(const DrawBatch& b, bool shadow, GLsizei& first, GLsizei& count) const;
    bool joins(const DrawBatch& a, GLsizei end, const DrawBatch& next, bool shadow) const;
    const Mesh* mesh_for(const DrawBatch& b, bool shadow) const;
    int copies_drawn(const Program& p, const DrawBatch& b, bool shadow) const;
    bool joins_copies(const DrawBatch& b, const DrawBatch& last, int copies, const DrawBatch& next, bool shadow) const;
    struct Run {
        size_t taken = 0;  // how many batches after the first join its draw
        GLsizei joined = 0;  // the indices they add to a still chunk's range
        int copies = 0;  // the copies a multimesh draw spans
    };
    template <class Candidate, class Admits>
    Run join_run(const Program& p, const DrawBatch& b, bool shadow, Candidate candidate, Admits admits) const;
    void draw_batch(const Program& p, const DrawBatch& b, bool shadow = false, GLsizei joined = 0, int copies = -1);
    bool fit_shadow_volume();
    bool casts_into_view(const DrawBatch& b) const;
    void shadow_pass();
    void draw_list(const std::vector<DrawBatch>& batches, bool sort_back_to_front);
    void draw_particles();
    void glow_and_composite(GLint target_fbo);
    Prog program_for(const DrawBatch& b) const;
    bool glow_wanted() const {
        const WorldEnvironment& env = list_.env ? *list_.env : default_env_;
        return env.glow_enabled && env.glow_intensity > 0.0f;
    }
};

const Program& GLRenderer::use(Prog p, uint32_t features) {
    const uint32_t known = gl_lit_features(p);
    features &= known;
    if (features != known) {
        Variant& v = variants_[int(p)][features];
        if (!v.tried && variant_builds_left_ > 0) {
            variant_builds_left_--;
            v.tried = true;
            if (!gl_build_program(p, features, v.program)) v.program.id = 0;
        }
        if (v.program.id) {  // else the whole program draws it, as well if not as cheaply
            glUseProgram(v.program.id);
            if (v.frame != frame_) {
                v.frame = frame_;
                set_frame_uniforms(v.program);
            }
            return v.program;
        }
    }
    const Program& prog = program(p);
    glUseProgram(prog.id);
    if (prog_frame_[int(p)] != frame_) {
        prog_frame_[int(p)] = frame_;
        set_frame_uniforms(prog);
    }
    return prog;
}

// What of the lit shading can reach the batch's pixels: each feature left out gives the same
// picture, since its part of the shader would have come to nothing there.
uint32_t GLRenderer::lit_features(const DrawBatch& b) const {
    const Material& m = *b.material;
    uint32_t f = 0;
    if (m.albedo_texture) f |= LIT_ALBEDO_TEX;
    if (m.normal_texture) f |= LIT_NORMAL_TEX;
    if (m.vertex_color_albedo) f |= LIT_VERTEX_COLOR;
    // Past the shadow's fade radius the shader leaves everything lit.
    if (shadows_on_ &&
        glm::length(glm::vec2(b.centre.x - shadow_centre_.x, b.centre.z - shadow_centre_.z)) - b.radius < shadow_fade_)
        f |= LIT_SHADOW;
    for (const LightItem& li : list_.lights)
        if (light_overlap(li, b) > 0.0f) {
            f |= LIT_LIGHTS;
            break;
        }
    // Only what comes near the sight line to the followed point can fade (the tube is at most 1.6
    // times the clear radius wide).
    if (m.fades_in_the_way && fade_.w > 0.0f) {
        glm::vec3 ray = glm::vec3(fade_) - cam_.pos;
        float len2 = glm::dot(ray, ray);
        float t = len2 > 1e-6f ? std::clamp(glm::dot(b.centre - cam_.pos, ray) / len2, 0.0f, 1.0f) : 0.0f;
        if (glm::length(b.centre - (cam_.pos + ray * t)) < b.radius + 1.6f * fade_.w) f |= LIT_FADE;
    }
    return f;
}

void GLRenderer::set_frame_uniforms(const Program& p) {
    const GLint* l = p.loc;
    glUniformMatrix4fv(l[U_VIEW_PROJ], 1, GL_FALSE, glm::value_ptr(cam_.view_proj));
    glUniform1f(l[U_TIME], time_);
    glUniform3fv(l[U_CAMERA_POS], 1, glm::value_ptr(cam_.pos));
    glUniform3fv(l[U_SUN_DIR], 1, glm::value_ptr(list_.sun_dir));
    glUniform3fv(l[U_SUN_COLOR], 1, glm::value_ptr(sun_color_));
    glUniform3fv(l[U_AMBIENT], 1, glm::value_ptr(ambient_));
    glUniform3fv(l[U_SKY_TOP], 1, glm::value_ptr(sky_top_));
    glUniform3fv(l[U_SKY_HORIZON], 1, glm::value_ptr(sky_horizon_));
    glUniform3fv(l[U_GROUND], 1, glm::value_ptr(ground_));
    glUniform4fv(l[U_FOG], 1, glm::value_ptr(fog_));
    glUniformMatrix4fv(l[U_SHADOW_MATRIX], 1, GL_FALSE, glm::value_ptr(shadow_matrix_));
    glUniform4f(l[U_SHADOW], shadows_on_ ? 1.0f : 0.0f, shadow_blur_ / float(shadow_size_), shadow_texel_m_,
                shadow_fade_);
    glUniform1f(l[U_WETNESS], wetness_);
    glUniform4fv(l[U_FADE], 1, glm::value_ptr(fade_));
    glUniform1f(l[U_FADE_ON], 1.0f);  // merged still geometry fades; a material may say otherwise
    glUniform3fv(l[U_SHADOW_CENTRE], 1, glm::value_ptr(shadow_centre_));
    glUniform2f(l[U_NEAR_FAR], cam_.near_plane, cam_.far_plane);
    glUniform4f(l[U_VIEWPORT], float(width_), float(height_), 1.0f / float(width_), 1.0f / float(height_));
    glUniform3fv(l[U_CAM_RIGHT], 1, glm::value_ptr(cam_.right));
    glUniform3fv(l[U_CAM_UP], 1, glm::value_ptr(cam_.up));
    const glm::mat4 identity(1.0f);
    glUniformMatrix4fv(l[U_BASE], 1, GL_FALSE, glm::value_ptr(identity));
}

Prog GLRenderer::program_for(const DrawBatch& b) const {
    if (b.part_base >= 0) return Prog::Parts;
    if (b.baked) return b.material->shader == Material::Shader::Foliage ? Prog::BakedFoliage : Prog::Baked;
    switch (b.material->shader) {
    case Material::Shader::Foliage: return Prog::Foliage;
    case Material::Shader::Sea: return Prog::Sea;
    case Material::Shader::Ripple: return Prog::Ripple;
    case Material::Shader::Stream: return Prog::Stream;
    default: return Prog::Standard;
    }
}

void GLRenderer::set_material(const Program& p, const Material& m) {
    const GLint* l = p.loc;
    glm::vec4 albedo = m.albedo;
    if (m.shader == Material::Shader::Foliage) albedo = glm::vec4(glm::vec3(m.param("leaf_color", m.albedo)), 1.0f);
    glm::vec4 lin = srgb_to_linear(albedo);
    glUniform4fv(l[U_ALBEDO], 1, glm::value_ptr(lin));
    glm::vec3 emission = srgb_to_linear(m.emission) * m.emission_energy;
    glUniform3fv(l[U_EMISSION], 1, glm::value_ptr(emission));
    glUniform4f(l[U_PBR], m.roughness, m.metallic, m.normal_scale, m.unshaded ? 1.0f : 0.0f);
    bool has_albedo = m.albedo_texture != nullptr, has_normal = m.normal_texture != nullptr;
    glUniform4f(l[U_FLAGS], has_albedo ? 1.0f : 0.0f, has_normal ? 1.0f : 0.0f, m.vertex_color_albedo ? 1.0f : 0.0f,
                m.double_sided ? 1.0f : 0.0f);
    glUniform2fv(l[U_UV_SCALE], 1, glm::value_ptr(m.uv_scale));
    glUniform1f(l[U_FADE_ON], m.fades_in_the_way ? 1.0f : 0.0f);
    if (has_albedo) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, gl_texture(*m.albedo_texture));
    }
    if (has_normal) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, gl_texture(*m.normal_texture));
    }
    switch (m.shader) {
    case Material::Shader::Foliage: glUniform4f(l[U_WIND], m.param("wind_strength", glm::vec4(0.1f)).x, 0, 0, 0); break;
    case Material::Shader::Sea: {
        glm::vec3 sky = m.params.count("sky_tint") ? srgb_to_linear(glm::vec3(m.param("sky_tint")))
            : fog_.a > 0                           ? glm::vec3(fog_)
                                                   : sky_horizon_;
        glm::vec3 sun = m.params.count("sun_tint") ? srgb_to_linear(glm::vec3(m.param("sun_tint"))) : sun_color_;
        glm::vec3 dir = m.params.count("sun_dir") ? glm::vec3(m.param("sun_dir")) : list_.sun_dir;
        if (glm::length(dir) < 1e-4f) dir = glm::vec3(0, 1, 0);
        glUniform4f(l[U_PARAM0], sky.r, sky.g, sky.b, 1.0f);
        glUniform4f(l[U_PARAM1], sun.r, sun.g, sun.b, 1.0f);
        glUniform4f(l[U_PARAM2], dir.x, dir.y, dir.z, 0.0f);
        break;
    }
    case Material::Shader::Ripple: {
        glm::vec4 c = srgb_to_linear(m.param("color", glm::vec4(0.85f, 0.95f, 1.0f, 0.7f)));
        glUniform4fv(l[U_PARAM0], 1, glm::value_ptr(c));
        glUniform4f(l[U_PARAM1], m.param("speed", glm::vec4(1.0f)).x, 0, 0, 0);
        break;
    }
    default: break;
    }
    bool cull = !m.double_sided && m.shader != Material::Shader::Foliage && m.shader != Material::Shader::Ripple &&
        m.shader != Material::Shader::Sea;
    if (cull) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
}

// The nearest omni and spot lights that reach the batch's bounds, nearest first; `reaching` counts
// all that reach it, also those past the first MAX_LIGHTS.
int GLRenderer::pick_lights(const DrawBatch& b, int (&out)[MAX_LIGHTS], int* reaching) const {
    struct Pick {
        float d;
        int i;
    };
    Pick picks[64];
    int n = 0;
    for (int i = 0; i < int(list_.lights.size()) && n < 64; i++) {
        const LightItem& li = list_.lights[size_t(i)];
        if (light_overlap(li, b) > 0.0f) picks[n++] = {glm::length(li.position - b.centre) - b.radius, i};
    }
    if (reaching) *reaching = n;
    std::sort(picks, picks + n, [](const Pick& a, const Pick& c) { return a.d < c.d; });
    n = std::min(n, MAX_LIGHTS);
    for (int k = 0; k < n; k++) out[k] = picks[k].i;
    return n;
}

void GLRenderer::set_lights(const Program& p, const int* picks, int n) {
    float pos[MAX_LIGHTS * 4], col[MAX_LIGHTS * 4], dir[MAX_LIGHTS * 4];
    for (int k = 0; k < n; k++) {
        const LightItem& li = list_.lights[size_t(picks[k])];
        std::memcpy(&pos[k * 4], glm::value_ptr(li.position), 12);
        pos[k * 4 + 3] = li.range;
        std::memcpy(&col[k * 4], glm::value_ptr(li.color), 12);
        col[k * 4 + 3] = li.attenuation;
        std::memcpy(&dir[k * 4], glm::value_ptr(li.direction), 12);
        dir[k * 4 + 3] = li.spot_cos;
    }
    glUniform1i(p.loc[U_LIGHT_COUNT], n);
    if (n > 0) {
        glUniform4fv(p.loc[U_LIGHT_POS], n, pos);
        glUniform4fv(p.loc[U_LIGHT_COLOR], n, col);
        glUniform4fv(p.loc[U_LIGHT_DIR], n, dir);
    }
}

// Whether a chunk is lit by the same lamps as the draw it would join (see lamp_reach.h).
bool GLRenderer::join_lights(const DrawBatch& next, const int (&picks)[MAX_LIGHTS], int n) const {
    int more[MAX_LIGHTS], reaching = 0;
    const int m = pick_lights(next, more, &reaching);
    return join_lamps(picks, n, more, m, reaching);
}

// A merged chunk's range of its buffer: the coarse one past its switch distance and in the sun's shadow.
void GLRenderer::index_range(const DrawBatch& b, bool shadow, GLsizei& first, GLsizei& count) const {
    const float distance = nearest_distance(cam_.pos, b.centre, b.radius, b.extent);
    const bool coarse = shadow || distance > b.lod_distance;
    first = coarse ? b.lod_first_index : b.first_index;
    count = coarse ? b.lod_index_count : b.index_count;
    if (shadow && b.shadow_index_count > 0) {
        first = b.shadow_first_index;
        count = b.shadow_index_count;
    }
}

// Whether the next still chunk can join a draw of its buffer that ends at `end`: it must start there,
// in the same buffer, with the same material.
bool GLRenderer::joins(const DrawBatch& a, GLsizei end, const DrawBatch& next, bool shadow) const {
    if (!a.merged || a.merged != next.merged || a.part_base >= 0 || next.part_base >= 0 || a.index_count <= 0 ||
        next.index_count <= 0 || a.material != next.material)
        return false;
    GLsizei first = 0, count = 0;
    index_range(next, shadow, first, count);
    return first == end && count > 0;
}

// The mesh a batch draws: the shadow's blur hides the coarsest shape; on screen each stand-in takes
// over where it looks the same.
const Mesh* GLRenderer::mesh_for(const DrawBatch& b, bool shadow) const {
    if (b.merged || (!b.mesh->lod && !b.mesh->shadow)) return b.mesh;
    const float distance = nearest_distance(cam_.pos, b.centre, b.radius, b.extent);
    return shadow ? &mesh_coarsest(*b.mesh) : &mesh_lod_for(*b.mesh, distance, b.lod_scale);
}

// The copies of a multimesh chunk that can show: past the thinning band the last ones are gone.
int GLRenderer::copies_drawn(const Program& p, const DrawBatch& b, bool shadow) const {
    if (p.loc[U_THIN] < 0 || !b.thin || shadow) return b.instance_count;
    return thin_draw_count(thin_band_, b.instance_count, nearest_distance(cam_.pos, b.centre, b.radius, b.extent));
}

// Whether the next chunk of a multimesh can join a draw of `copies` from `b` whose last chunk so far is
// `last`: it must start where that one ends, which must draw all its copies, with the same mesh.
bool GLRenderer::joins_copies(const DrawBatch& b, const DrawBatch& last, int copies, const DrawBatch& next,
                              bool shadow) const {
    return b.multimesh && next.multimesh == b.multimesh && next.material == b.material &&
        copies == int(last.first_instance - b.first_instance) + last.instance_count &&
        next.first_instance == last.first_instance + size_t(last.instance_count) &&
        mesh_for(next, shadow) == mesh_for(b, shadow);
}

// One draw from `b` over the neighbours of its buffer that follow it: `candidate(k)` is the k-th batch
// after it in drawing order, or null where the draw must end; `admits` is the last, dearest test.
template <class Candidate, class Admits>
GLRenderer::Run GLRenderer::join_run(const Program& p, const DrawBatch& b, bool shadow, Candidate candidate,
                                     Admits admits) const {
    Run run;
    GLsizei first = 0, end = 0;
    if (b.merged && b.index_count > 0) index_range(b, shadow, first, end);
    end += first;
    for (const DrawBatch* next; (next = candidate(run.taken)) && joins(b, end, *next, shadow) && admits(*next);
         run.taken++) {
        GLsizei f = 0, c = 0;
        index_range(*next, shadow, f, c);
        run.joined += c;
        end += c;
    }
    // Chunks of one multimesh, while each before the last draws all its copies.
    run.copies = copies_drawn(p, b, shadow);
    for (const DrawBatch *last = &b, *next;
         (next = candidate(run.taken)) && joins_copies(b, *last, run.copies, *next, shadow) && admits(*next);
         run.taken++) {
        last = next;
        run.copies = int(last->first_instance - b.first_instance) + copies_drawn(p, *last, shadow);
    }
    return run;
}

void GLRenderer::draw_batch(const Program& p, const DrawBatch& b, bool shadow, GLsizei joined, int copies) {
    const Mesh* mesh = mesh_for(b, shadow);
    const GpuMesh* g = b.merged ? b.merged : gl_mesh(*mesh);
    GLsizei first = 0, count = g->index_count;
    if (b.part_base >= 0 || b.index_count > 0) {
        index_range(b, shadow, first, count);
        count += joined;  // the chunks after it in its buffer that join this draw
        if (b.part_base >= 0) glUniform1i(p.loc[U_PART_BASE], b.part_base);
    }
    const int instances = copies >= 0 ? copies : copies_drawn(p, b, shadow);
    if (p.loc[U_THIN] >= 0)
        glUniform4f(p.loc[U_THIN], thin_band_.start, thin_band_.end, 0.0f, b.thin && !shadow ? 1.0f : 0.0f);
    if (!count || instances <= 0) return;
    glBindVertexArray(g->vao);
    if (b.merged) {
        gl_point_instances(merge_.identity_instance(), 0);
        const glm::mat4 identity(1.0f);
        glUniformMatrix4fv(p.loc[U_BASE], 1, GL_FALSE, glm::value_ptr(identity));
    } else if (b.multimesh) {
        gl_point_instances(gl_multimesh(*b.multimesh)->buffer, b.first_instance * INSTANCE_FLOATS * sizeof(float));
        glUniformMatrix4fv(p.loc[U_BASE], 1, GL_FALSE, glm::value_ptr(b.base));
    } else {
        gl_point_instances(instance_stream_, b.first_instance * INSTANCE_FLOATS * sizeof(float));
        const glm::mat4 identity(1.0f);
        glUniformMatrix4fv(p.loc[U_BASE], 1, GL_FALSE, glm::value_ptr(identity));
    }
    glDrawElementsInstanced(GL_TRIANGLES, count, g->index_type(), (const void*)(size_t(first) * g->index_bytes()),
                            instances);
    stats_.draw_calls++;
    stats_.triangles += int64_t(count / 3) * instances;
}

// The light volume: the part of the view where shadows can land (between the sea floor and the
// treetops, out to SHADOW_MAX_DIST), seen from the sun, and stretched toward the sun so that a caster
// off screen whose shadow falls into view still casts it. False when the view holds no ground.
bool GLRenderer::fit_shadow_volume() {
    glm::vec3 to_sun = glm::normalize(list_.sun_dir);
    glm::vec3 up = std::fabs(to_sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    shadow_view_ = glm::lookAt(to_sun, glm::vec3(0.0f), up);

    // The view's box cut at SHADOW_MAX_DIST: four near corners, four far ones.
    glm::mat4 inv_proj = glm::inverse(cam_.proj), cam_world = glm::inverse(cam_.view);
    glm::vec3 corner[8];
    for (int i = 0; i < 4; i++) {
        glm::vec2 ndc(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f);
        glm::vec4 a = inv_proj * glm::vec4(ndc, -1.0f, 1.0f), b = inv_proj * glm::vec4(ndc, 1.0f, 1.0f);
        glm::vec3 va = glm::vec3(a) / a.w, vb = glm::vec3(b) / b.w;
        float depth = std::min(-vb.z, SHADOW_MAX_DIST);
        float s = (depth + va.z) / std::max(va.z - vb.z, 1e-6f);
        corner[i] = glm::vec3(cam_world * glm::vec4(va, 1.0f));
        corner[i + 4] = glm::vec3(cam_world * glm::vec4(va + (vb - va) * s, 1.0f));
    }
    // Its corners inside the slab of receivers, and where its edges cross the slab's two faces.
    static const int EDGES[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                     {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    glm::vec3 pts[32];
    int n = 0;
    for (const glm::vec3& c : corner)
        if (c.y >= SHADOW_RECEIVER_LOW && c.y <= SHADOW_RECEIVER_HIGH) pts[n++] = c;
    for (const auto& e : EDGES) {
        glm::vec3 a = corner[e[0]], b = corner[e[1]];
        for (float y : {SHADOW_RECEIVER_LOW, SHADOW_RECEIVER_HIGH}) {
            if ((a.y - y) * (b.y - y) >= 0.0f) continue;
            pts[n++] = a + (b - a) * ((y - a.y) / (b.y - a.y));
        }
    }
    if (n == 0) return false;

    glm::vec3 lo(1e30f), hi(-1e30f), mid(0.0f);
    glm::vec2 flat[32];
    for (int i = 0; i < n; i++) {
        glm::vec3 l = glm::vec3(shadow_view_ * glm::vec4(pts[i], 1.0f));
        lo = glm::min(lo, l);
        hi = glm::max(hi, l);
        flat[i] = glm::vec2(l);
        mid += pts[i];
    }
    // The receivers' outline as the sun sees it (a convex hull, counter-clockwise): casters must
    // overlap it, which the box around it would let far more through.
    std::sort(flat, flat + n, [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto turn = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    hull_count_ = 0;
    for (int pass = 0; pass < 2; pass++) {
        const int start = hull_count_;
        for (int k = 0; k < n; k++) {
            glm::vec2 p = flat[pass == 0 ? k : n - 1 - k];
            while (hull_count_ >= start + 2 && turn(hull_[hull_count_ - 2], hull_[hull_count_ - 1], p) <= 0.0f)
                hull_count_--;
            hull_[hull_count_++] = p;
        }
        hull_count_--;  // the last point starts the other half
    }
    mid /= float(n);
    float fade = 0.0f;
    for (int i = 0; i < n; i++) fade = std::max(fade, glm::length(glm::vec2(pts[i].x - mid.x, pts[i].z - mid.z)));

    // Whole steps of size and whole texels of position, so the edges do not crawl as the camera moves.
    glm::vec2 extent = glm::ceil((glm::vec2(hi - lo) + 1.0f) / SHADOW_EXTENT_STEP) * SHADOW_EXTENT_STEP;
    int size = SHADOW_MIN_SIZE;
    while (size < SHADOW_MAX_SIZE && std::max(extent.x, extent.y) / float(size) > SHADOW_TEXEL) size *= 2;
    shadow_size_ = size;
    glm::vec2 texel = extent / float(size);
    glm::vec2 c = glm::floor(glm::vec2(lo + hi) * 0.5f / texel) * texel;
    shadow_lo_ = glm::vec3(c - extent * 0.5f, lo.z - 1.0f);
    shadow_hi_ = glm::vec3(c + extent * 0.5f, hi.z + SHADOW_REACH);
    shadow_texel_m_ = std::max(texel.x, texel.y);
    glm::mat4 proj = glm::ortho(shadow_lo_.x, shadow_hi_.x, shadow_lo_.y, shadow_hi_.y, -shadow_hi_.z, -shadow_lo_.z);
    shadow_view_proj_ = proj * shadow_view_;
    glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    shadow_matrix_ = bias * shadow_view_proj_;
    shadow_centre_ = mid;
    shadow_fade_ = fade / 0.8f + 1.0f;  // the shader fades from 0.8 of this outward: past what is seen
    return true;
}

bool GLRenderer::casts_into_view(const DrawBatch& b) const {
    if (b.radius < shadow_texel_m_ * SHADOW_MIN_TEXELS) return false;  // smaller than its own blur
    glm::vec3 lc = glm::vec3(shadow_view_ * glm::vec4(b.centre, 1.0f));
    if (lc.x + b.radius < shadow_lo_.x || lc.x - b.radius > shadow_hi_.x || lc.y + b.radius < shadow_lo_.y ||
        lc.y - b.radius > shadow_hi_.y || lc.z + b.radius < shadow_lo_.z || lc.z - b.radius > shadow_hi_.z)
        return false;
    for (int i = 0; i < hull_count_; i++) {
        glm::vec2 a = hull_[i], e = hull_[(i + 1) % hull_count_] - a;
        float len = glm::length(e);
        if (len < 1e-5f) continue;
        // Right of a counter-clockwise edge is outside.
        if ((e.x * (lc.y - a.y) - e.y * (lc.x - a.x)) / len < -b.radius) return false;
    }
    return true;
}

void GLRenderer::shadow_pass() {
    targets_.ensure_shadow(shadow_size_);
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.shadow_fbo);
    glViewport(0, 0, shadow_size_, shadow_size_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);  // both faces cast: thin leaves and open meshes still shadow
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    // Plain depth for solid casters, swaying depth for leaves; merged chunks carry their sway.
    const Prog progs[5] = {Prog::Depth, Prog::DepthBaked, Prog::DepthFoliage, Prog::DepthFoliageBaked,
                           Prog::DepthParts};
    for (Prog prog_id : progs) {
        const Program& p = program(prog_id);
        if (!p.id) continue;  // its failure is in the log; the rest still cast
        bool bound = false;
        for (const std::vector<DrawBatch>* list : {&list_.opaque, &list_.shadow_casters}) {
            auto casts = [&](const DrawBatch& b) {
                bool foliage = b.material->shader == Material::Shader::Foliage;
                Prog want = b.part_base >= 0 ? Prog::DepthParts
                    : !foliage               ? (b.merged ? Prog::DepthBaked : Prog::Depth)
                    : b.merged               ? Prog::DepthFoliageBaked
                                             : Prog::DepthFoliage;
                return b.cast_shadow && want == prog_id && ground_can_shade(b.steepest_face, list_.sun_dir) &&
                    casts_into_view(b);
            };
            for (size_t i = 0; i < list->size(); i++) {
                const DrawBatch& b = (*list)[i];
                if (!casts(b)) continue;
                if (!bound) {
                    glUseProgram(p.id);
                    glUniformMatrix4fv(p.loc[U_VIEW_PROJ], 1, GL_FALSE, glm::value_ptr(shadow_view_proj_));
                    glUniform1f(p.loc[U_TIME], time_);
                    bound = true;
                }
                if (prog_id == Prog::DepthFoliage)
                    glUniform4f(p.loc[U_WIND], b.material->param("wind_strength", glm::vec4(0.1f)).x, 0, 0, 0);
                // Neighbouring chunks of one buffer that cast too go in the same draw.
                const Run run = join_run(
                    p, b, true, [&](size_t k) { return i + 1 + k < list->size() ? &(*list)[i + 1 + k] : nullptr; },
                    casts);
                i += run.taken;
                draw_batch(p, b, true, run.joined, run.copies);
            }
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// The buffer a batch draws a range of, shared with its neighbours: a merged still region's or a
// multimesh's (none for the rest).
const void* shared_buffer(const DrawBatch& b) {
    if (b.multimesh) return b.multimesh;
    return b.part_base < 0 ? b.merged : nullptr;
}

void GLRenderer::draw_list(const std::vector<DrawBatch>& batches, bool sort_back_to_front) {
    order_.clear();
    group_depths_.clear();
    for (const DrawBatch& b : batches) {
        if (!cam_.frustum.sees(b.centre, b.radius, b.extent)) continue;
        const float depth = glm::dot(b.centre - cam_.pos, cam_.forward);
        // Only what the batch's program knows of: the sea's pieces all draw alike.
        order_.push_back({depth, &b, lit_features(b) & gl_lit_features(program_for(b)), depth});
        const void* group = shared_buffer(b);
        if (!group) continue;
        auto g =
            std::find_if(group_depths_.begin(), group_depths_.end(), [&](const auto& d) { return d.first == group; });
        if (g == group_depths_.end()) group_depths_.push_back({group, depth});
        else g->second = sort_back_to_front ? std::max(g->second, depth) : std::min(g->second, depth);
    }
    // The chunks of one buffer sort together, in their buffer's order, so that neighbours in view can
    // join one draw; among the rest they take the place of the nearest (back to front: the farthest)
    // of them.
    for (Ordered& o : order_) {
        const void* group = shared_buffer(*o.batch);
        if (!group) continue;
        for (const auto& d : group_depths_)
            if (d.first == group) o.group_depth = d.second;
    }
    auto in_buffer_order = [](const Ordered& a, const Ordered& b) {
        const void *ga = shared_buffer(*a.batch), *gb = shared_buffer(*b.batch);
        if (ga != gb) return std::less<const void*>()(ga, gb);  // any fixed order of the buffers
        return a.batch->first_index + a.batch->first_instance < b.batch->first_index + b.batch->first_instance;
    };
    if (sort_back_to_front) {
        std::sort(order_.begin(), order_.end(), [&](const Ordered& a, const Ordered& b) {
            if (a.group_depth != b.group_depth) return a.group_depth > b.group_depth;
            return in_buffer_order(a, b);
        });
    } else {
        // By state first, then front to back so near things hide the work behind them.
        std::sort(order_.begin(), order_.end(), [&](const Ordered& a, const Ordered& b) {
            // The textured ground chunks last: what stands on the ground hides its pixels first.
            bool ga = a.batch->merged && !a.batch->baked, gb = b.batch->merged && !b.batch->baked;
            if (ga != gb) return gb;
            Prog pa = program_for(*a.batch), pb = program_for(*b.batch);
            if (pa != pb) return pa < pb;
            if (a.features != b.features) return a.features < b.features;
            if (a.batch->material != b.batch->material) return a.batch->material < b.batch->material;
            if (a.group_depth != b.group_depth) return a.group_depth < b.group_depth;
            return in_buffer_order(a, b);
        });
    }
    const Material* current = nullptr;
    const Program* p = nullptr;
    Prog current_prog = Prog::Count;
    uint32_t current_features = 0;
    for (size_t i = 0; i < order_.size(); i++) {
        const DrawBatch* b = order_[i].batch;
        Prog pid = program_for(*b);
        if (!p || pid != current_prog || order_[i].features != current_features) {
            p = &use(pid, order_[i].features);
            current_prog = pid;
            current_features = order_[i].features;
            current = nullptr;
        }
        if (b->material != current) {
            set_material(*p, *b->material);
            current = b->material;
        }
        int picks[MAX_LIGHTS], reaching = 0;
        int lights = pick_lights(*b, picks, &reaching);
        // Neighbouring chunks of one buffer, drawn alike and under the same lamps, go in the same draw.
        const uint32_t features = order_[i].features;
        const Run run = join_run(
            *p, *b, false,
            [&](size_t k) -> const DrawBatch* {
                const size_t at = i + 1 + k;
                if (reaching > MAX_LIGHTS || at >= order_.size() || order_[at].features != features ||
                    program_for(*order_[at].batch) != pid)
                    return nullptr;
                return order_[at].batch;
            },
            [&](const DrawBatch& next) { return join_lights(next, picks, lights); });
        i += run.taken;
        set_lights(*p, picks, lights);
        draw_batch(*p, *b, false, run.joined, run.copies);
    }
}

void GLRenderer::draw_particles() {
    if (list_.particles.empty()) return;
    particle_data_.clear();
    struct Span {
        const ParticleItem* item;
        size_t first;
        int count;
    };
    Span spans[256];
    int span_count = 0;
    for (const ParticleItem& it : list_.particles) {
        const Particles3D& ps = *it.node;
        if (span_count == 256) break;
        size_t first = particle_data_.size() / PARTICLE_FLOATS;
        int count = 0;
        float end_size = ps.size_end < 0.0f ? ps.size : ps.size_end;
        size_t ramp_n = ps.color_ramp.size();
        for (const auto& p : ps.particles) {
            if (!p.alive) continue;
            float t = std::clamp(p.age / std::max(p.life, 1e-4f), 0.0f, 1.0f);
            glm::vec4 col(1.0f);
            if (ramp_n == 1) col = ps.color_ramp[0];
            else if (ramp_n > 1) {
                float f = t * float(ramp_n - 1);
                size_t k = std::min(size_t(f), ramp_n - 2);
                col = glm::mix(ps.color_ramp[k], ps.color_ramp[k + 1], f - float(k));
            }
            float s = ps.size + (end_size - ps.size) * t;
            const float v[PARTICLE_FLOATS] = {p.pos.x, p.pos.y, p.pos.z, s,       col.r,   col.g,
                                              col.b,   col.a,   p.vel.x, p.vel.y, p.vel.z, 0.0f};
            particle_data_.insert(particle_data_.end(), v, v + PARTICLE_FLOATS);
            count++;
        }
        if (count > 0) spans[span_count++] = {&it, first, count};
    }
    if (span_count == 0) return;
    const Program& p = use(Prog::Particles);
    glBindBuffer(GL_ARRAY_BUFFER, particle_stream_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particle_data_.size() * sizeof(float)), particle_data_.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(particle_vao_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    const GLsizei stride = PARTICLE_FLOATS * sizeof(float);
    for (int s = 0; s < span_count; s++) {
        const Particles3D& ps = *spans[s].item->node;
        glm::mat4 model = ps.local_coords ? spans[s].item->world : glm::mat4(1.0f);
        glUniformMatrix4fv(p.loc[U_MODEL], 1, GL_FALSE, glm::value_ptr(model));
        glUniform1f(p.loc[U_ADDITIVE], ps.additive ? 1.0f : 0.0f);
        glUniform1f(p.loc[U_STRETCH], ps.stretch ? 1.0f : 0.0f);
        size_t base = spans[s].first * PARTICLE_FLOATS * sizeof(float);
        for (GLuint a = 0; a < 3; a++)
            glVertexAttribPointer(1 + a, 4, GL_FLOAT, GL_FALSE, stride, (const void*)(base + a * 4 * sizeof(float)));
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, spans[s].count);
        stats_.draw_calls++;
        stats_.triangles += 2 * spans[s].count;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GLRenderer::glow_and_composite(GLint target_fbo) {
    const WorldEnvironment& env = list_.env ? *list_.env : default_env_;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    bool glow = glow_wanted() && program(Prog::Bright).id && program(Prog::Down).id && program(Prog::Up).id;
    if (glow) {
        const Program& bright = program(Prog::Bright);
        glUseProgram(bright.id);
        glBindFramebuffer(GL_FRAMEBUFFER, targets_.glow_fbo[0]);
        glViewport(0, 0, targets_.glow_w[0], targets_.glow_h[0]);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, targets_.hdr_color);
        // Four filtered taps a screen texel from the centre average the 4 x 4 texels under each glow texel.
        glUniform2f(bright.loc[U_TEXEL], 1.0f / float(width_), 1.0f / float(height_));
        glUniform4f(bright.loc[U_THRESHOLD], env.glow_threshold, 0, 0, 0);
        gl_draw_fullscreen(targets_);
        stats_.draw_calls++;
        const Program& down = program(Prog::Down);
        glUseProgram(down.id);
        for (int i = 1; i < GLOW_LEVELS; i++) {
            glBindFramebuffer(GL_FRAMEBUFFER, targets_.glow_fbo[i]);
            glViewport(0, 0, targets_.glow_w[i], targets_.glow_h[i]);
            glBindTexture(GL_TEXTURE_2D, targets_.glow_tex[i - 1]);
            glUniform2f(down.loc[U_TEXEL], 1.0f / float(targets_.glow_w[i - 1]), 1.0f / float(targets_.glow_h[i - 1]));
            gl_draw_fullscreen(targets_);
            stats_.draw_calls++;
        }
        // Back up the chain, each level adding the blurred one below it.
        const Program& upp = program(Prog::Up);
        glUseProgram(upp.id);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        for (int i = GLOW_LEVELS - 1; i > 0; i--) {
            glBindFramebuffer(GL_FRAMEBUFFER, targets_.glow_fbo[i - 1]);
            glViewport(0, 0, targets_.glow_w[i - 1], targets_.glow_h[i - 1]);
            glBindTexture(GL_TEXTURE_2D, targets_.glow_tex[i]);
            glUniform2f(upp.loc[U_TEXEL], 1.0f / float(targets_.glow_w[i]), 1.0f / float(targets_.glow_h[i]));
            gl_draw_fullscreen(targets_);
            stats_.draw_calls++;
        }
        glDisable(GL_BLEND);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target_fbo));
    glViewport(0, 0, out_width_, out_height_);
    const bool edges = wants_edge_filter(env.msaa_samples, targets_.samples);
    // Without its edge filter if that one failed to link: a picture with stairs, not none.
    const Program& comp =
        edges && program(Prog::CompositeEdges).id ? program(Prog::CompositeEdges) : program(Prog::Composite);
    glUseProgram(comp.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, targets_.hdr_color);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glow ? targets_.glow_tex[0] : targets_.hdr_color);
    // The chain sums its levels; this keeps the strength the five-level chain from half size had.
    glUniform4f(comp.loc[U_GLOW], env.glow_intensity * 1.25f / float(GLOW_LEVELS), glow ? 1.0f : 0.0f, 0, 0);
    glUniform1f(comp.loc[U_EXPOSURE], env.exposure);
    gl_draw_fullscreen(targets_);
    stats_.draw_calls++;
    glActiveTexture(GL_TEXTURE0);
}

void GLRenderer::render(Node* root, Camera3D* camera, int width, int height, double time, double delta) {
    stats_ = RenderStats();
    if (width <= 0 || height <= 0) return;
    GLint target_fbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target_fbo);
    frame_++;
    variant_builds_left_ = VARIANT_BUILDS_PER_FRAME;
    time_ = float(std::fmod(time, 3600.0));
    width_ = width;
    height_ = height;

    build_render_list(root, fallback_, list_, &merge_, &moving_, frame_);
    for (const ParticleItem& it : list_.particles) {
        it.node->simulate(float(delta));
        stats_.particles += it.node->alive_count();
    }
    stats_.lights = int(list_.lights.size()) + (list_.sun ? 1 : 0);
    if (!camera) camera = find_current_camera(root);
    if (!camera || !programs_ok_) {
        glClearColor(0.05f, 0.06f, 0.08f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    // The camera, from its world transform (it may sit under moving parents).
    glm::mat4 cam_world = camera->global_transform();
    cam_.view = glm::inverse(cam_world);
    cam_.proj = camera->projection_matrix(float(width) / float(height));
    cam_.view_proj = cam_.proj * cam_.view;
    cam_.pos = glm::vec3(cam_world[3]);
    cam_.forward = -glm::normalize(glm::vec3(cam_world[2]));
    cam_.right = glm::normalize(glm::vec3(cam_world[0]));
    cam_.up = glm::normalize(glm::vec3(cam_world[1]));
    cam_.near_plane = camera->near_plane;
    cam_.far_plane = camera->far_plane;
    cam_.frustum.from(cam_.view_proj);
    fade_ = glm::vec4(camera->fade_target, std::max(camera->fade_radius, 0.0f));
    // Without a followed point, the game's default zoom stands in for it.
    thin_band_ = thin_band(camera->fade_radius > 0.0f ? glm::length(cam_.pos - glm::vec3(camera->fade_target)) : 16.0f);

    const WorldEnvironment& env = list_.env ? *list_.env : default_env_;
    sun_color_ = list_.sun ? srgb_to_linear(list_.sun->color) * list_.sun->energy : glm::vec3(0.0f);
    ambient_ = srgb_to_linear(env.ambient_color) * env.ambient_energy;
    sky_top_ = srgb_to_linear(env.sky_top);
    sky_horizon_ = srgb_to_linear(env.sky_horizon);
    ground_ = srgb_to_linear(env.ground_bottom);
    fog_ = glm::vec4(srgb_to_linear(env.fog_color), env.fog_enabled ? std::max(env.fog_density, 0.0f) : 0.0f);
    shadows_on_ = env.shadows_enabled && list_.sun && list_.sun->shadow_enabled && list_.sun->energy > 0.0f;
    shadow_blur_ = list_.sun ? std::clamp(list_.sun->shadow_blur, 0.25f, 4.0f) : 1.0f;
    wetness_ = std::clamp(env.wetness, 0.0f, 1.0f);
    const float scale = std::clamp(env.render_scale, 0.25f, 1.0f);
    out_width_ = width;
    out_height_ = height;
    width = width_ = std::max(1, int(std::lround(float(width) * scale)));
    height = height_ = std::max(1, int(std::lround(float(height) * scale)));

    glBindBuffer(GL_ARRAY_BUFFER, instance_stream_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list_.instances.size() * sizeof(float)), list_.instances.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE4);
    moving_.transforms(frame_);  // stays bound on its unit for both passes
    glActiveTexture(GL_TEXTURE0);

    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (shadows_on_) shadows_on_ = fit_shadow_volume();
    if (shadows_on_) shadow_pass();
    else targets_.release_shadow();  // low quality and night keep no shadow map
    targets_.ensure(width, height, glow_wanted(), env.msaa_samples);
    glActiveTexture(GL_TEXTURE2);
    // Bound even when unused, so the sampler always has a depth texture.
    glBindTexture(GL_TEXTURE_2D, shadows_on_ ? targets_.shadow_map : targets_.no_shadow);
    glActiveTexture(GL_TEXTURE0);

    const GLuint scene_fbo = targets_.scene_fbo();
    glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    draw_list(list_.opaque, false);

    // The sky after the ground, on the far plane: from above it shades only the few pixels left open.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    const Program& sky = use(Prog::Sky);
    glm::mat4 inv = glm::inverse(cam_.view_proj);
    glUniformMatrix4fv(sky.loc[U_INV_VIEW_PROJ], 1, GL_FALSE, glm::value_ptr(inv));
    gl_draw_fullscreen(targets_);
    stats_.draw_calls++;
    stats_.triangles += 1;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);

    if (!list_.sea.empty()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets_.depth_copy_fbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo);
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, targets_.depth_copy);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        draw_list(list_.sea, true);
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    draw_list(list_.transparent, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    draw_particles();
    if (scene_fbo != targets_.hdr_fbo) {  // resolve the samples for the glow and the tone map
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets_.hdr_fbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glow_and_composite(target_fbo);

    glBindVertexArray(0);
    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace

std::unique_ptr<Renderer> Renderer::create_gl() { return std::make_unique<GLRenderer>(); }
