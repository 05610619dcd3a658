// The animation player: named clips of node tracks, sampled linearly (slerp) or by step, and CPU skinning.
#include "engine/assets/skin.h"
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
    apply_pose();
    return true;
}

void AnimationPlayer::stop() { playing_ = false; }

void AnimationPlayer::advance(float delta) {
    if (!playing_ || !anim_ || !(delta >= 0.0f)) return;
    time_ += delta;
    if (time_ > anim_->length) {
        if (loop_ && anim_->length > 0) time_ = std::fmod(time_, anim_->length);
        else {
            time_ = anim_->length;
            playing_ = false;
        }
    }
    apply_pose();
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
    for (auto& s : skins)
        if (s) skin_apply(*s);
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
