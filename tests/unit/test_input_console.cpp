// Input strength and the no-auto-repeat rule; the console's parsing, expect and errors.
#include "engine/base/console.h"
#include "engine/base/frame_stats.h"
#include "engine/base/game_host.h"
#include "engine/input/input.h"
#include "engine/ui/controls.h"
#include <gtest/gtest.h>
#include <sstream>

namespace {

// A tiny game for the console to drive: a few controls to address by path, one number to read and
// write, and counters for the updates. What the console does shows up in these members.
struct FakeGame : GameHost {
    Control tree{"Main"};
    int fixed = 0, frames = 0;
    std::vector<InputEvent> events;
    double hp = 100;
    FakeGame() {
        // Input is one object for the whole program, so each game reloads the key map and lets go
        // of keys a former test left down. The handler is set after that, which keeps those
        // releases out of events. It captures this game, so input may be fed only while the game
        // lives or once another handler is set.
        Input::get().load_default_map();
        Input::get().release_all();
        Input::get().set_handler([this](const InputEvent& e) { events.push_back(e); });
        auto b = tree.make_child<Button>("BtnNew", "Mulai Baru");
        // The click leaves a mark a script can read back: hp becomes 1.
        b->on_pressed = [this] { hp = 1; };
        tree.make_child<Label>("LblTime", "08:00");
        // Only the parent is hidden, not the button in it. The console must look at the ancestors
        // to report BtnLoad as invisible and to refuse a click on it.
        auto hidden = tree.make_child<Control>("Hidden");
        hidden->hide();
        hidden->make_child<Button>("BtnLoad", "Lanjutkan");
        tree.make_child<HSlider>("SliderBgm")->max_value = 100;
        // Set on the root itself, which a script reaches with an empty path, as in prop::fuel.
        tree.set_prop("fuel", 12.5);
    }
    Node* root() override { return &tree; }
    void fixed_update(double) override { fixed++; }
    void frame_update(double) override { frames++; }
    // Empty because the handler set in the constructor already collects the events.
    void input(const InputEvent&) override {}
    // Both callbacks follow one contract: true with the value handled, or false with the reason in
    // err, which the console then prints.
    void register_console(Console& c) override {
        c.get_field = [this](const std::string& name, std::string& json, std::string& err) {
            if (name == "hp") {
                // std::to_string writes 100 as 100.000000, so the tests search for "hp = 100" as
                // the start of the number and leave the comparison itself to expect.
                json = std::to_string(hp);
                return true;
            }
            if (name == "player_pos") {
                json = "[1.0, 2.5, -3.0]";
                return true;
            }
            err = "unknown field " + name;
            return false;
        };
        c.set_field = [this](const std::string& name, const std::string& json, std::string& err) {
            if (name == "hp") {
                // std::stod throws on text that is no number. The case "set hp {oops" expects an
                // ordinary error line, so the console has to turn bad JSON away before it calls
                // this.
                hp = std::stod(json);
                return true;
            }
            err = "unknown field " + name;
            return false;
        };
    }
};

struct ScriptResult {
    int status;
    std::string out;
};

// Runs a script on a fresh console and returns its exit status with all it printed. The fields are
// registered first because get, set and expect go through them. The game is passed in, so the
// caller can look at its state afterwards.
ScriptResult run(FakeGame& g, const std::string& script) {
    Console c(g);
    g.register_console(c);
    std::istringstream in(script);
    std::ostringstream out;
    int status = c.run_script(in, out);
    return {status, out.str()};
}

}  // namespace

TEST(InputMap, KeyHoldsActionUntilReleaseAndDropsRepeats) {
    FakeGame g;
    Input& in = Input::get();
    InputEvent down;
    down.type = InputEvent::Type::Key;
    down.key = "W";
    down.pressed = true;
    in.feed(down);
    EXPECT_FLOAT_EQ(in.get_action_strength("move_up"), 1.0f);
    // The number of events for one press is not fixed here, since a key may also bring an action
    // event. Only growth after this point matters.
    size_t after_first = g.events.size();
    InputEvent repeat = down;
    repeat.echo = true;
    in.feed(repeat);
    in.feed(down);  // a second down without an up is a repeat too
    EXPECT_EQ(g.events.size(), after_first);
    InputEvent up = down;
    up.pressed = false;
    in.feed(up);
    EXPECT_FLOAT_EQ(in.get_action_strength("move_up"), 0.0f);
}

// An action stays pressed while any of its keys is down, so letting go of A must not stop the move
// that Left still holds.
TEST(InputMap, TwoKeysOfOneActionAndAnalogueStrength) {
    FakeGame g;
    Input& in = Input::get();
    InputEvent a;
    a.type = InputEvent::Type::Key;
    a.key = "A";
    a.pressed = true;
    InputEvent left = a;
    left.key = "Left";
    in.feed(a);
    in.feed(left);
    a.pressed = false;
    in.feed(a);
    EXPECT_TRUE(in.is_action_pressed("move_left"));  // Left is still down
    left.pressed = false;
    in.feed(left);
    EXPECT_FALSE(in.is_action_pressed("move_left"));
    in.set_action_strength("move_right", 0.4f);
    // The axis is the second action's strength less the first's: 0.4 - 0 here, as both left keys
    // are up.
    EXPECT_NEAR(in.get_axis("move_left", "move_right"), 0.4f, 1e-6);
    // Strengths above 1 are cut to 1.
    in.set_action_strength("move_right", 3.0f);
    EXPECT_FLOAT_EQ(in.get_action_strength("move_right"), 1.0f);
}

// Runs of blanks, also at either end, give no empty words, and the quotes are taken off the word
// they hold together.
TEST(ConsoleSplit, QuotesKeepWords) {
    auto w = console_split("  give  \"air kelapa\" 3 ");
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[1], "air kelapa");
}

TEST(ConsoleScript, EchoQueriesAndExpects) {
    FakeGame g;
    // The status is 0 only if no line fails, so each expect here is a check of its own. For
    // instance, 100 against 100.4 is off by 0.4, inside the tolerance of 0.5, and the position
    // matches although 1.0 is written as 1.
    ScriptResult r = run(g,
                         "# a comment\n"
                         "\n"
                         "echo hi there\n"
                         "get hp\n"
                         "expect hp == 100\n"
                         "expect hp ~= 100.4 0.5\n"
                         "expect player_pos ~= [1, 2.5, -3]\n"
                         "text LblTime\n"
                         "visible Hidden/BtnLoad\n"
                         "nodes Hidden\n"
                         "expect prop::fuel == 12.5\n"
                         "expect count:Hidden == 1\n"
                         "expect text:BtnNew == \"Mulai Baru\"\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("hi there\n"), std::string::npos);
    EXPECT_NE(r.out.find("hp = 100"), std::string::npos);
    EXPECT_NE(r.out.find("LblTime = \"08:00\""), std::string::npos);
    EXPECT_NE(r.out.find("Hidden/BtnLoad = false"), std::string::npos);
    EXPECT_NE(r.out.find("Hidden = [\"BtnLoad\"]"), std::string::npos);
}

TEST(ConsoleScript, RenderStatsAnswerFromTheLastFrames) {
    FakeGame g;
    // The statistics are shared by the whole program. They are cleared before, so that only this
    // one frame counts, and again afterwards for the tests that follow.
    FrameStats::get().reset();
    // With a single frame of 12 ms the mean, the median and the 95th percentile must all be 12.00.
    FrameStats::get().add({12.0, 140, 90000, 3});
    ScriptResult r = run(g, "get render_stats\n");
    FrameStats::get().reset();
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("render_stats = {\"frames\":1,\"mean_ms\":12.00,\"median_ms\":12.00,\"p95_ms\":12.00,"
                         "\"draw_calls\":140,\"triangles\":90000,\"ui_draw_calls\":3}\n"),
              std::string::npos)
        << r.out;
}

// A failed expect changes the exit status but doesn't stop the script, so the echo after it still
// runs.
TEST(ConsoleScript, FailedExpectPrintsFailAndExitsOne) {
    FakeGame g;
    ScriptResult r = run(g, "expect hp < 50\necho still running\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("FAIL line 1: hp is 100"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("expected < 50"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("still running"), std::string::npos);
}

TEST(ConsoleScript, ErrorsNameTheLineAndGoOn) {
    struct Case {
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"frobnicate 3", "unknown command 'frobnicate'"},
        {"step abc", "step needs a whole number"},
        {"step", "usage: step N"},
        {"click Nope", "no node Nope"},
        {"click Hidden/BtnLoad", "Hidden/BtnLoad is hidden"},
        {"click LblTime", "LblTime is not a button"},
        {"press fly", "unknown action fly"},
        {"set hp {oops", "not a JSON value"},
        {"get mana", "unknown field mana"},
        {"expect hp === 3", "unknown operator ==="},
        {"expect hp == nope", "not a JSON value"},
        {"wheel sideways", "wheel takes up or down"},
        {"touch poke 0 1 2", "touch takes press"},
    };
    for (const Case& c : cases) {
        // A fresh game for each case keeps state left by one bad line from affecting the next.
        FakeGame g;
        ScriptResult r = run(g, std::string("echo before\n") + c.line + "\necho after\n");
        EXPECT_EQ(r.status, 1) << c.line;
        EXPECT_NE(r.out.find(std::string("error line 2: ") + c.why), std::string::npos) << c.line << " -> " << r.out;
        EXPECT_NE(r.out.find("after"), std::string::npos) << c.line;
    }
}

TEST(ConsoleScript, StepsClicksSetsAndInput) {
    FakeGame g;
    ScriptResult r = run(g,
                         "step 3\n"
                         "wait 0.5\n"
                         "set hp 42.5\n"
                         "expect hp == 42.5\n"
                         "click BtnNew\n"
                         "expect hp == 1\n"
                         "slide SliderBgm 70\n"
                         "hold move_up 0.5\n"
                         "press interact\n"
                         "key 3\n"
                         "wheel up\n"
                         "touch press 1 100 600\n");
    EXPECT_EQ(r.status, 0) << r.out;
    // 3 steps plus 0.5 s at 60 steps a second make 33. The clicks, holds and key presses in the
    // script add none.
    EXPECT_EQ(g.fixed, 33);
    EXPECT_EQ(g.frames, 33);
    EXPECT_DOUBLE_EQ(g.tree.get_node_as<HSlider>("SliderBgm")->value(), 70);
    // A hold lasts until it is released, so the strength is still there after the script has
    // ended.
    EXPECT_FLOAT_EQ(Input::get().get_action_strength("move_up"), 0.5f);
    bool saw_interact = false, saw_key3 = false, saw_wheel = false, saw_touch = false;
    // Looks for each event anywhere in the list, because one command may send several, such as a
    // press and its release.
    for (auto& e : g.events) {
        saw_interact |= e.type == InputEvent::Type::Action && e.action == "interact" && e.pressed;
        saw_key3 |= e.type == InputEvent::Type::Key && e.key == "3" && e.pressed;
        saw_wheel |= e.type == InputEvent::Type::Wheel && e.wheel == 1;
        saw_touch |= e.type == InputEvent::Type::TouchPress && e.index == 1 && e.pos.y == 600.0f;
    }
    EXPECT_TRUE(saw_interact && saw_key3 && saw_wheel && saw_touch);
    EXPECT_FALSE(Input::get().is_action_pressed("interact"));  // press releases at once
}

// Values are compared as JSON, not as text: 5 equals 5.0, and the order of an object's keys
// doesn't matter.
TEST(ConsoleCompare, NumbersArraysAndOrder) {
    std::string err;
    EXPECT_TRUE(Console::json_compare("5", "==", "5.0", 0, err));
    EXPECT_TRUE(Console::json_compare("{\"a\":1,\"b\":2}", "==", "{\"b\":2,\"a\":1}", 0, err));
    EXPECT_FALSE(Console::json_compare("[1,2]", "==", "[1,2,3]", 0, err));
    EXPECT_TRUE(Console::json_compare("\"MENU\"", "!=", "\"PLAYING\"", 0, err));
    // The elements differ by 0.05 and 0.04, within 0.1 but not within 0.01.
    EXPECT_TRUE(Console::json_compare("[1.0, 2.0]", "~=", "[1.05, 1.96]", 0.1, err));
    EXPECT_FALSE(Console::json_compare("[1.0, 2.0]", "~=", "[1.05, 1.96]", 0.01, err));
    EXPECT_TRUE(Console::json_compare("3", ">=", "3", 0, err));
    // A comparison that is merely false, like the arrays of unequal length above, leaves err
    // empty. Only one that makes no sense, such as ordering true against 3, fills it, so a caller
    // can tell the two apart.
    EXPECT_TRUE(err.empty());
    EXPECT_FALSE(Console::json_compare("true", "<", "3", 0, err));
    EXPECT_FALSE(err.empty());
}
