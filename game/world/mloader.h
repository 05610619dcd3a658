// Ready-made models from the asset folder at game size, their animations, and props placed from them.
#pragma once
#include "engine/scene/node3d.h"
#include <map>
#include <memory>
#include <string>

class AnimationPlayer;

class MLoader {
public:
    static constexpr const char* BASE = "assets/mokuva/";
    // Uniform scale per model path relative to BASE; paths not listed load at 1.0.
    static const std::map<std::string, float> SCALES;

    static float scale_for(const std::string& rel_path);
    // A new instance at its table scale, or null with one console line when the file is missing
    // or broken. A path that failed once is remembered and not read (or logged) again.
    static std::unique_ptr<Node3D> load_glb(const std::string& rel_path);

    // Depth-first, the node itself first.
    static AnimationPlayer* find_anim_player(Node* node);
    // Plays the first animation whose name contains substr (unless it already plays); false when none.
    static bool play_anim(Node* node, const std::string& substr);
    static bool has_anim(Node* node, const std::string& substr);

    // Places a model under parent as a prop without collision; null when it does not load.
    static Node3D* _add_qprop(Node* parent, const std::string& rel_path, Vector3 pos, float rot_y = 0.0f,
                              float scale_override = -1.0f);

    // The folder BASE stands for; tests point it at a scratch folder.
    static void set_base_dir(const std::string& dir);
    static const std::string& base_dir();
};
