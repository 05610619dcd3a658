// What the engine drives: the game's fixed update, per-frame update, input and console commands.
#pragma once
#include "engine/input/input.h"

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
    // Rules only mark what they changed; the views that show it catch up here, after every fixed step,
    // frame, input event and console line.
    virtual void flush_changes() {}
};

constexpr double FIXED_DELTA = 1.0 / 60.0;

// One fixed update.
void run_fixed_step(GameHost& game, double delta);
// The per-frame work, in order: timers, tweens, node frame hooks, the game's frame update,
// audio, the clock, and last the nodes queued for deletion.
void run_frame(GameHost& game, double delta);
