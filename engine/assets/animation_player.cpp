// The animation player: named clips of node tracks, sampled linearly (slerp) or by step, and CPU skinning.
#include "engine/assets/skin.h"
#include "engine/render/view_cull.h"
#include "engine/scene/camera3d.h"
#include "engine/scene/visual_nodes.h"
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

const AnimationPlayer::Clips::List& AnimationPlayer::Clips::list() const {
    static const List none;
    return list_ ? *list_ : none;
}

void AnimationPlayer::Clips::push_back(Animation a) {
    if (!own_) {
        own_ = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
        list_ = own_;
    }
    own_->push_back(std::move(a));
}

std::vector<std::string> AnimationPlayer::animation_names() const {
    std::vector<std::string> out;
    for (const Animation& a : animations) out.push_back(a.name);
    return out;
}

bool AnimationPlayer::has_animation(const std::string& name) const {
    for (const Animation& a : animations)
        if (a.name == name) return true;
    return false;
}

bool AnimationPlayer::play(const std::string& name, bool loop) {
    const Animation* found = nullptr;
    for (const Animation& a : animations)
        if (a.name == name) found = &a;
    if (!found) return false;
    // bones the new clip does not drive keep what the old one last gave them
    if (stale_ && anim_) pose_tracks();
    anim_ = found;
    current_ = name;
    loop_ = loop;
    time_ = 0;
    playing_ = true;
    // resolve the tracks' nodes once; ids tell later whether a node was freed since
    targets_.clear();
    if (targets_.capacity() < found->tracks.size()) {
        // room for the longest clip at once: a creature changing clips all game allocates no more
        size_t most = 0;
        for (const Animation& a : animations) most = std::max(most, a.tracks.size());
        targets_.reserve(most);
    }
    for (const Track& t : found->tracks) {
        Node* base = parent();
        Node3D* n = base ? dynamic_cast<Node3D*>(t.node_path.empty() ? base : base->get_node(t.node_path)) : nullptr;
        Target& target = targets_.emplace_back();
        target.id = n ? n->id() : 0;
        target.node = n;
        target.sorted = std::is_sorted(t.times.begin(), t.times.end());
    }
    frees_seen_ = SceneTree::get().frees();
    pose_or_wait();
    return true;
}

void AnimationPlayer::stop() { playing_ = false; }

void AnimationPlayer::advance(float delta) {
    if (!playing_) {
        // a clip that ended out of view still owes its last pose
        if (stale_ && anim_) pose_or_wait();
        return;
    }
    if (!anim_ || !(delta >= 0.0f)) return;
    time_ += delta;
    if (time_ > anim_->length) {
        if (loop_ && anim_->length > 0) time_ = std::fmod(time_, anim_->length);
        else {
            time_ = anim_->length;
            playing_ = false;
        }
    }
    pose_or_wait();
}

namespace {

// The camera that models are posed for, and what it sees this frame.
struct PoseView {
    const Camera3D* camera = nullptr;
    uint64_t id = 0;
    uint64_t frame = UINT64_MAX;  // the scene's frame the view below was taken in
    bool live = false;
    const Node* scene = nullptr;  // the top of the camera's tree
    Frustum frustum;
    const Light3D* sun = nullptr;
    uint64_t sun_id = 0;
    // Where the sun's shadow of a point falls for each metre of its height (y is -1); none while the
    // sun casts no shadow.
    bool sun_casts = false;
    glm::vec3 shadow_run{0.0f};
};

PoseView& pose_view() {
    static PoseView view;
    return view;
}

// Metres beyond a model's own reach still counted as in view: its shadow falls that far under a
// high sun. A low sun's runs along the ground, out to as far as the sun's shadow reaches.
constexpr float SHADOW_ROOM = 3.0f;
constexpr float LONGEST_SHADOW = 64.0f;

float largest_scale(const Node3D& n) {
    return std::max({std::fabs(n.scale.x), std::fabs(n.scale.y), std::fabs(n.scale.z)});
}

// How far from n's origin, in n's space, the meshes below it reach as they stand.
float mesh_reach(const Node& n, const glm::mat4& to_top) {
    float reach = 0.0f;
    for (int i = 0; i < n.child_count(); i++) {
        const Node* c = n.child(i);
        if (!c->is_3d()) continue;
        const glm::mat4 m = to_top * static_cast<const Node3D*>(c)->local_transform();
        if (const auto* mi = dynamic_cast<const MeshInstance3D*>(c); mi && mi->mesh) {
            const glm::vec3 lo = mi->mesh->aabb_min, hi = mi->mesh->aabb_max;
            for (int k = 0; k < 8; k++) {
                const glm::vec3 corner(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
                reach = std::max(reach, glm::length(glm::vec3(m * glm::vec4(corner, 1.0f))));
            }
        }
        reach = std::max(reach, mesh_reach(*c, m));
    }
    return reach;
}

}  // namespace

void AnimationPlayer::set_view_camera(const Camera3D* camera, const Light3D* sun) {
    PoseView& v = pose_view();
    v.camera = camera;
    v.id = camera ? camera->id() : 0;
    v.sun = sun;
    v.sun_id = sun ? sun->id() : 0;
    v.frame = UINT64_MAX;
}

bool AnimationPlayer::in_view() {
    PoseView& v = pose_view();
    if (!v.camera) return true;
    SceneTree& tree = SceneTree::get();
    if (v.frame != tree.frames()) {
        v.frame = tree.frames();
        v.live = tree.find_by_id(v.id) == v.camera;
        if (!v.live) return true;
        const glm::mat4 view = glm::inverse(v.camera->global_transform());
        v.frustum.from(v.camera->projection_matrix(Camera3D::view_aspect) * view);
        v.scene = v.camera;
        while (v.scene->parent()) v.scene = v.scene->parent();
        v.sun_casts = false;
        if (v.sun && tree.find_by_id(v.sun_id) == v.sun && v.sun->shadow_enabled && v.sun->energy > 0.0f) {
            const glm::vec3 along = -glm::normalize(glm::vec3(v.sun->global_transform()[2]));  // its -Z
            if (along.y < -1e-3f) {
                v.sun_casts = true;
                v.shadow_run = along / -along.y;
            }
        }
    }
    if (!v.live) return true;
    Node* base = parent();
    if (!base || !base->is_3d()) return true;
    if (rest_reach_ < 0.0f) {
        // limbs swing past where they stand at rest
        rest_reach_ = mesh_reach(*base, glm::mat4(1.0f)) * 1.5f + 0.5f;
    }
    if (chain_seen_ != tree.changes() || chain_[0] != base) {
        // the nodes the model hangs from, kept while the tree keeps its shape, so that each frame
        // reads their places without following the parents one by one
        chain_seen_ = tree.changes();
        chain_len_ = 0;
        const Node* top = base;
        for (const Node* n = base; n; n = n->parent()) {
            top = n;
            if (!n->is_3d()) continue;
            if (chain_len_ == chain_.size()) {
                top = nullptr;  // hung too deep to follow: posed every frame
                break;
            }
            chain_[chain_len_++] = static_cast<const Node3D*>(n);
        }
        chain_top_ = top;
    }
    // a model outside the camera's scene is not what it shows
    if (chain_top_ != v.scene) return true;
    // A sphere holding the model, carried up to the scene without a matrix: each turned or scaled
    // node on the way keeps what is below it within its scale times the reach.
    glm::vec3 centre(0.0f);
    float reach = rest_reach_;
    for (size_t k = 0; k < chain_len_; k++) {
        const Node3D& m = *chain_[k];
        if (m.rotation == Vector3(0.0f) && m.scale == Vector3(1.0f)) {
            centre += m.position;
            continue;
        }
        reach = largest_scale(m) * (glm::length(centre) + reach);
        centre = m.position;
    }
    if (v.frustum.sees(centre, reach + SHADOW_ROOM)) return true;
    if (!v.sun_casts) return false;
    // The model's shadow: its sphere carried along the sun's rays down its own height, a box about
    // that path.
    glm::vec3 run = v.shadow_run * (2.0f * reach);
    const float run_length = glm::length(glm::vec3(run.x, 0.0f, run.z));
    if (run_length > LONGEST_SHADOW) run *= LONGEST_SHADOW / run_length;
    const glm::vec3 half = glm::abs(run) * 0.5f + glm::vec3(reach);
    return v.frustum.sees(centre + run * 0.5f, glm::length(half), half);
}

void AnimationPlayer::pose_or_wait() {
    if (in_view()) {
        apply_pose();
        stale_ = false;
    } else {
        stale_ = true;
    }
}

namespace {

// Index of the key at or before t, and the blend toward the next one. *next is the first key
// after t: kept between calls, it spares the search while the clip stays in a span or moves to
// the next one (only when the keys are in order, where it is what the search would give).
void find_key(const std::vector<float>& times, float t, bool sorted, size_t* next, size_t* i, float* u) {
    if (times.size() < 2 || t <= times.front()) {
        *i = 0;
        *u = 0;
        return;
    }
    if (t >= times.back()) {
        *i = times.size() - 1;
        *u = 0;
        return;
    }
    size_t hi = *next;
    if (!sorted || hi == 0 || hi >= times.size() || !(times[hi - 1] <= t)) {
        hi = size_t(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    } else if (!(t < times[hi])) {
        hi++;
        if (hi >= times.size() || !(t < times[hi]))
            hi = size_t(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    }
    *next = hi;
    *i = hi - 1;
    float span = times[hi] - times[hi - 1];
    *u = span > 1e-9f ? (t - times[hi - 1]) / span : 0.0f;
}

}  // namespace

void SlerpSpan::set(glm::vec4 a, glm::vec4 b) {
    const glm::quat x(a.w, a.x, a.y, a.z), y(b.w, b.x, b.y, b.z);
    glm::quat z = y;
    float cos_theta = glm::dot(x, y);
    if (cos_theta < 0.0f) {
        z = -y;
        cos_theta = -cos_theta;
    }
    from = a;
    to = glm::vec4(z.x, z.y, z.z, z.w);
    linear = cos_theta > 1.0f - glm::epsilon<float>();
    if (!linear) {
        angle = glm::acos(cos_theta);
        sin_angle = glm::sin(angle);
    }
}

glm::vec4 SlerpSpan::at(float u) const {
    const glm::quat x(from.w, from.x, from.y, from.z), z(to.w, to.x, to.y, to.z);
    glm::quat q = linear
        ? glm::quat(glm::mix(x.w, z.w, u), glm::mix(x.x, z.x, u), glm::mix(x.y, z.y, u), glm::mix(x.z, z.z, u))
        : (glm::sin((1.0f - u) * angle) * x + glm::sin(u * angle) * z) / sin_angle;
    return glm::vec4(q.x, q.y, q.z, q.w);
}

namespace {

// atan2 where the answer needs no call: atan2(+-0, x > 0) is that zero, by the C standard's rules
// for the special cases, which the library follows.
float atan2_of(float y, float x) { return y == 0.0f && x > 0.0f ? y : std::atan2(y, x); }

}  // namespace

glm::vec3 node_rotation_of(glm::vec4 xyzw) {
    const glm::quat q = glm::normalize(glm::quat(xyzw.w, xyzw.x, xyzw.y, xyzw.z));
    // glm::extractEulerAngleYXZ of the rotation's matrix (the order Node3D applies), step by step.
    // A bone turning about one axis gives zeros to two of its three angles; those skip their
    // atan2 (and sin, cos) without changing a bit.
    const glm::mat3 m = glm::mat3_cast(q);
    const float yaw = atan2_of(m[2][0], m[2][2]);
    const float c2 = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    const float pitch = atan2_of(-m[2][1], c2);
    const float s1 = yaw == 0.0f ? yaw : std::sin(yaw), c1 = yaw == 0.0f ? 1.0f : std::cos(yaw);
    const float roll = atan2_of(s1 * m[1][2] - c1 * m[1][0], c1 * m[0][0] - s1 * m[0][2]);
    return glm::vec3(pitch, yaw, roll);
}

void AnimationPlayer::apply_pose() {
    if (!anim_) return;
    pose_tracks();
    for (auto& s : skins)
        if (s) skin_apply(*s);
}

void AnimationPlayer::pose_tracks() {
    SceneTree& tree = SceneTree::get();
    if (frees_seen_ != tree.frees()) {
        // some node was freed: forget the targets among them (an id is never given twice)
        for (Target& t : targets_)
            if (t.node && tree.find_by_id(t.id) != t.node) t.node = nullptr;
        frees_seen_ = tree.frees();
    }
    for (size_t k = 0; k < anim_->tracks.size() && k < targets_.size(); ++k) {
        const Track& tr = anim_->tracks[k];
        Target& target = targets_[k];
        Node3D* n = target.node;
        if (!n || tr.values.empty() || tr.times.size() != tr.values.size()) continue;
        size_t i;
        float u;
        find_key(tr.times, time_, target.sorted, &target.next_key, &i, &u);
        const size_t j = std::min(i + 1, tr.values.size() - 1);
        if (tr.step) u = 0;
        if (tr.kind == Track::Kind::Rotation) {
            if (target.span != i) {
                target.slerp.set(tr.values[i], tr.values[j]);
                target.span = i;
            }
            n->rotation = node_rotation_of(target.slerp.at(u));
        } else {
            glm::vec3 v = glm::mix(glm::vec3(tr.values[i]), glm::vec3(tr.values[j]), u);
            if (tr.kind == Track::Kind::Translation) n->position = v;
            else n->scale = v;
        }
    }
}

bool skin_apply(AnimationPlayer::Skin& s) {
    SceneTree& tree = SceneTree::get();
    if (!s.bind || !s.target || tree.find_by_id(s.target_id) != s.target || !s.target->mesh) return false;
    const AnimationPlayer::Skin::Bind& b = *s.bind;
    size_t nj = std::min(s.joints.size(), b.inverse_bind.size());
    static thread_local std::vector<glm::mat4> mats;
    mats.resize(nj);
    // glTF skins ignore the mesh node's own transform: bring joint space into the mesh node's space
    glm::mat4 to_mesh = glm::inverse(s.target->global_transform());
    for (size_t j = 0; j < nj; ++j) {
        Node3D* jn = s.joints[j];
        bool alive = jn && tree.find_by_id(s.joint_ids[j]) == jn;
        mats[j] = alive ? to_mesh * jn->global_transform() * b.inverse_bind[j] : glm::mat4(1.0f);
    }
    Mesh& m = *s.target->mesh;
    size_t nv = std::min({b.bind_positions.size(), m.positions.size(), b.weights.size(), b.joint_index.size()});
    bool normals = m.normals.size() >= nv && b.bind_normals.size() >= nv;
    for (size_t v = 0; v < nv; ++v) {
        glm::mat4 blend(0.0f);
        for (int k = 0; k < 4; ++k) {
            float w = b.weights[v][k];
            int j = b.joint_index[v][k];
            if (w > 0.0f && j >= 0 && size_t(j) < nj) blend += mats[size_t(j)] * w;
        }
        m.positions[v] = glm::vec3(blend * glm::vec4(b.bind_positions[v], 1.0f));
        if (normals) {
            glm::vec3 n = glm::vec3(blend * glm::vec4(b.bind_normals[v], 0.0f));
            float l = glm::length(n);
            m.normals[v] = l > 1e-8f ? n / l : b.bind_normals[v];
        }
    }
    m.compute_aabb();
    m.revision++;
    return true;
}
