// Named actions from keys, gamepad and console, with the no-auto-repeat rule.
#include "engine/input/input.h"
#include <algorithm>

Input& Input::get() {
    static Input in;
    return in;
}

void Input::load_default_map() {
    keys_.clear();
    bind_key("move_left", "A"); bind_key("move_left", "Left");
    bind_key("move_right", "D"); bind_key("move_right", "Right");
    bind_key("move_up", "W"); bind_key("move_up", "Up");
    bind_key("move_down", "S"); bind_key("move_down", "Down");
    // The keys the game's own texts name: crouch X, craft C, bag I, codex J, action E.
    bind_key("cam_left", "Q");
    bind_key("cam_right", "R");
    bind_key("sprint", "Left Shift"); bind_key("sprint", "Right Shift");
    bind_key("crouch", "X"); bind_key("crouch", "Left Ctrl");
    bind_key("toggle_craft", "C");
    bind_key("open_bag", "I"); bind_key("open_bag", "B");
    bind_key("toggle_map", "N");
    bind_key("toggle_codex", "J");
    bind_key("interact", "E"); bind_key("interact", "F");
}

void Input::bind_key(const std::string& action, const std::string& key) {
    auto& v = keys_[action];
    if (std::find(v.begin(), v.end(), key) == v.end()) v.push_back(key);
}

std::vector<std::string> Input::actions_for_key(const std::string& key) const {
    std::vector<std::string> out;
    for (auto& [action, keys] : keys_)
        for (auto& k : keys)
            if (k == key) out.push_back(action);
    return out;
}

float Input::get_action_strength(const std::string& action) const {
    float s = 0.0f;
    if (auto it = key_strength_.find(action); it != key_strength_.end()) s = std::max(s, it->second);
    if (auto it = other_strength_.find(action); it != other_strength_.end()) s = std::max(s, it->second);
    return std::clamp(s, 0.0f, 1.0f);
}

bool Input::is_action_pressed(const std::string& action) const { return get_action_strength(action) > 0.0f; }

float Input::get_axis(const std::string& negative, const std::string& positive) const {
    return get_action_strength(positive) - get_action_strength(negative);
}

void Input::set_action_strength(const std::string& action, float strength) {
    if (strength <= 0.0f) other_strength_.erase(action);
    else other_strength_[action] = std::min(strength, 1.0f);
}

void Input::release_all() {
    key_strength_.clear();
    other_strength_.clear();
    key_down_.clear();
}

void Input::feed(const InputEvent& ev) {
    if (ev.type == InputEvent::Type::MouseMotion || ev.type == InputEvent::Type::TouchDrag ||
        ev.type == InputEvent::Type::TouchPress || ev.type == InputEvent::Type::TouchRelease)
        mouse_pos = ev.pos;
    if (ev.type == InputEvent::Type::Key) {
        if (ev.echo) return;  // auto-repeat never reaches the game
        bool was = key_down_[ev.key];
        if (was == ev.pressed) return;  // a second down without an up is a repeat too
        key_down_[ev.key] = ev.pressed;
        std::vector<std::string> actions = actions_for_key(ev.key);
        for (auto& a : actions) {
            // An action stays held while any of its keys is down.
            bool any = false;
            for (auto& k : keys_[a])
                if (key_down_[k]) any = true;
            if (any) key_strength_[a] = 1.0f;
            else key_strength_.erase(a);
        }
        if (handler_) {
            InputEvent key_ev = ev;
            key_ev.action = actions.empty() ? "" : actions.front();
            handler_(key_ev);
            for (auto& a : actions) {
                InputEvent act;
                act.type = InputEvent::Type::Action;
                act.action = a;
                act.key = ev.key;
                act.pressed = ev.pressed;
                act.strength = ev.pressed ? 1.0f : 0.0f;
                handler_(act);
            }
        }
        return;
    }
    if (ev.type == InputEvent::Type::Action) {
        if (ev.echo) return;
        if (ev.pressed) other_strength_[ev.action] = ev.strength > 0.0f ? std::min(ev.strength, 1.0f) : 1.0f;
        else other_strength_.erase(ev.action);
        if (handler_) handler_(ev);
        return;
    }
    if (handler_) handler_(ev);
}
