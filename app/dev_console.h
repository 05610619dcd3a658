// The in-game console of --dev (F1): the engine's console language with a scrollback overlay.
#pragma once
#include <functional>
#include <string>
#include <vector>

class Console;
struct ImGuiInputTextCallbackData;

class DevConsole {
public:
    explicit DevConsole(Console& console) : console_(console) {}
    void toggle();
    bool is_open() const { return open_; }
    // Draws the overlay (inside an ImGui frame) at this window scale; each line the player runs
    // goes to ran(line) after it ran.
    void draw(float scale, const std::function<void(const std::string&)>& ran);

private:
    Console& console_;
    bool open_ = false;
    bool focus_input_ = false;
    bool input_active_ = false;
    bool scroll_to_end_ = false;
    char input_[512] = {};
    int line_no_ = 0;
    std::vector<std::string> scrollback_;
    std::vector<std::string> history_;
    int history_pos_ = -1;
    void run(const std::string& line);
    friend int dev_console_history(ImGuiInputTextCallbackData* data);
};
