// The console language: one command per line, from a script, standard input or the in-game console.
#pragma once
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

class GameHost;

class Console {
public:
    // A command gets its words after the name and the raw rest of the line. It writes its query
    // lines to out. Returning false with err set makes "error line L: err".
    using Handler = std::function<bool(const std::vector<std::string>& args, const std::string& rest, std::ostream& out,
                                       std::string& err)>;

    explicit Console(GameHost& host);
    void register_command(const std::string& name, Handler handler);
    bool has_command(const std::string& name) const { return commands_.count(name) != 0; }

    // Field access, given by the game: NAME -> JSON text. The console itself answers
    // text:PATH, visible:PATH, prop:PATH:KEY and count:PATH (the game adds bag:ID and chest:ID).
    std::function<bool(const std::string& name, std::string& json, std::string& err)> get_field;
    std::function<bool(const std::string& name, const std::string& json, std::string& err)> set_field;

    // Runs one line; false when it was an error or a failed expect.
    bool run_line(const std::string& line, int line_no, std::ostream& out);
    // Runs every line; returns 0 when every line ran and every expect held, else 1.
    int run_script(std::istream& in, std::ostream& out);

    bool any_failure() const { return failed_; }
    // Called by `step` for each fixed update; the app may replace it (the windowed console
    // steps the real loop instead).
    std::function<void(int)> step_frames;
    // Asked before each line of a script: true ends it there (a signal arrived).
    std::function<bool()> should_stop;
    // The most fixed updates one `step` or `wait` may ask for, so that no line blocks the console
    // for long; the game sets its own (one game year).
    int max_step_frames = 60 * 60 * 60 * 24;

    // JSON helpers the game's field code shares.
    static bool json_compare(const std::string& actual, const std::string& op, const std::string& expected, double tol,
                             std::string& err);
    static std::string json_quote(const std::string& s);
    // A node property as JSON (null, bool, number, string, [x, y, z], [..strings]).
    static std::string property_json(const class Node* node, const std::string& key);
    static std::string node_props_json(const class Node* node);  // {"pos": [..], key: value, ...}

private:
    GameHost& host_;
    std::map<std::string, Handler> commands_;
    bool failed_ = false;
    bool expect_failed_ = false;
    int current_line_ = 0;
    void register_builtins();
    void register_step_commands();
    void register_input_commands();
    void register_pointer_commands();
    void register_query_commands();
    bool get_value(const std::string& name, std::string& json, std::string& err);
};

// Splits on spaces, keeping "quoted words" whole.
std::vector<std::string> console_split(const std::string& line);
