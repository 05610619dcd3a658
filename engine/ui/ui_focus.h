// Focus navigation: the pad and the keyboard move a focus ring through the buttons and sliders of the
// topmost open menu or panel, press them and back out of it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

class Node;
class Control;
struct InputEvent;

class UiFocus {
public:
    static UiFocus& get();

    // The tree to walk (the host's root, which changes when the splash ends); null: no navigation.
    std::function<Node*()> root;

    // A navigation event in the topmost focus scope: the D-pad, the left stick, A and B; Tab,
    // Return and Esc; the arrows where the scope allows. True when the UI took it from the game.
    bool handle(const InputEvent& ev);

    // Follows the tree: a scope that has just opened focuses its first button; a focus that went
    // hidden, disabled or away moves to the first one again.
    void sync();
    Control* scope();  // the topmost visible focus scope, or null
    Control* focused();  // in the current scope, after sync; null when there is none
    void focus(Control* c);
    std::string focused_path();  // from the root, "" when nothing holds the focus

    // Set while a control waits for a key (rebinding): the next key press goes there instead. The
    // pad's B gives it "Escape"; the pad's other buttons and sticks do nothing meanwhile.
    std::function<void(const std::string& key)> capture_key;

private:
    uint64_t scope_id_ = 0, focus_id_ = 0;
    int stick_x_ = 0, stick_y_ = 0;  // the left stick's latched direction, so a tilt moves once
    bool move(int dx, int dy);
    void press();
    bool back(bool from_escape);
};

class GameHost;
// Puts the focus layer in front of the host's input (Input's intercept), or takes it away (null).
void connect_ui_focus(GameHost* host);
