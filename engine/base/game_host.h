// What the engine drives: the game's fixed update, per-frame update, input and console commands.
#pragma once
#include "engine/input/input.h"
#include <string>
#include <utility>
#include <vector>
#include <string>

class Node;
class Console;

class GameHost {
public:
    virtual ~GameHost() = default;
    virtual Node* root() = 0;
    virtual void fixed_update(double delta) = 0;  // 60 times a second
    virtual void frame_update(double delta) = 0;  // once per rendered frame
    virtual void input(const InputEvent& ev) = 0;
    virtual void register_console(Console& console) = 0;
    virtual bool wants_quit() const { return false; }
    // The window's close button, SIGTERM, SIGINT or the console's `quit`: a game in play saves
    // first. Then wants_quit() holds.
    virtual void request_quit() {}
    // The window gained or lost the focus (or was minimised). Unfocused, the host is suspended:
    // neither the fixed update nor the frame's work runs.
    virtual void set_focused(bool focused) {}
    virtual bool suspended() const { return false; }
    // The screenshot key wrote this file (a name in the screenshots folder; "" when it failed).
    virtual void screenshot_taken(const std::string& file_name) {}
    // Rules only mark what they changed; the views that show it catch up here, after every fixed step,
    // frame, input event and console line.
    virtual void flush_changes() {}
    // What the interface can show, so the window builds its font atlas once before the first frame:
    // text holding every character it may draw (emoji too), and every design font size (bold or not).
    virtual void ui_text_inventory(std::string& text, std::vector<std::pair<int, bool>>& sizes) {
        (void)text;
        (void)sizes;
    }
    // While this holds the screen shows no emoji (a splash): the atlas may draw its emoji in over
    // those frames rather than before the first.
    virtual bool shows_no_emoji() const { return false; }
};

constexpr double FIXED_DELTA = 1.0 / 60.0;

// The window's focus changed: every held key, stick and button lets go, then the host hears of it.
void focus_changed(GameHost& game, bool focused);

// One fixed update (none while the host is suspended).
void run_fixed_step(GameHost& game, double delta);
// The per-frame work (none while suspended), in order: timers, tweens, node frame hooks, the game's frame update,
// audio, the clock, and last the nodes queued for deletion.
void run_frame(GameHost& game, double delta);
