// The player's input: keys and actions, the mouse wheel zoom, the touch thumb-stick and its drawing.
#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr double CAM_DIST_MIN = 6.5, CAM_DIST_MAX = 22.0, ZOOM_NOTCH = 1.2;
constexpr float STICK_ZONE_RIGHT = 520.0f;  // touches left of this x may take the stick
constexpr float STICK_FULL_TILT = 65.0f;  // pixels of drag for full deflection
constexpr float STICK_RING_RADIUS = 54.0f, STICK_KNOB_RADIUS = 22.0f;
constexpr int MOUSE_RIGHT = 3;
constexpr double DRAG_TURN_PER_PIXEL = 0.008;  // radians per design pixel of a right-button drag

glm::vec2 limit_length(glm::vec2 v, float max_len) {
    const float len = glm::length(v);
    return len > max_len ? v * (max_len / len) : v;
}

// "1".."6" give slots 0..5, anything else -1.
int hotbar_key_slot(const std::string& key) {
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '6') return key[0] - '1';
    return -1;
}

// The fixed keys come before the named actions: an action bound to one of them never runs.
bool is_fixed_key(const std::string& key) { return hotbar_key_slot(key) >= 0 || key == "M" || key == "Escape"; }

}  // namespace

void MainSurvival::_handle_input_event(const InputEvent& ev) {
    using T = InputEvent::Type;
    // Letting go of the stick always frees it, so a stick held through a death or the menu
    // does not walk the player on its own afterwards.
    if (ev.type == T::TouchRelease && ev.index == stick_id) {
        stick_id = -1;
        touch_vec = glm::vec2(0.0f);
        return;
    }
    if (ev.type == T::MouseButton && ev.index == MOUSE_RIGHT && !ev.pressed) {
        cam_dragging = false;
        return;
    }
    if (state != PLAYING) return;

    switch (ev.type) {
    case T::Key:
        if (!ev.pressed || ev.echo) return;
        if (int slot = hotbar_key_slot(ev.key); slot >= 0) _select_or_use_slot(slot);
        else if (ev.key == "M") _on_btn_cook_pressed();
        else if (ev.key == "Escape") _on_btn_pause_pressed();
        return;
    case T::Action:
        if (!ev.pressed || ev.echo || is_fixed_key(ev.key)) return;
        _handle_action_press(ev.action);
        return;
    case T::PadButton:
        if (ev.pressed) _handle_pad_press(ev.action);
        return;
    case T::MouseButton:
        // The right button held down over the world turns the camera as Q and R do.
        if (ev.index == MOUSE_RIGHT) cam_dragging = ev.pressed;
        return;
    case T::MouseMotion:
        if (cam_dragging) cam_yaw += ev.relative.x * DRAG_TURN_PER_PIXEL;
        return;
    case T::Wheel:
        if (ev.wheel > 0) cam_dist = std::clamp(cam_dist - ZOOM_NOTCH, CAM_DIST_MIN, CAM_DIST_MAX);
        else if (ev.wheel < 0) cam_dist = std::clamp(cam_dist + ZOOM_NOTCH, CAM_DIST_MIN, CAM_DIST_MAX);
        return;
    case T::TouchPress:
        // A second finger on the left while the stick is held is left to the buttons.
        // The zone is the same share of the screen's width on a screen of any shape.
        if (ev.pos.x < STICK_ZONE_RIGHT * ui_screen_size().x / 1280.0f && stick_id == -1) {
            stick_id = ev.index;
            stick_origin = stick_current = ev.pos;
            touch_vec = glm::vec2(0.0f);
        }
        return;
    case T::TouchDrag:
        if (ev.index == stick_id) {
            stick_current = ev.pos;
            touch_vec = limit_length((ev.pos - stick_origin) / STICK_FULL_TILT, 1.0f);
        }
        return;
    default: return;
    }
}

// The named actions that open panels or act, on their key press. The panel handlers close every
// other modal panel first.
void MainSurvival::_handle_action_press(const std::string& action) {
    if (action == "interact") _perform_context_action();
    else if (action == "toggle_craft") _on_btn_craft_pressed();
    else if (action == "open_bag") _on_btn_bag_pressed();
    else if (action == "toggle_map") _on_btn_map_pressed();
    else if (action == "toggle_codex") _on_btn_codex_pressed();
}

// The pad's buttons in play (pad_map.h): the named actions, and the ones only the pad needs because
// its buttons are few: use, the neighbouring slots, the crouch toggle, cooking and pause.
void MainSurvival::_handle_pad_press(const std::string& action) {
    if (action == "use_slot") _on_btn_use_pressed();
    else if (action == "slot_prev") _select_slot_step(-1);
    else if (action == "slot_next") _select_slot_step(1);
    else if (action == "crouch_toggle") _on_btn_crouch_pressed();
    else if (action == "open_cook") _on_btn_cook_pressed();
    else if (action == "pause") _on_btn_pause_pressed();
    else if (!action.empty()) _handle_action_press(action);
}

void MainSurvival::_select_slot_step(int step) {
    const int n = int(hotbar.size());
    if (n == 0) return;
    selected_slot = ((selected_slot + step) % n + n) % n;
    _refresh_hotbar_ui();
    _update_player_equipment_visuals();
}

void MainSurvival::_on_stick_draw(Canvas& canvas) {
    if (stick_id == -1) return;
    // Touch points are screen design pixels; the canvas draws relative to its overlay.
    glm::vec2 at(0.0f);
    if (Control* overlay = dynamic_cast<Control*>(get_node("UI/HUD/StickOverlay"))) at = overlay->global_pos;
    const glm::vec2 origin = stick_origin - at;
    canvas.draw_arc(origin, STICK_RING_RADIUS, 0.0f, float(2.0 * M_PI), 24, Color(1.0f, 1.0f, 1.0f, 0.35f), 3.0f);
    const glm::vec2 knob = origin + limit_length(stick_current - stick_origin, STICK_RING_RADIUS);
    canvas.draw_circle(knob, STICK_KNOB_RADIUS, Color(0.22f, 0.74f, 0.97f, 0.65f));
}

void MainSurvival::_on_btn_crouch_pressed() {
    if (state != PLAYING) return;
    crouch_toggle = !crouch_toggle;
    if (btn_crouch) btn_crouch->text = crouch_toggle ? "JONGKOK: ON (X)" : "JONGKOK (X)";
}

void MainSurvival::_on_btn_cam_rot_pressed() { cam_yaw += M_PI / 4.0; }
