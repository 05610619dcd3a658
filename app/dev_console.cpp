// The --dev console overlay: an ImGui window with scrollback, an input line and its history.
#include "app/dev_console.h"
#include "engine/base/console.h"
#include "engine/ui/fonts.h"
#include "engine/ui/ui_text.h"
#include <imgui.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

// Runs typed lines through the engine console and shows their output in a window that is rebuilt
// on each frame. draw takes a finished line from the input buffer, run executes it and appends the
// output to the scrollback, and the history callback swaps the buffer's text when Up or Down is
// pressed. Small flags carry focus and scroll requests from one step or frame to a later one.
static const size_t MAX_SCROLLBACK = 2000;

void DevConsole::toggle() {
    open_ = !open_;
    focus_input_ = open_;
}

void DevConsole::run(const std::string& line) {
    scrollback_.push_back("> " + line);
    std::ostringstream out;
    console_.run_line(line, ++line_no_, out);
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) scrollback_.push_back(l);
    // Drops the oldest lines from the front, so long output keeps its end.
    if (scrollback_.size() > MAX_SCROLLBACK) scrollback_.erase(scrollback_.begin(), scrollback_.end() - MAX_SCROLLBACK);
    // Only a repeat of the line just before is left out; the same line may occur again further
    // back.
    if (history_.empty() || history_.back() != line) history_.push_back(line);
    history_pos_ = -1;
    scroll_to_end_ = true;
}

// Up and down walk the lines run before.
int dev_console_history(ImGuiInputTextCallbackData* data) {
    auto* self = static_cast<DevConsole*>(data->UserData);
    if (data->EventFlag != ImGuiInputTextFlags_CallbackHistory || self->history_.empty()) return 0;
    int n = int(self->history_.size());
    // -1 means no history line is chosen. With three lines, Up gives 2, 1, 0 and stays at 0; Down
    // from 2 returns to -1, which leaves the input empty.
    if (data->EventKey == ImGuiKey_UpArrow)
        self->history_pos_ = self->history_pos_ < 0 ? n - 1 : std::max(0, self->history_pos_ - 1);
    else if (data->EventKey == ImGuiKey_DownArrow)
        self->history_pos_ = self->history_pos_ < 0 || self->history_pos_ + 1 >= n ? -1 : self->history_pos_ + 1;
    data->DeleteChars(0, data->BufTextLen);
    if (self->history_pos_ >= 0) data->InsertChars(0, self->history_[size_t(self->history_pos_)].c_str());
    return 0;
}

void DevConsole::draw(float scale, const std::function<void(const std::string&)>& ran) {
    if (!open_) return;
    ImGuiIO& io = ImGui::GetIO();
    ImGui::PushFont(UiFonts::get().font(int(std::lround(15 * scale)), false));
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x, std::round(io.DisplaySize.y * 0.45f)), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.88f);
    ImGui::Begin("Konsol", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse);
    float input_h = ImGui::GetFrameHeightWithSpacing();
    // The negative height leaves that much room at the bottom for the input line.
    ImGui::BeginChild("scrollback", ImVec2(0, -input_h), false, ImGuiWindowFlags_HorizontalScrollbar);
    for (auto& line : scrollback_) {
        // rfind with position 0 tests for a prefix, so "error" later in a line does not colour it.
        bool problem = line.rfind("error", 0) == 0 || line.rfind("FAIL", 0) == 0;
        if (problem) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.97f, 0.44f, 0.44f, 1));
        ImGui::TextUnformatted(UiText::get().convert(line).c_str());
        if (problem) ImGui::PopStyleColor();
    }
    // Must follow the last line, since it scrolls to the current cursor position.
    if (scroll_to_end_) ImGui::SetScrollHereY(1.0f);
    scroll_to_end_ = false;
    ImGui::EndChild();

    ImGui::PushItemWidth(-1);
    // The line keeps the keyboard while the console is open (Enter lets go of it for a frame).
    if (focus_input_ || !input_active_) ImGui::SetKeyboardFocusHere();
    focus_input_ = false;
    if (ImGui::InputText("##line", input_, sizeof input_,
                         ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackHistory,
                         dev_console_history, this)) {
        std::string line = input_;
        input_[0] = 0;
        if (!line.empty()) {
            run(line);
            ran(line);
        }
        focus_input_ = true;
    }
    // Refers to the item just drawn, so it has to come straight after the input line; the next
    // frame's focus test reads it.
    input_active_ = ImGui::IsItemActive();
    ImGui::PopItemWidth();
    ImGui::End();
    ImGui::PopFont();
}
