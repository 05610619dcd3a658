// CPU skinning data of one skinned mesh, shared by the glTF loader and the animation player.
#pragma once
#include "engine/assets/model.h"
#include "engine/scene/visual_nodes.h"
#include <glm/mat4x4.hpp>

struct AnimationPlayer::Skin {
    MeshInstance3D* target = nullptr;
    uint64_t target_id = 0;
    std::vector<Node3D*> joints;
    std::vector<uint64_t> joint_ids;
    // The rest pose, the same for every instance of the model.
    struct Bind {
        std::vector<glm::mat4> inverse_bind;
        std::vector<glm::vec3> bind_positions, bind_normals;
        std::vector<glm::ivec4> joint_index;  // per vertex
        std::vector<glm::vec4> weights;  // per vertex, summing to 1
    };
    std::shared_ptr<const Bind> bind;
};

// Deforms the target mesh by the joints' current transforms; false once a node is gone.
bool skin_apply(AnimationPlayer::Skin& skin);
