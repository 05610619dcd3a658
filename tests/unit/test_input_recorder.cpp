// --record's journal: events become console lines with step counts between them, and replay.
#include "engine/base/console.h"
#include "engine/base/game_host.h"
#include "engine/input/input.h"
#include "engine/input/input_recorder.h"
#include "engine/scene/node.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// A game that only notes what reaches it.
class EchoHost : public GameHost {
public:
    // Has no children, so a click on any path fails when a journal is replayed here.
    Node root_{"Root"};
    std::vector<std::string> seen;
    int fixed = 0;
    Node* root() override { return &root_; }
    // Notes one line per step with the actions held at that moment, in a fixed order so that two
    // runs can be compared as text. The strength is cut to four characters: 0.55 is printed as
    // 0.550000 and kept as 0.55.
    void fixed_update(double) override {
        std::string held;
        for (const char* a : {"move_up", "move_left", "interact"})
            if (Input::get().is_action_pressed(a))
                held += std::string(" ") + a + "=" + std::to_string(Input::get().get_action_strength(a)).substr(0, 4);
        seen.push_back("step" + held);
        fixed++;
    }
    void frame_update(double) override {}
    void input(const InputEvent& ev) override {
        if (ev.type == InputEvent::Type::Action) seen.push_back(std::string(ev.pressed ? "down " : "up ") + ev.action);
        if (ev.type == InputEvent::Type::Wheel) seen.push_back("wheel " + std::to_string(ev.wheel));
        // Only keys that carry no action are noted here. A bound key shows up through its action
        // instead.
        if (ev.type == InputEvent::Type::Key && ev.pressed && ev.action.empty()) seen.push_back("key " + ev.key);
    }
    void register_console(Console&) override {}
};

// A file that can't be opened reads as empty text, so a missing journal fails the comparison that
// follows.
std::string read_all(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Holds a live game and a recorder that see the same input and the same steps. A test plays a
// session on them, closes the journal and compares its text, then may run it on a second EchoHost
// to see whether the steps match.
class InputRecorderTest : public ::testing::Test {
protected:
    std::string path = ::testing::TempDir() + "pulau_record_test.txt";
    EchoHost live;
    InputRecorder rec;

    void SetUp() override {
        Input::get().load_default_map();
        Input::get().release_all();
        Input::get().set_handler([this](const InputEvent& ev) { live.input(ev); });
    }
    void TearDown() override {
        // The handler goes first: it may refer to a replay host that went out of scope with the
        // test body, and the release below must not reach it.
        Input::get().set_handler(nullptr);
        Input::get().release_all();
        std::remove(path.c_str());
    }
    // What the windowed loop does with one event.
    void feed(InputEvent ev) {
        // Input takes the event before the recorder looks, since sync_actions goes by the action
        // strengths the event has just changed.
        Input::get().feed(ev);
        if (ev.type == InputEvent::Type::Key) rec.key(ev);
        if (ev.type == InputEvent::Type::Wheel) rec.line(ev.wheel > 0 ? "wheel up" : "wheel down");
        rec.sync_actions();
    }
    // The type is left at its default, which has to be Key for feed to hand the event to the
    // recorder.
    void key(const char* k, bool down, bool echo = false) {
        InputEvent ev;
        ev.key = k;
        ev.pressed = down;
        ev.echo = echo;
        feed(ev);
    }
    // The recorder counts a step after the game has run it. The two calls must stay paired, or the
    // step numbers in the journal drift from what the game went through.
    void steps(int n) {
        for (int i = 0; i < n; i++) {
            run_fixed_step(live, FIXED_DELTA);
            rec.fixed_step();
        }
    }
};

// Pending steps are written as one count when the next input arrives. W is bound to an action and
// becomes a hold and a release, while 1 is not and becomes a key line. F goes down and up with no
// step between, which shrinks to a single press.
TEST_F(InputRecorderTest, WritesTheSessionAsAScriptThatReplaysTheSameInput) {
    ASSERT_TRUE(rec.open(path, 42, ""));
    steps(2);
    key("W", true);
    key("W", true, true);  // auto-repeat: nothing new
    steps(3);
    key("W", false);
    key("1", true);
    key("1", false);
    key("F", true);  // a tap within one frame
    key("F", false);
    steps(1);
    InputEvent wheel;
    wheel.type = InputEvent::Type::Wheel;
    wheel.wheel = -1;
    feed(wheel);
    Input::get().set_action_strength("move_left", 0.55f);  // a gamepad stick
    // The stick's strength was set without an event, so feed never ran and the recorder must be
    // told to look for the change.
    rec.sync_actions();
    steps(2);
    Input::get().set_action_strength("move_left", 0.0f);
    rec.sync_actions();
    rec.line("click UI/StartPanel/VBox/BtnNew");
    steps(4);
    rec.close();

    EXPECT_EQ(read_all(path),
              "# seed 42\n"
              "# recorded input of a windowed session; replay: pulau --headless --seed 42 --script FILE\n"
              "step 2\n"
              "hold move_up\n"
              "step 3\n"
              "release move_up\n"
              "key 1\n"
              "press interact\n"
              "step 1\n"
              "wheel down\n"
              "hold move_left 0.55\n"
              "step 2\n"
              "release move_left\n"
              "click UI/StartPanel/VBox/BtnNew\n"
              "step 4\n");

    // Replayed headless, the game sees the same held actions at the same steps. (The click has no
    // button here; only its error differs.)
    std::vector<std::string> live_seen = live.seen;
    // Everything is let go and the handler is pointed at the second host before the replay.
    // Otherwise the replayed input would still go to the live one.
    Input::get().release_all();
    EchoHost replay;
    Input::get().set_handler([&replay](const InputEvent& ev) { replay.input(ev); });
    Console console(replay);
    std::ifstream in(path);
    std::ostringstream out;
    console.run_script(in, out);
    // Drops the action up and down lines and keeps steps, keys and wheel turns. Held actions are
    // still compared, as each step line lists them with their strength.
    auto steps_only = [](const std::vector<std::string>& v) {
        std::vector<std::string> s;
        for (auto& e : v)
            if (e.rfind("step", 0) == 0 || e.rfind("key", 0) == 0 || e.rfind("wheel", 0) == 0) s.push_back(e);
        return s;
    };
    EXPECT_EQ(steps_only(replay.seen), steps_only(live_seen));
    // Both hosts must reach 12 steps: 2 + 3 + 1 + 2 + 4.
    EXPECT_EQ(replay.fixed, live.fixed);
    EXPECT_NE(out.str().find("BtnNew"), std::string::npos);  // the one line that could not run
}

// The text of the script given to open goes into the journal ahead of the recorded input, so that
// a replay starts from the same state.
TEST_F(InputRecorderTest, TheScriptThatRanFirstOpensTheJournal) {
    std::string script = ::testing::TempDir() + "pulau_record_script.txt";
    {
        // The inner block closes the stream, so the file is fully written before the recorder
        // reads it.
        std::ofstream s(script);
        s << "new\nstep 10\n";
    }
    steps(10);  // the script's own steps are already in its lines
    ASSERT_TRUE(rec.open(path, 7, script));
    steps(1);
    rec.close();
    std::string text = read_all(path);
    EXPECT_NE(text.find("new\nstep 10\n"), std::string::npos) << text;
    // The last seven characters are exactly "step 1" and its line end. Had the ten earlier steps
    // been counted as well, the journal would end in step 11.
    EXPECT_EQ(text.substr(text.size() - 7), "step 1\n") << text;
    EXPECT_EQ(text.find("step 11"), std::string::npos) << text;
    std::remove(script.c_str());
}

}  // namespace

namespace {

// The pad is written as its own lines (the window hands them over as it feeds the events); the
// actions its stick drives are not written again as holds, so a replay walks exactly as far.
TEST_F(InputRecorderTest, PadLinesReplayWithoutDoublingTheStickAsHolds) {
    ASSERT_TRUE(rec.open(path, 7, ""));
    // Does for a stick what feed does for keys: Input first, then the pad's own line, then the
    // sync. The sync finds move_up raised by the stick and must still write no hold for it.
    auto pad_axis = [this](const char* axis, float v, const char* line) {
        InputEvent ev;
        ev.type = InputEvent::Type::PadAxis;
        ev.key = axis;
        ev.strength = v;
        Input::get().feed(ev);
        rec.line(line);
        rec.sync_actions();
    };
    pad_axis("lefty", -1.0f, "pad_axis lefty -1.00");
    steps(2);
    rec.line("pad a down");  // a tap within one frame
    rec.line("pad a up");
    steps(1);
    // Here a step lies between down and up, so the two lines must stay apart. The a button, let go
    // before any step, folds into a single "pad a".
    rec.line("pad b down");
    steps(1);
    rec.line("pad b up");
    pad_axis("lefty", 0.0f, "pad_axis lefty 0.00");
    steps(1);
    rec.close();
    EXPECT_EQ(read_all(path),
              "# seed 7\n"
              "# recorded input of a windowed session; replay: pulau --headless --seed 7 --script FILE\n"
              "pad_axis lefty -1.00\n"
              "step 2\n"
              "pad a\n"
              "step 1\n"
              "pad b down\n"
              "step 1\n"
              "pad b up\n"
              "pad_axis lefty 0.00\n"
              "step 1\n");

    std::vector<std::string> live_seen = live.seen;
    Input::get().release_all();
    EchoHost replay;
    Input::get().set_handler([&replay](const InputEvent& ev) { replay.input(ev); });
    Console console(replay);
    std::ifstream in(path);
    std::ostringstream out;
    // A status of 0 means the console understood every line the recorder wrote.
    EXPECT_EQ(console.run_script(in, out), 0) << out.str();
    // Only the step lines are compared. The buttons were written to the journal but not fed to the
    // live game, so the replay may note actions that the live run never saw.
    auto steps_only = [](const std::vector<std::string>& v) {
        std::vector<std::string> s;
        for (auto& e : v)
            if (e.rfind("step", 0) == 0) s.push_back(e);
        return s;
    };
    EXPECT_EQ(steps_only(replay.seen), steps_only(live_seen));
    // Makes sure the stick really moved something. Two lists of bare steps would be equal as well.
    EXPECT_EQ(steps_only(replay.seen).front(), "step move_up=1.00");
}

}  // namespace
