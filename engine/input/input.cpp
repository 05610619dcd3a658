// Named actions from keys, gamepad and console, with the no-auto-repeat rule.
#include "engine/input/input.h"
#include "engine/input/pad_map.h"
#include <algorithm>

// Turns raw key, pad and console events into named actions with a strength from 0 to 1. feed() is
// the entry: it sends keys and pad events to their own functions, which drop repeats, offer the
// event to the intercept and only then change action strengths and call the handler. Strengths
// live in separate maps for keys, pad and console, so letting go in one source does not release an
// action that another still holds. Readers take the strongest of the three.
Input& Input::get() {
    static Input in;
    return in;
}

void Input::load_default_map() {
    // Starting from nothing drops earlier rebinds. The order of binding matters below: the first
    // key of an action is the one rebind() replaces.
    keys_.clear();
    bind_key("move_left", "A");
    bind_key("move_left", "Left");
    bind_key("move_right", "D");
    bind_key("move_right", "Right");
    bind_key("move_up", "W");
    bind_key("move_up", "Up");
    bind_key("move_down", "S");
    bind_key("move_down", "Down");
    // The keys the game's own texts name: crouch X, craft C, bag I, codex J, action E.
    bind_key("cam_left", "Q");
    bind_key("cam_right", "R");
    bind_key("sprint", "Left Shift");
    bind_key("sprint", "Right Shift");
    bind_key("crouch", "X");
    bind_key("crouch", "Left Ctrl");
    bind_key("toggle_craft", "C");
    bind_key("open_bag", "I");
    bind_key("open_bag", "B");
    bind_key("toggle_map", "N");
    bind_key("toggle_codex", "J");
    bind_key("interact", "E");
    bind_key("interact", "F");
}

void Input::bind_key(const std::string& action, const std::string& key) {
    auto& v = keys_[action];
    if (std::find(v.begin(), v.end(), key) == v.end()) v.push_back(key);
}

std::vector<std::string> Input::actions_for_key(const std::string& key) const {
    std::vector<std::string> out;
    // The map is sorted, so actions come out in alphabetical order; feed_key() puts the first of
    // them on the Key event.
    for (auto& [action, keys] : keys_)
        for (auto& k : keys)
            if (k == key) out.push_back(action);
    return out;
}

float Input::get_action_strength(const std::string& action) const {
    float s = strength_without_pad(action);
    // Sources are not added up: a held key at 1.0 and a stick at 0.4 give 1.0.
    if (auto it = pad_strength_.find(action); it != pad_strength_.end()) s = std::max(s, it->second);
    return std::clamp(s, 0.0f, 1.0f);
}

float Input::strength_without_pad(const std::string& action) const {
    float s = 0.0f;
    if (auto it = key_strength_.find(action); it != key_strength_.end()) s = std::max(s, it->second);
    if (auto it = other_strength_.find(action); it != other_strength_.end()) s = std::max(s, it->second);
    return std::clamp(s, 0.0f, 1.0f);
}

float Input::pad_axis(const std::string& axis) const {
    auto it = pad_axes_.find(axis);
    return it == pad_axes_.end() ? 0.0f : it->second;
}

bool Input::is_action_pressed(const std::string& action) const { return get_action_strength(action) > 0.0f; }

float Input::get_axis(const std::string& negative, const std::string& positive) const {
    // Holding both sides at full strength cancels out to 0.
    return get_action_strength(positive) - get_action_strength(negative);
}

void Input::set_action_strength(const std::string& action, float strength) {
    if (strength <= 0.0f) other_strength_.erase(action);
    else other_strength_[action] = std::min(strength, 1.0f);
}

void Input::release_all() {
    key_strength_.clear();
    other_strength_.clear();
    pad_strength_.clear();
    pad_axes_.clear();
    key_down_.clear();
    pad_down_.clear();
}

bool Input::is_fixed_key(const std::string& key) {
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '6') return true;
    return key == "M" || key == "Escape";
}

bool Input::rebind(const std::string& action, const std::string& key) {
    auto it = keys_.find(action);
    if (it == keys_.end() || key.empty() || is_fixed_key(key)) return false;
    std::vector<std::string>& mine = it->second;
    if (auto self = std::find(mine.begin(), mine.end(), key); self != mine.end()) {
        mine.erase(self);  // already one of ours: it becomes the first
        mine.insert(mine.begin(), key);
        return true;
    }
    // Example: toggle_map has N and asks for J, which toggle_codex holds. old is N, so
    // toggle_codex gets N and toggle_map gets J. If the other action already lists old, it just
    // loses the key, so no key appears twice in a list.
    const std::string old = mine.empty() ? "" : mine.front();
    for (auto& [other, keys] : keys_) {
        if (other == action) continue;
        auto k = std::find(keys.begin(), keys.end(), key);
        if (k == keys.end()) continue;
        // The clash swaps: the other action takes our old key (or loses this one when we had none).
        if (old.empty() || std::find(keys.begin(), keys.end(), old) != keys.end()) keys.erase(k);
        else *k = old;
    }
    if (mine.empty()) mine.push_back(key);
    else mine.front() = key;
    // A key held through the change must not leave an action held for good.
    key_strength_.clear();
    // A key still down now counts as up, so feed_key() drops its later up event as no change.
    key_down_.clear();
    return true;
}

void Input::set_axis_strengths(const std::string& axis, float raw) {
    const pad_map::AxisActions* sides = pad_map::axis_actions(axis);
    if (!sides) return;
    const float s = pad_map::past_dead_zone(raw);
    auto put = [this](const char* action, float v) {
        // A side of the axis may have no action, shown by a null name.
        if (!action) return;
        if (v > 0.0f) pad_strength_[action] = v;
        else pad_strength_.erase(action);
    };
    // Both sides are written every time, so a stick thrown from left to right releases the left
    // action. With s = -0.5 the negative side gets 0.5 and the positive one is erased.
    put(sides->negative, std::max(0.0f, -s));
    put(sides->positive, std::max(0.0f, s));
}

void Input::feed_key(const InputEvent& ev) {
    if (ev.echo) return;  // auto-repeat never reaches the game
    // A key not seen before reads as up, so an up event without a down is dropped too.
    bool was = key_down_[ev.key];
    if (was == ev.pressed) return;  // a second down without an up is a repeat too
    // Recorded before the intercept is asked, so a press the UI takes still lets the matching up
    // event pass the repeat test.
    key_down_[ev.key] = ev.pressed;
    std::vector<std::string> actions = actions_for_key(ev.key);
    InputEvent key_ev = ev;
    key_ev.action = actions.empty() ? "" : actions.front();
    if (intercept && intercept(key_ev)) {
        last_taken_ = true;
        return;
    }
    for (auto& a : actions) {
        // An action stays held while any of its keys is down.
        bool any = false;
        // With A and Left both down, letting go of A keeps move_left at 1.0 until Left is up as
        // well.
        for (auto& k : keys_[a])
            if (key_down_[k]) any = true;
        if (any) key_strength_[a] = 1.0f;
        else key_strength_.erase(a);
    }
    if (!handler_) return;
    handler_(key_ev);
    // actions is a local copy, so a handler that rebinds keys does not disturb this loop.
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

void Input::feed_pad(const InputEvent& ev) {
    InputEvent pad_ev = ev;
    if (ev.type == InputEvent::Type::PadButton) {
        if (ev.echo) return;
        // A reference into the map, so the assignment below updates the stored state.
        bool& down = pad_down_[ev.key];
        if (down == ev.pressed) return;
        down = ev.pressed;
        pad_ev.action = pad_map::button_action(ev.key);
    } else {
        pad_ev.strength = std::clamp(ev.strength, -1.0f, 1.0f);
        // Stored before the intercept, so pad_axis() reports the stick even while the UI steers
        // with it.
        pad_axes_[ev.key] = pad_ev.strength;
    }
    if (intercept && intercept(pad_ev)) {
        // A stick the UI steers with walks nobody.
        if (ev.type == InputEvent::Type::PadAxis) set_axis_strengths(ev.key, 0.0f);
        last_taken_ = true;
        return;
    }
    // Only axes feed the pad strengths; a button's action travels in the event alone.
    if (ev.type == InputEvent::Type::PadAxis) set_axis_strengths(ev.key, pad_ev.strength);
    if (handler_) handler_(pad_ev);
}

void Input::feed(const InputEvent& ev) {
    using T = InputEvent::Type;
    // Reset for each event, so last_taken() does not report an earlier one.
    last_taken_ = false;
    if (ev.type == T::MouseMotion || ev.type == T::TouchDrag || ev.type == T::TouchPress || ev.type == T::TouchRelease)
        mouse_pos = ev.pos;
    switch (ev.type) {
    case T::Key: feed_key(ev); break;
    case T::PadButton:
    case T::PadAxis: feed_pad(ev); break;
    case T::Action:
        if (ev.echo) return;
        // A press with strength 0 or less counts as a full press, because a stored 0 would read as
        // not pressed.
        if (ev.pressed) other_strength_[ev.action] = ev.strength > 0.0f ? std::min(ev.strength, 1.0f) : 1.0f;
        else other_strength_.erase(ev.action);
        if (handler_) handler_(ev);
        break;
    default:
        // Wheel, mouse and touch events go straight to the handler, without passing the intercept.
        if (handler_) handler_(ev);
        break;
    }
    // Also runs after key and pad events that were dropped or intercepted, since those only return
    // from their own function. An echoed Action has left feed() before this.
    if (after) after();
}
