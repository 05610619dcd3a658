// Input: named actions with analogue strength, fixed keys, the mouse wheel and touch.
#pragma once
#include <glm/vec2.hpp>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct InputEvent {
    enum class Type {
        Key,
        Action,
        Wheel,
        TouchPress,
        TouchRelease,
        TouchDrag,
        MouseButton,
        MouseMotion,
        PadButton,
        PadAxis
    };
    Type type = Type::Key;
    // Key: the key name ("1".."6", "M", "Space", "Escape", "F1", ... SDL names); PadButton and
    // PadAxis: SDL's controller name ("a", "dpup", "start", ...; "leftx", "triggerleft", ...)
    std::string key;
    // Action: the action name, also set on a Key event that maps to an action and on a PadButton
    // event to the pad mapping's action ("interact", "use_slot", "pause", ...)
    std::string action;
    bool pressed = false;  // Key/Action/MouseButton: down or up
    bool echo = false;  // auto-repeat (dropped before reaching the game)
    float strength = 1.0f;  // Action: 0..1; PadAxis: the raw axis, -1..1
    int wheel = 0;  // +1 up, -1 down
    int index = 0;  // touch index, or mouse button (1 left, 2 middle, 3 right)
    glm::vec2 pos{0.0f};  // design pixels
    glm::vec2 relative{0.0f};
};

class Input {
public:
    static Input& get();

    // The default map: move_left A/Left, move_right D/Right, move_up W/Up, move_down S/Down,
    // cam_left Q, cam_right R, sprint Shift, crouch X / Left Ctrl, toggle_craft C,
    // open_bag I / B, toggle_map N, toggle_codex J, interact E / F. The gamepad's mapping
    // (pad_map.h) drives the same actions and a few of its own.
    // A key press reaches the handler twice: as the Key event, then as one Action event per
    // action it is bound to. Handle actions through the Action events and fixed keys (1..6, M)
    // through the Key events, so nothing runs twice.
    void load_default_map();
    void bind_key(const std::string& action, const std::string& key);
    std::vector<std::string> actions_for_key(const std::string& key) const;
    const std::map<std::string, std::vector<std::string>>& key_map() const { return keys_; }

    bool is_action_pressed(const std::string& action) const;
    float get_action_strength(const std::string& action) const;  // 0..1
    // right - left, in -1..1
    float get_axis(const std::string& negative, const std::string& positive) const;

    // Feeds one raw event: updates held state, drops auto-repeats, and calls the handler with
    // the event and with an Action event for each action the key maps to.
    void feed(const InputEvent& ev);
    void set_handler(std::function<void(const InputEvent&)> h) { handler_ = std::move(h); }

    // Held actions from the console (hold / release).
    void set_action_strength(const std::string& action, float strength);
    // Lets go of every held key, console hold, pad button and stick (the window lost its focus).
    void release_all();
    // The same strength without what the pad's sticks and triggers give (the recorder writes the
    // pad as pad lines, so it must not write their actions again).
    float strength_without_pad(const std::string& action) const;
    float pad_axis(const std::string& axis) const;  // the last raw value, 0 when never moved

    // The UI layer sees key and pad events first: true takes the event from the game (its held
    // state does not change either). Then `after` runs, once the game had the event.
    std::function<bool(const InputEvent&)> intercept;
    std::function<void()> after;
    // Whether the last fed event was taken by the intercept (the recorder writes it as a key line).
    bool last_taken() const { return last_taken_; }

    // Named actions the player may rebind (the keys of the fixed list stay where they are).
    // A key already bound to another action swaps: that action gets this one's first key.
    // False, with nothing changed, for a fixed key (1 to 6, M, Escape) or an unknown action.
    bool rebind(const std::string& action, const std::string& key);
    static bool is_fixed_key(const std::string& key);

    // Pointer position in design pixels (for hover)
    glm::vec2 mouse_pos{0.0f};

private:
    std::map<std::string, std::vector<std::string>> keys_;  // action -> keys
    std::map<std::string, float> key_strength_;  // action -> strength from keys
    std::map<std::string, float> other_strength_;  // action -> strength from the console
    std::map<std::string, float> pad_strength_;  // action -> strength from sticks and triggers
    std::map<std::string, float> pad_axes_;  // axis -> raw value
    std::map<std::string, bool> key_down_;
    std::map<std::string, bool> pad_down_;
    std::function<void(const InputEvent&)> handler_;
    bool last_taken_ = false;
    void set_axis_strengths(const std::string& axis, float raw);
    void feed_key(const InputEvent& ev);
    void feed_pad(const InputEvent& ev);
};
