// Node3D transforms and the camera's projection.
#include "engine/scene/camera3d.h"
#include "engine/scene/node3d.h"
#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

glm::mat4 Node3D::local_transform() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, rotation.y, glm::vec3(0, 1, 0));
    m = glm::rotate(m, rotation.x, glm::vec3(1, 0, 0));
    m = glm::rotate(m, rotation.z, glm::vec3(0, 0, 1));
    return glm::scale(m, scale);
}

namespace {

bool positive_zero(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits == 0u;
}

// At the origin, unturned, at scale 1: its local transform is then exactly the identity.
bool stands_at_identity(const Node3D& n) {
    return positive_zero(n.position.x) && positive_zero(n.position.y) && positive_zero(n.position.z) &&
        positive_zero(n.rotation.x) && positive_zero(n.rotation.y) && positive_zero(n.rotation.z) &&
        n.scale == Vector3(1.0f);
}

// Whether every Node3D from n up stands at the identity, so that the product of their transforms is
// exactly the identity matrix. Most bodies live in such containers, and this spares them the matrices.
bool chain_is_identity(const Node* n) {
    for (; n; n = n->parent())
        if (n->is_3d() && !stands_at_identity(static_cast<const Node3D&>(*n))) return false;
    return true;
}

}  // namespace

glm::mat4 parent_global_transform(const Node* n) {
    if (n && chain_is_identity(n->parent())) return glm::mat4(1.0f);
    for (const Node* p = n ? n->parent() : nullptr; p; p = p->parent())
        if (p->is_3d()) return static_cast<const Node3D*>(p)->global_transform();
    return glm::mat4(1.0f);
}

glm::mat4 Node3D::global_transform() const { return parent_global_transform(this) * local_transform(); }

Vector3 Node3D::global_position() const {
    // The turn and the scale leave the translation column as it is: the same product, without them.
    if (chain_is_identity(parent())) return Vector3((glm::mat4(1.0f) * glm::translate(glm::mat4(1.0f), position))[3]);
    return Vector3(global_transform()[3]);
}

void Node3D::set_global_position(const Vector3& p) {
    static const glm::mat4 identity_inverse = glm::inverse(glm::mat4(1.0f));
    const glm::mat4 inv = chain_is_identity(parent()) ? identity_inverse : glm::inverse(parent_global_transform(this));
    position = Vector3(inv * glm::vec4(p, 1.0f));
}

void Node3D::look_at(const Vector3& target) {
    Vector3 d = target - global_position();
    float horiz = std::sqrt(d.x * d.x + d.z * d.z);
    if (horiz < 1e-6f && std::fabs(d.y) < 1e-6f) return;
    rotation.y = std::atan2(-d.x, -d.z);
    rotation.x = std::atan2(d.y, horiz);
    rotation.z = 0.0f;
}

Vector3 Node3D::forward() const { return glm::normalize(Vector3(global_transform() * glm::vec4(0, 0, -1, 0))); }

void Camera3D::look_at_from(const Vector3& eye, const Vector3& target) {
    set_global_position(eye);
    look_at(target);
}

glm::mat4 Camera3D::view_matrix() const { return glm::inverse(global_transform()); }

glm::mat4 Camera3D::projection_matrix(float aspect) const {
    return glm::perspective(glm::radians(fov_deg), aspect, near_plane, far_plane);
}

glm::vec2 Camera3D::unproject_position(const Vector3& world) const {
    glm::vec4 clip = projection_matrix(view_aspect) * view_matrix() * glm::vec4(world, 1.0f);
    if (std::fabs(clip.w) < 1e-6f) clip.w = 1e-6f;
    glm::vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    return glm::vec2((ndc.x * 0.5f + 0.5f) * DESIGN_WIDTH, (0.5f - ndc.y * 0.5f) * DESIGN_HEIGHT);
}

bool Camera3D::is_position_behind(const Vector3& world) const {
    Vector3 to = world - global_position();
    return glm::dot(to, forward()) < 0.0f;
}
