// The gamepad mapping shared by the window and the headless console, so a replay plays as the pad did.
#include "engine/input/pad_map.h"
#include <cmath>

namespace pad_map {

namespace {

// SDL's controller button names, with what each does in play. B is left to the menus and panels
// (back); the sticks' clicks, guide and paddles do nothing.
const struct {
    const char* button;
    const char* action;
} BUTTONS[] = {
    {"a", "interact"},
    {"b", ""},
    {"x", "use_slot"},
    {"y", "crouch_toggle"},
    {"back", "open_cook"},
    {"guide", ""},
    {"start", "pause"},
    {"leftstick", ""},
    {"rightstick", ""},
    {"leftshoulder", "slot_prev"},
    {"rightshoulder", "slot_next"},
    {"dpup", "toggle_craft"},
    {"dpdown", "open_bag"},
    {"dpleft", "toggle_map"},
    {"dpright", "toggle_codex"},
    {"misc1", ""},
    {"paddle1", ""},
    {"paddle2", ""},
    {"paddle3", ""},
    {"paddle4", ""},
    {"touchpad", ""},
};

// Left stick walks, right stick turns (x) and zooms (y, up zooms in), the left trigger sprints.
const struct {
    const char* axis;
    AxisActions actions;
} AXES[] = {
    {"leftx", {"move_left", "move_right"}}, {"lefty", {"move_up", "move_down"}},  {"rightx", {"cam_left", "cam_right"}},
    {"righty", {"zoom_in", "zoom_out"}},    {"triggerleft", {nullptr, "sprint"}}, {"triggerright", {nullptr, nullptr}},
};

}  // namespace

const char* button_action(const std::string& button) {
    for (const auto& b : BUTTONS)
        if (button == b.button) return b.action;
    return "";
}

bool is_button(const std::string& name) {
    for (const auto& b : BUTTONS)
        if (name == b.button) return true;
    return false;
}

bool is_axis(const std::string& name) { return axis_actions(name) != nullptr; }

const AxisActions* axis_actions(const std::string& axis) {
    for (const auto& a : AXES)
        if (axis == a.axis) return &a.actions;
    return nullptr;
}

float past_dead_zone(float raw) {
    const float mag = std::fabs(raw);
    if (mag < DEAD_ZONE) return 0.0f;
    const float s = std::fmin(1.0f, (mag - DEAD_ZONE) / (1.0f - DEAD_ZONE));
    return raw < 0 ? -s : s;
}

std::string button_names() {
    std::string out;
    for (const auto& b : BUTTONS) out += (out.empty() ? "" : ", ") + std::string(b.button);
    return out;
}

std::string axis_names() {
    std::string out;
    for (const auto& a : AXES) out += (out.empty() ? "" : ", ") + std::string(a.axis);
    return out;
}

}  // namespace pad_map
