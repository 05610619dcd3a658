// The focus ring: which control of the topmost menu or panel holds it, and how the pad and keys move it.
#include "engine/ui/ui_focus.h"
#include "engine/base/game_host.h"
#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include <glm/geometric.hpp>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float STICK_STEP = 0.5f,
                STICK_REST = 0.3f;  // a tilt past the first moves once; back under the second re-arms
constexpr double SLIDER_NOTCHES = 20.0;  // left/right on a slider moves it a twentieth

Control* live_control(uint64_t id) { return id ? dynamic_cast<Control*>(SceneTree::get().find_by_id(id)) : nullptr; }

bool can_focus(const Control* c) {
    if (auto b = dynamic_cast<const Button*>(c)) return !b->disabled;
    return dynamic_cast<const HSlider*>(c) != nullptr;
}

void find_scope(Node* n, Control*& top) {
    if (!n->visible || !n->ui_below()) return;
    if (auto c = as_control(n); c && c->focus_scope) top = c;
    for (int i = 0; i < n->child_count(); i++) find_scope(n->child(i), top);
}

void collect(Node* n, std::vector<Control*>& out) {
    if (!n->visible || !n->ui_below()) return;
    if (auto c = as_control(n); c && can_focus(c)) out.push_back(c);
    for (int i = 0; i < n->child_count(); i++) collect(n->child(i), out);
}

std::vector<Control*> focusables(Control* scope) {
    std::vector<Control*> out;
    if (scope) collect(scope, out);
    return out;
}

glm::vec2 centre(const Control* c) { return c->global_pos + c->global_size * 0.5f; }

// Scrolls every scrolling parent so that c lies inside its view.
void reveal(Control* c) {
    for (Node* n = c->parent(); n; n = n->parent()) {
        auto p = dynamic_cast<Control*>(n);
        float* scroll = p ? scroll_offset_of(p) : nullptr;
        if (!scroll) continue;
        const float top = c->global_pos.y - p->global_pos.y;
        const float bottom = top + c->global_size.y;
        if (top < 0.0f) *scroll = std::max(0.0f, *scroll + top);
        else if (bottom > p->global_size.y) *scroll += bottom - p->global_size.y;
    }
}

}  // namespace

UiFocus& UiFocus::get() {
    static UiFocus f;
    return f;
}

Control* UiFocus::scope() {
    Node* r = root ? root() : nullptr;
    if (!r) return nullptr;
    Control* top = nullptr;
    find_scope(r, top);
    return top;
}

void UiFocus::sync() {
    Control* s = scope();
    const uint64_t sid = s ? s->id() : 0;
    if (sid != scope_id_) {
        scope_id_ = sid;
        focus_id_ = 0;
        stick_x_ = stick_y_ = 0;
    }
    if (!s) {
        focus_id_ = 0;
        return;
    }
    Control* f = live_control(focus_id_);
    if (f && s->is_ancestor_of(f) && f->is_visible_in_tree() && can_focus(f)) return;
    // A scope opens on its first button; one without buttons on its first slider.
    std::vector<Control*> all = focusables(s);
    auto button = std::find_if(all.begin(), all.end(), [](Control* c) { return dynamic_cast<Button*>(c) != nullptr; });
    f = button != all.end() ? *button : (all.empty() ? nullptr : all.front());
    focus_id_ = f ? f->id() : 0;
}

Control* UiFocus::focused() {
    sync();
    return live_control(focus_id_);
}

void UiFocus::focus(Control* c) {
    sync();
    Control* s = scope();
    if (c && s && s->is_ancestor_of(c) && can_focus(c)) focus_id_ = c->id();
}

std::string UiFocus::focused_path() {
    Control* f = focused();
    Node* r = root ? root() : nullptr;
    return f && r ? f->path_from(r) : "";
}

// Spatial first: the nearest control that way, favouring the straight line. At an edge the ring
// walks on in tree order (down and right forward, up and left back), wrapping, so every control
// of the scope is reachable with one direction alone.
bool UiFocus::move(int dx, int dy) {
    Control* s = scope();
    Control* f = focused();
    if (!s || !f) return false;
    if (auto slider = dynamic_cast<HSlider*>(f); slider && dx != 0) {
        // At least one of its own steps, or a coarse slider would never move.
        const double notch = std::max(slider->step, (slider->max_value - slider->min_value) / SLIDER_NOTCHES);
        slider->set_value(slider->value() + dx * notch);
        return true;
    }
    if (Node* r = root ? root() : nullptr) layout_scene_ui(r);
    std::vector<Control*> all = focusables(s);
    const glm::vec2 dir{float(dx), float(dy)}, from = centre(f);
    Control* best = nullptr;
    float best_score = 0.0f;
    for (Control* c : all) {
        if (c == f) continue;
        const glm::vec2 d = centre(c) - from;
        const float along = glm::dot(d, dir);
        if (along < 1.0f) continue;
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        const float score = along + 2.0f * across;
        if (!best || score < best_score) best = c, best_score = score;
    }
    if (!best) {
        auto at = std::find(all.begin(), all.end(), f);
        const int n = int(all.size()), i = int(at - all.begin());
        best = all[size_t(((dx + dy > 0 ? i + 1 : i - 1) % n + n) % n)];
    }
    focus_id_ = best->id();
    reveal(best);
    if (Node* r = root ? root() : nullptr) layout_scene_ui(r);
    return true;
}

void UiFocus::press() {
    if (auto b = dynamic_cast<Button*>(focused())) b->press();
}

bool UiFocus::back(bool from_escape) {
    Control* s = scope();
    if (!s || !s->on_back || (from_escape && !s->escape_backs)) return false;
    auto fn = s->on_back;  // the handler may hide or free the scope
    fn();
    return true;
}

bool UiFocus::handle(const InputEvent& ev) {
    using T = InputEvent::Type;
    if (capture_key && ev.type == T::Key && ev.pressed) {
        auto fn = std::move(capture_key);
        capture_key = nullptr;
        fn(ev.key);
        return true;
    }
    if (capture_key && (ev.type == T::PadButton || ev.type == T::PadAxis)) {
        // The pad has nothing to bind: B gives up as Esc does, the rest waits with the row.
        if (ev.type == T::PadButton && ev.pressed && ev.key == "b") {
            auto fn = std::move(capture_key);
            capture_key = nullptr;
            fn("Escape");
        }
        return true;
    }
    sync();
    Control* s = scope();
    if (!s) return false;
    bool took = false;
    if (ev.type == T::PadButton) {
        const std::string& b = ev.key;
        took = b == "dpup" || b == "dpdown" || b == "dpleft" || b == "dpright" || b == "a" || b == "b";
        if (took && ev.pressed) {
            if (b == "dpup") move(0, -1);
            else if (b == "dpdown") move(0, 1);
            else if (b == "dpleft") move(-1, 0);
            else if (b == "dpright") move(1, 0);
            else if (b == "a") press();
            else back(false);
        }
    } else if (ev.type == T::PadAxis && (ev.key == "leftx" || ev.key == "lefty")) {
        took = true;
        int& latch = ev.key == "leftx" ? stick_x_ : stick_y_;
        const float v = ev.strength;
        if (std::fabs(v) < STICK_REST) latch = 0;
        else if (std::fabs(v) >= STICK_STEP && latch == 0) {
            latch = v < 0 ? -1 : 1;
            if (ev.key == "leftx") move(latch, 0);
            else move(0, latch);
        }
    } else if (ev.type == T::Key && ev.pressed) {
        const std::string& k = ev.key;
        if (k == "Tab") took = move(0, 1);
        else if (k == "Return" || k == "Keypad Enter") {
            press();
            took = true;
        } else if (k == "Escape") took = back(true);
        else if (s->arrows_navigate && (k == "Up" || k == "Down" || k == "Left" || k == "Right")) {
            took = move(k == "Left" ? -1 : k == "Right" ? 1 : 0, k == "Up" ? -1 : k == "Down" ? 1 : 0);
        }
    }
    sync();
    return took;
}

void connect_ui_focus(GameHost* host) {
    UiFocus& f = UiFocus::get();
    if (!host) {
        f.root = nullptr;
        Input::get().intercept = nullptr;
        Input::get().after = nullptr;
        return;
    }
    f.root = [host] { return host->root(); };
    Input::get().intercept = [](const InputEvent& ev) { return UiFocus::get().handle(ev); };
    Input::get().after = [] { UiFocus::get().sync(); };
}
