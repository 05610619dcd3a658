// Node3D: position, rotation (pitch x, yaw y, roll z; applied yaw, then pitch, then roll), scale.
#pragma once
#include "engine/scene/node.h"
#include <glm/mat4x4.hpp>

class Node3D : public Node {
public:
    explicit Node3D(std::string name = "") : Node(std::move(name)) { is_3d_ = true; }
    const char* type_name() const override { return "Node3D"; }

    Vector3 position{0.0f};
    Vector3 rotation{0.0f};  // radians: x = pitch, y = yaw, z = roll
    Vector3 scale{1.0f};

    glm::mat4 local_transform() const;
    glm::mat4 global_transform() const;  // product of every Node3D ancestor's local transform
    Vector3 global_position() const;
    void set_global_position(const Vector3& p);
    // Turns the node so that its -Z axis faces target (yaw and pitch only).
    void look_at(const Vector3& target);
    Vector3 forward() const;  // global -Z
};

// The nearest Node3D ancestor's global transform (identity when none).
glm::mat4 parent_global_transform(const Node* n);
