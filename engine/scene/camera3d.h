// Camera3D: perspective camera looking down its -Z axis; projects world points to design pixels.
#pragma once
#include "engine/scene/node3d.h"
#include <glm/vec2.hpp>

constexpr float DESIGN_WIDTH = 1280.0f;
constexpr float DESIGN_HEIGHT = 720.0f;

class Camera3D : public Node3D {
public:
    explicit Camera3D(std::string name = "") : Node3D(std::move(name)) { ui_below_ = 1; }
    const char* type_name() const override { return "Camera3D"; }
    DrawKind draw_kind() const override { return DrawKind::Camera; }

    float fov_deg = 70.0f;  // vertical
    float near_plane = 0.05f;
    float far_plane = 600.0f;
    bool current = true;
    // What the camera follows: surfaces between the camera and this point, within fade_radius of the
    // line of sight, dither away so the point stays in view. A radius of 0 turns it off.
    Vector3 fade_target{0.0f};
    float fade_radius = 0.0f;
    // The shape of the picture the cameras draw: the window's, which sets it every frame.
    static inline float view_aspect = DESIGN_WIDTH / DESIGN_HEIGHT;

    // Places the camera at eye and turns it to target (keeps roll 0).
    void look_at_from(const Vector3& eye, const Vector3& target);
    glm::mat4 view_matrix() const;
    glm::mat4 projection_matrix(float aspect = DESIGN_WIDTH / DESIGN_HEIGHT) const;
    // World point to design pixels (1280 x 720 spread over the picture, origin top left).
    glm::vec2 unproject_position(const Vector3& world) const;
    bool is_position_behind(const Vector3& world) const;
};
