// Input: named actions with analogue strength, fixed keys, the mouse wheel and touch.
#pragma once
#include <glm/vec2.hpp>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct InputEvent {
    enum class Type { Key, Action, Wheel, TouchPress, TouchRelease, TouchDrag, MouseButton, MouseMotion };
    Type type = Type::Key;
    std::string key;      // Key: the key name ("1".."6", "M", "Space", "Escape", "F1", ... SDL names)
    std::string action;   // Action: the action name, also set on a Key event that maps to an action
    bool pressed = false; // Key/Action/MouseButton: down or up
    bool echo = false;    // auto-repeat (dropped before reaching the game)
    float strength = 1.0f;
    int wheel = 0;        // +1 up, -1 down
    int index = 0;        // touch index, or mouse button (1 left, 2 middle, 3 right)
    glm::vec2 pos{0.0f};  // design pixels
    glm::vec2 relative{0.0f};
};

class Input {
public:
    static Input& get();

    // The default map: move_left A/Left, move_right D/Right, move_up W/Up, move_down S/Down,
    // cam_left Q, cam_right R, sprint Shift, crouch X / Left Ctrl, toggle_craft C,
    // open_bag I / B, toggle_map N, toggle_codex J, interact E / F. The windowed runner maps
    // the gamepad onto the same actions.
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

    // Held actions from the console (hold / release) and from gamepad axes.
    void set_action_strength(const std::string& action, float strength);
    void release_all();

    // Pointer position in design pixels (for hover)
    glm::vec2 mouse_pos{0.0f};

private:
    std::map<std::string, std::vector<std::string>> keys_;  // action -> keys
    std::map<std::string, float> key_strength_;              // action -> strength from keys
    std::map<std::string, float> other_strength_;            // action -> strength from gamepad/console
    std::map<std::string, bool> key_down_;
    std::function<void(const InputEvent&)> handler_;
};
