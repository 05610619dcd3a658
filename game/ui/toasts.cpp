// Toasts, the coloured lines that rise and fade, and floating texts over points of the world.
#include "engine/scene/camera3d.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"

namespace {
constexpr float TOAST_X = 390.0f, TOAST_Y0 = 515.0f, TOAST_STEP = 26.0f, TOAST_RISE = 60.0f;
constexpr double TOAST_LIFE = 1.2;
constexpr float POPUP_RISE = 58.0f;
constexpr double POPUP_LIFE = 0.85;
const char* const TEXT_OUTLINE = "#020617";
}  // namespace

int MainSurvival::_count_live_toasts() const {
    int alive = 0;
    for (int i = 0; i < toast_layer->child_count(); i++) {
        const Node* n = toast_layer->child(i);
        if (variant_bool(n->get_prop("is_toast")) && !n->is_queued_for_deletion()) alive++;
    }
    return alive;
}

// A burst of toasts stacks upward, 26 pixels apart; each lives exactly 1.2 s.
void MainSurvival::_spawn_toast(const std::string& msg, const std::string& col) {
    _note_toast_for_console(msg, col);
    const float y0 = TOAST_Y0 - TOAST_STEP * float(_count_live_toasts());
    Label* l = toast_layer->make_child<Label>("Toast", msg);
    l->position = glm::vec2(TOAST_X, y0);
    l->font_size = 17;
    l->color = color_hex(col);
    l->outline_color = color_hex(TEXT_OUTLINE);
    l->outline_size = 4;
    l->set_prop("is_toast", true);
    tween_position(l, glm::vec2(TOAST_X, y0 - TOAST_RISE), TOAST_LIFE);
    tween_alpha(l, 0.0f, TOAST_LIFE, [l] { l->queue_free(); });
}

// Shown once where the point stands now; it does not follow the point afterwards.
void MainSurvival::_spawn_3d_popup(const Vector3& world_pos, const std::string& text_val, const std::string& col) {
    if (!camera || camera->is_position_behind(world_pos)) return;
    _note_popup_for_console(text_val, col);
    const glm::vec2 at = camera->unproject_position(world_pos) - glm::vec2(60.0f, 16.0f);
    Label* l = toast_layer->make_child<Label>("Popup", text_val);
    l->position = at;
    l->font_size = 20;
    l->color = color_hex(col);
    l->outline_color = color_hex(TEXT_OUTLINE);
    l->outline_size = 5;
    tween_position(l, at - glm::vec2(0.0f, POPUP_RISE), POPUP_LIFE);
    tween_alpha(l, 0.0f, POPUP_LIFE, [l] { l->queue_free(); });
}
