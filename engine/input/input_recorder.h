// --record: the session's input written as a console script that replays it headless.
#pragma once
#include <cstdint>
#include <fstream>
#include <map>
#include <string>

struct InputEvent;

class InputRecorder {
public:
    bool open(const std::string& path, uint64_t seed, const std::string& script_path);
    bool is_open() const { return out_.is_open(); }
    // One fixed update ran: it becomes part of the next `step N` line.
    void fixed_step() { pending_steps_++; }
    // A console command, written after the steps that ran before it.
    void line(const std::string& command);
    // Held actions that changed since the last call: `hold`, `release`, or `press` for a tap.
    void sync_actions();
    // A key press that maps to no action (the fixed keys 1 to 6 and M, Escape, ...), or one the
    // UI took. Pad buttons and axes come as `pad` and `pad_axis` lines through line().
    void key(const InputEvent& ev);
    void close();

private:
    std::ofstream out_;
    int pending_steps_ = 0;
    std::string last_;  // held back so that `hold A` + `release A` with no step between reads `press A`
    std::map<std::string, float> held_;
    void write(const std::string& text);
};
