// Journal of the session's input in the console language, with step counts between events.
#include "engine/input/input_recorder.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include <cstdio>
#include <sstream>

bool InputRecorder::open(const std::string& path, uint64_t seed, const std::string& script_path) {
    out_.open(path, std::ios::trunc);
    if (!out_) {
        log_line("Record", "cannot write " + path);
        return false;
    }
    out_ << "# seed " << seed << "\n";
    out_ << "# recorded input of a windowed session; replay: pulau --headless --seed " << seed << " --script FILE\n";
    if (!script_path.empty() && script_path != "-") {
        // The script ran before the session: its lines come first, as they were.
        std::ifstream in(script_path);
        out_ << "# from " << script_path << "\n";
        if (in && in.peek() != EOF) out_ << in.rdbuf();  // an empty buffer would fail the stream
        out_ << "\n# session\n";
    } else if (script_path == "-") {
        out_ << "# a script from standard input ran before this session; it is not in this file\n";
    }
    out_.flush();
    held_.clear();
    last_.clear();
    pending_steps_ = 0;  // the script's own steps are in its lines
    return true;
}

void InputRecorder::write(const std::string& text) {
    out_ << text << "\n";
    out_.flush();
}

void InputRecorder::line(const std::string& command) {
    if (!is_open()) return;
    if (pending_steps_ > 0) {
        if (!last_.empty()) write(last_);
        last_.clear();
        write("step " + std::to_string(pending_steps_));
        pending_steps_ = 0;
    } else if (command.rfind("release ", 0) == 0 && last_ == "hold " + command.substr(8)) {
        last_ = "press " + command.substr(8);
        return;
    } else if (command.rfind("pad ", 0) == 0 && command.size() > 7 &&
               command.compare(command.size() - 3, 3, " up") == 0 &&
               last_ == command.substr(0, command.size() - 3) + " down") {
        last_ = command.substr(0, command.size() - 3);  // a tap: `pad a`
        return;
    }
    if (!last_.empty()) write(last_);
    last_ = command;
}

static std::string strength_text(float s) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", s);
    return buf;
}

void InputRecorder::sync_actions() {
    if (!is_open()) return;
    const Input& in = Input::get();
    for (auto& [action, keys] : in.key_map()) {
        float s = in.strength_without_pad(action);  // the pad is written as its own lines
        float& was = held_[action];
        if (s == was) continue;
        was = s;
        if (s <= 0.0f) line("release " + action);
        else if (s >= 1.0f) line("hold " + action);
        else line("hold " + action + " " + strength_text(s));
    }
}

void InputRecorder::key(const InputEvent& ev) {
    if (!is_open() || !ev.pressed || ev.echo) return;
    // A key with actions is recorded as its actions, unless the UI took it (an arrow in a menu).
    if (!Input::get().last_taken() && !Input::get().actions_for_key(ev.key).empty()) return;
    line("key " + ev.key);
}

void InputRecorder::close() {
    if (!is_open()) return;
    if (!last_.empty()) write(last_);
    last_.clear();
    if (pending_steps_ > 0) write("step " + std::to_string(pending_steps_));
    pending_steps_ = 0;
    out_.close();
}
