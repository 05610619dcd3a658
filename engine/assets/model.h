// glTF 2.0 models (.glb, .gltf) as Node3D trees, with their animations in an AnimationPlayer child.
#pragma once
#include "engine/scene/node3d.h"
#include <map>
#include <memory>
#include <string>
#include <vector>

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
    std::vector<Animation> animations;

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

private:
    void apply_pose();
    std::vector<std::pair<uint64_t, Node3D*>> targets_;  // per track of the current animation
    const Animation* anim_ = nullptr;
    std::string current_;
    bool playing_ = false, loop_ = true;
    float time_ = 0;
};

// Loads a model; null (with one console line) when the file is missing or broken.
std::unique_ptr<Node3D> load_model(const std::string& path);
