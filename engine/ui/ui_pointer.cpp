// The pointer over the UI: hover, button presses on release, slider drags, wheel scrolling.
#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_draw.h"
#include <algorithm>

// Turns mouse, touch and wheel events into hover, button presses, slider drags and scrolling by
// testing the pointer against the rects in targets_. A press remembers the id of the button or
// slider it landed on and which pointer made it; later motion and release act on that held state,
// and the owner's release clears it. Controls are held by id and looked up again for each event,
// because the tree can change between drawing and input.
static const float WHEEL_SCROLL_PX = 40.0f;

static Control* live_control(uint64_t id) {
    return id ? dynamic_cast<Control*>(SceneTree::get().find_by_id(id)) : nullptr;
}

// Searches the rects backwards so that the topmost match wins. A target whose control was freed or
// hidden since it was drawn is passed over, and whatever lies beneath it can answer.
Control* UiDrawer::target_at(glm::vec2 p, bool* swallows) const {
    // Scroll containers only catch the wheel; what lies in them or behind them gets the pointer.
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        if (!it->swallows) continue;
        if (p.x < it->min.x || p.y < it->min.y || p.x >= it->max.x || p.y >= it->max.y) continue;
        Control* c = live_control(it->id);
        if (!c || !c->is_visible_in_tree()) continue;
        if (swallows) *swallows = true;
        return c;
    }
    if (swallows) *swallows = false;
    return nullptr;
}

bool UiDrawer::wants_pointer(glm::vec2 design_pos) const {
    bool swallows = false;
    target_at(design_pos, &swallows);
    return swallows;
}

void UiDrawer::set_hovered(Control* c) {
    uint64_t id = c ? c->id() : 0;
    // Repeated motion over the same control stops here, so on_hover runs once per entry.
    if (id == hovered_id_) return;
    if (Control* old = live_control(hovered_id_)) old->hovered = false;
    hovered_id_ = id;
    if (!c) return;
    c->hovered = true;
    if (auto b = dynamic_cast<Button*>(c)) {
        if (on_ui_input) on_ui_input(c, "hover", 0.0);
        if (b->on_hover) b->on_hover();
    }
}

void UiDrawer::drag_slider(Control* c, float x) {
    auto s = dynamic_cast<HSlider*>(c);
    if (!s || s->global_size.x <= 0.0f) return;
    float knob = std::min(10.0f, s->global_size.y * 0.5f);
    // The knob's centre travels between insets of one knob radius. A slider 200 wide and 20 high
    // has a knob of 10, so 100 pixels from its left edge gives (100 - 10) / 180 = 0.5. The lower
    // bound of 1 avoids dividing by zero on a very narrow slider.
    float t = std::clamp((x - s->global_pos.x - knob) / std::max(1.0f, s->global_size.x - 2 * knob), 0.0f, 1.0f);
    double before = s->value();
    s->set_value(s->min_value + t * (s->max_value - s->min_value));
    if (s->value() != before && on_ui_input) on_ui_input(s, "slide", s->value());
}

bool UiDrawer::pointer_event(const InputEvent& ev) {
    using T = InputEvent::Type;
    bool touch = ev.type == T::TouchPress || ev.type == T::TouchDrag || ev.type == T::TouchRelease;
    int who = touch ? ev.index : -1;
    bool swallows = false;
    Control* under = target_at(ev.pos, &swallows);

    if (ev.type == T::MouseMotion || ev.type == T::TouchDrag) {
        if (!touch) set_hovered(under);
        if (Control* s = live_control(dragging_id_); s && pointer_touch_ == who) {
            drag_slider(s, ev.pos.x);
            return true;
        }
        // While this pointer holds a button, its motion stays with the UI even after leaving the
        // rect.
        return pressed_id_ != 0 && pointer_touch_ == who;
    }
    bool press = (ev.type == T::MouseButton && ev.pressed && ev.index == 1) || ev.type == T::TouchPress;
    bool release = (ev.type == T::MouseButton && !ev.pressed && ev.index == 1) || ev.type == T::TouchRelease;
    if (press) {
        if (touch) set_hovered(under);
        if (!under) return false;
        pointer_touch_ = who;
        if (auto b = dynamic_cast<Button*>(under); b && !b->disabled) pressed_id_ = b->id();
        if (dynamic_cast<HSlider*>(under)) {
            dragging_id_ = under->id();
            drag_slider(under, ev.pos.x);
        }
        return swallows;
    }
    if (release) {
        // A release from a pointer other than the holder must leave the held press or drag alone.
        if (pointer_touch_ != who) return swallows;
        bool took = pressed_id_ != 0 || dragging_id_ != 0 || swallows;
        // Sliding off before letting go cancels the press, as the button must still be the topmost
        // target.
        if (auto b = dynamic_cast<Button*>(live_control(pressed_id_)); b && b == under) {
            // The recorder hears of the click first: the handler may free the button.
            if (on_ui_input) on_ui_input(b, "click", 0.0);
            b->press();
        }
        pressed_id_ = dragging_id_ = 0;
        pointer_touch_ = -1;
        if (touch) set_hovered(nullptr);
        return took;
    }
    if (ev.type == T::MouseButton) return swallows;  // other buttons: taken over the UI, ignored
    if (ev.type == T::Wheel) {
        glm::vec2 p = Input::get().mouse_pos;
        for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
            if (p.x < it->min.x || p.y < it->min.y || p.x >= it->max.x || p.y >= it->max.y) continue;
            Control* c = live_control(it->id);
            if (!c) continue;
            if (!scroll_offset_of(c) && !it->swallows) continue;
            // A control inside a scroll area scrolls it; a panel above every scroll area ends the search.
            float* scroll = nullptr;
            for (Node* n = c; n && !scroll; n = n->parent())
                if (auto k = dynamic_cast<Control*>(n)) scroll = scroll_offset_of(k);
            if (!scroll) break;
            *scroll = std::max(0.0f, *scroll - ev.wheel * WHEEL_SCROLL_PX);  // layout clamps the top end
            return true;
        }
        return false;
    }
    return false;
}
