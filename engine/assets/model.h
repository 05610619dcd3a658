// glTF 2.0 models (.glb, .gltf) as Node3D trees, with their animations in an AnimationPlayer child.
#pragma once
#include "engine/scene/node3d.h"
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// glm::slerp in two halves, the same operations in the same order, so the results are the same
// bits: the terms of a pair of keys (kept while a clip stays between them), then the blend at u.
// Quaternions as xyzw.
struct SlerpSpan {
    glm::vec4 from{0, 0, 0, 1}, to{0, 0, 0, 1};  // "to" taken on the short way
    bool linear = false;
    float angle = 0, sin_angle = 1;
    void set(glm::vec4 a, glm::vec4 b);
    glm::vec4 at(float u) const;
};

// A rotation key's quaternion (xyzw, normalized here) as Node3D's angles (pitch, yaw, roll): the
// same bits as glm::extractEulerAngleYXZ of its matrix.
glm::vec3 node_rotation_of(glm::vec4 xyzw);

class Camera3D;
class Light3D;

class AnimationPlayer : public Node {
public:
    // Plays on frame time by itself, in every state, like the other per-frame hooks.
    explicit AnimationPlayer(std::string name = "") : Node(std::move(name)) {
        on_frame = [this](double delta) { advance(float(delta)); };
    }
    const char* type_name() const override { return "AnimationPlayer"; }
    struct Track {
        std::string node_path;  // relative to the model root
        enum class Kind { Translation, Rotation, Scale } kind;
        std::vector<float> times;
        std::vector<glm::vec4> values;  // xyz, or a quaternion xyzw for rotation
        bool step = false;  // STEP: hold each key; else linear (slerp for rotation)
    };
    struct Animation {
        std::string name;
        float length = 0;
        std::vector<Track> tracks;
    };
    // The clips, shared by every instance of one model file; adding one gives this player its own list.
    class Clips {
    public:
        using List = std::vector<Animation>;
        Clips() = default;
        explicit Clips(std::shared_ptr<const List> shared) : list_(std::move(shared)) {}
        Clips(const Clips&) = delete;
        Clips& operator=(const Clips&) = delete;
        Clips& operator=(Clips&&) = default;
        List::const_iterator begin() const { return list().begin(); }
        List::const_iterator end() const { return list().end(); }
        size_t size() const { return list().size(); }
        bool empty() const { return list().empty(); }
        const Animation& operator[](size_t i) const { return list()[i]; }
        void push_back(Animation a);
        const std::shared_ptr<const List>& shared() const { return list_; }

    private:
        const List& list() const;
        std::shared_ptr<const List> list_;
        std::shared_ptr<List> own_;  // set once this player edits its clips
    };
    Clips animations;

    std::vector<std::string> animation_names() const;
    bool has_animation(const std::string& name) const;
    // Plays by exact name; false when unknown.
    bool play(const std::string& name, bool loop = true);
    void stop();
    bool is_playing() const { return playing_; }
    const std::string& current_animation() const { return current_; }
    void advance(float delta);  // applies the tracks to the model's nodes (called per frame)
    float current_time() const { return time_; }

    // CPU skinning of the model's skinned meshes, redone after every pose (filled by the loader).
    struct Skin;
    std::vector<std::shared_ptr<Skin>> skins;

    // The camera whose scene's models pose only while it or their shadow under the sun can be seen:
    // one out of view keeps its clock and is posed again, the same bits, when it comes into view.
    // With none (or once it is freed) every model poses every frame.
    static void set_view_camera(const Camera3D* camera, const Light3D* sun = nullptr);
    // Whether the last pose was skipped out of view (the model then stands as it was).
    bool pose_waiting() const { return stale_; }

private:
    void apply_pose();
    void pose_tracks();
    bool in_view();
    void pose_or_wait();
    // What a track of the current animation drives, and what it keeps between poses: the key it
    // was last between and, for a rotation, that span's slerp terms.
    struct Target {
        uint64_t id = 0;
        Node3D* node = nullptr;  // null once freed
        bool sorted = false;  // keys in time order: the last key found is a valid hint
        size_t next_key = 0;  // the first key after the time last posed
        size_t span = SIZE_MAX;  // rotation: the key the slerp terms start from
        SlerpSpan slerp;
    };
    std::vector<Target> targets_;  // per track of the current animation
    uint64_t frees_seen_ = 0;  // the scene's count of freed nodes when the targets were last checked
    const Animation* anim_ = nullptr;
    std::string current_;
    bool playing_ = false, loop_ = true;
    float time_ = 0;
    bool stale_ = false;  // a pose was skipped out of view
    float rest_reach_ = -1.0f;  // how far the model's meshes reach from its root at rest, once known
    std::array<const Node3D*, 8> chain_{};  // the model's root and the Node3Ds above it
    size_t chain_len_ = 0;
    const Node* chain_top_ = nullptr;  // the top of its tree
    uint64_t chain_seen_ = 0;  // the tree's changes() when the chain was found
};

// Loads a model; null (with one console line) when the file is missing or broken. A file is parsed
// once per run (again when it changes on disk): every call gives a new node tree and player over the
// same meshes, materials, textures and clips, which callers treat as read-only (copy to tint one).
std::unique_ptr<Node3D> load_model(const std::string& path);
