// The console language shared by scripts, standard input and the in-game console.
#include "engine/base/console.h"
#include "engine/audio/audio.h"
#include "engine/base/frame_stats.h"
#include "engine/base/game_host.h"
#include "engine/base/json_depth.h"
#include "engine/base/rng.h"
#include "engine/base/timers.h"
#include "engine/input/input.h"
#include "engine/input/pad_map.h"
#include "engine/scene/node3d.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_focus.h"
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

using json = nlohmann::ordered_json;

// Values on a line nest no deeper than this: comparing and printing them recurse on their depth.
static constexpr int MAX_VALUE_DEPTH = 32;

// Walks the line once, with cur as the word being built and any telling whether a word has begun.
// Runs of blanks add no empty words, because any is still false at the second blank.
std::vector<std::string> console_split(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : line) {
        // A quote is dropped from the word and only switches whether blanks split. It also sets
        // any, so an empty pair counts as an argument: a "" b gives three words, the middle one
        // empty, and a"b c" gives the single word ab c.
        if (c == '"') {
            quoted = !quoted;
            any = true;
            continue;
        }
        if (!quoted && (c == ' ' || c == '\t')) {
            if (any) out.push_back(cur);
            cur.clear();
            any = false;
            continue;
        }
        cur += c;
        any = true;
    }
    // The last word has no blank after it to push it out. An unclosed quote ends here too, with
    // the rest of the line as one word.
    if (any) out.push_back(cur);
    return out;
}

std::string Console::json_quote(const std::string& s) {
    // With the replace handler, bytes that are not valid UTF-8 come out as the replacement
    // character. The default handler would throw, and a broken label text would then fail the
    // command that reads it.
    return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

static json variant_to_json(const Variant& v) {
    return std::visit(
        [](auto&& x) -> json {
            using T = std::decay_t<decltype(x)>;
            // The empty variant becomes null, a vector a three-number array and a string list an
            // array of strings, so a script can compare each of them with plain JSON. The
            // remaining types go through the library's own conversion.
            if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
            else if constexpr (std::is_same_v<T, Vector3>) return json::array({x.x, x.y, x.z});
            else if constexpr (std::is_same_v<T, StringList>) {
                json a = json::array();
                for (auto& s : x) a.push_back(s);
                return a;
            } else return json(x);
        },
        v);
}

static std::string dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

std::string Console::property_json(const Node* node, const std::string& key) {
    // A missing node and a missing key both read as null, the same text an empty variant gives, so
    // a caller that must tell them apart has to look the node up first, as get_value does.
    if (!node || !node->has_prop(key)) return "null";
    return dump(variant_to_json(node->get_prop(key)));
}

std::string Console::node_props_json(const Node* node) {
    if (!node) return "null";
    // The ordered json type keeps insertion order, so for a 3D node the position comes first and
    // the props follow in the order of their container. A prop that is itself named pos replaces
    // the computed position, since it is written later.
    json o = json::object();
    if (auto n3 = dynamic_cast<const Node3D*>(node)) {
        Vector3 p = n3->global_position();
        o["pos"] = json::array({p.x, p.y, p.z});
    }
    for (auto& [k, v] : node->props) o[k] = variant_to_json(v);
    return dump(o);
}

// Walks both values together and applies the tolerance to each pair of numbers, however deep. With
// a tolerance of 0.1, [1, 2] and [1.05, 2] are close, while [1, 2] and [1, 2, 0] are not, because
// sizes must match. It recurses on depth, so callers bound the nesting first.
static bool numbers_close(const json& a, const json& b, double tol) {
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= tol;
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); i++)
            if (!numbers_close(a[i], b[i], tol)) return false;
        return true;
    }
    // Objects are matched by key, because the ordered type's own == also compares the order of the
    // keys. Equal sizes plus each key of a being found in b is enough to show that both hold the
    // same keys.
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !numbers_close(it.value(), b[it.key()], tol)) return false;
        return true;
    }
    // Strings, booleans, nulls and pairs of different kinds land here and must match exactly, so 1
    // is not close to true or to "1" whatever the tolerance is.
    return a == b;
}

// Equality where 5 and 5.0 are the same number and object key order does not matter.
static bool same(const json& a, const json& b) { return numbers_close(a, b, 0.0); }

// A false result has two meanings: with err filled the comparison could not be made, with err
// untouched it was made and does not hold. Callers should pass an empty err and look at it before
// they trust the result, as expect does.
bool Console::json_compare(const std::string& actual, const std::string& op, const std::string& expected, double tol,
                           std::string& err) {
    if (!json_depth_within(actual, MAX_VALUE_DEPTH) || !json_depth_within(expected, MAX_VALUE_DEPTH)) {
        err = "values nest at most " + std::to_string(MAX_VALUE_DEPTH) + " deep";
        return false;
    }
    json a, e;
    try {
        // The two sides are parsed apart so that the message tells which one was unreadable: the
        // value read from the game or the one written in the script.
        a = json::parse(actual);
    } catch (const std::exception&) {
        err = "cannot read value " + actual;
        return false;
    }
    try {
        e = json::parse(expected);
    } catch (const std::exception&) {
        err = "not a JSON value: " + expected;
        return false;
    }
    if (op == "==") return same(a, e);
    if (op == "!=") return !same(a, e);
    if (op == "~=") return numbers_close(a, e, tol);
    if (op == "<" || op == "<=" || op == ">" || op == ">=") {
        // Ordering is defined for two numbers or two strings only. Mixed kinds, arrays, objects,
        // booleans and null give an error instead of an arbitrary order.
        bool nums = a.is_number() && e.is_number(), strs = a.is_string() && e.is_string();
        if (!nums && !strs) {
            err = "cannot order " + dump(a) + " and " + dump(e);
            return false;
        }
        int c;
        if (nums) {
            double x = a.get<double>(), y = e.get<double>();
            c = x < y ? -1 : (x > y ? 1 : 0);
        } else {
            // Strings order by their characters, not by any number they spell: "10" comes before
            // "9", though 10 > 9 as numbers. The result is cut to -1, 0 or 1 so that both kinds
            // share the tests below.
            c = a.get<std::string>().compare(e.get<std::string>());
            c = c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        if (op == "<") return c < 0;
        if (op == "<=") return c <= 0;
        if (op == ">") return c > 0;
        return c >= 0;
    }
    err = "unknown operator " + op;
    return false;
}

// The default stepper runs one fixed step and then one frame, both with the same delta, so step 2
// gives fixed, frame, fixed, frame. It and many of the handlers capture this, so the console must
// stay at one address and the host must outlive it.
Console::Console(GameHost& host) : host_(host) {
    step_frames = [this](int n) {
        for (int i = 0; i < n; i++) {
            run_fixed_step(host_, FIXED_DELTA);
            run_frame(host_, FIXED_DELTA);
        }
    };
    register_builtins();
}

// Registering a name again replaces its handler, so a command added after construction can take
// the place of a built-in one.
void Console::register_command(const std::string& name, Handler handler) { commands_[name] = std::move(handler); }

static bool parse_int(const std::string& s, int& out) {
    try {
        size_t used = 0;
        // stoi stops at the first character that does not fit, so the count of used characters
        // must equal the length: "12" passes and "12x" or "1.5" does not. Empty or overflowing
        // text throws and also ends as false. out may have been written even then, so use it only
        // after true.
        out = std::stoi(s, &used);
        return used == s.size();
    } catch (...) { return false; }
}

static bool parse_real(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        // stod also reads words such as inf and nan. The finite test turns them away, so the range
        // checks in the commands work on real numbers; a nan would slip through tests like s < 0.
        return used == s.size() && std::isfinite(out);
    } catch (...) { return false; }
}

// The built-in names and prefixes are tried before get_field, so a game field with the same name
// cannot be reached here. On success out holds JSON text, which json_compare can parse; on failure
// err says what was not found.
bool Console::get_value(const std::string& name, std::string& out, std::string& err) {
    Node* root = host_.root();
    auto starts = [&](const char* p) { return name.rfind(p, 0) == 0; };
    if (name == "render_stats") {
        out = FrameStats::get().json();
        return true;
    }
    if (starts("text:")) {
        // The number in substr is the length of the prefix just matched, here the 5 characters of
        // text:. Each branch below has its own, and it must change together with the prefix.
        Node* n = root->get_node(name.substr(5));
        if (auto l = dynamic_cast<Label*>(n)) {
            out = json_quote(l->text);
            return true;
        }
        if (auto b = dynamic_cast<Button*>(n)) {
            out = json_quote(b->text);
            return true;
        }
        // One message for a path that leads nowhere and another for a node that is neither a label
        // nor a button, so a typo in a script is easy to tell from a wrong node.
        err = n ? "no text at " + name.substr(5) : "no node " + name.substr(5);
        return false;
    }
    if (starts("visible:")) {
        Node* n = root->get_node(name.substr(8));
        if (!n) {
            err = "no node " + name.substr(8);
            return false;
        }
        out = n->is_visible_in_tree() ? "true" : "false";
        return true;
    }
    if (starts("count:")) {
        Node* n = root->get_node(name.substr(6));
        if (!n) {
            err = "no node " + name.substr(6);
            return false;
        }
        out = std::to_string(n->child_count());
        return true;
    }
    if (starts("screen_rect:")) {
        // Where the control was last drawn, in window pixels: what a real pointer must hit.
        auto c = dynamic_cast<Control*>(root->get_node(name.substr(12)));
        if (!c) {
            err = "no control " + name.substr(12);
            return false;
        }
        const UiViewport& vp = UiDrawer::get().viewport();
        // Both corners are mapped to the window and then subtracted, so the width and height come
        // out in window pixels too and not in the control's own units.
        glm::vec2 a = vp.to_window(c->global_pos), b = vp.to_window(c->global_pos + c->global_size);
        out = dump(json::array({a.x, a.y, b.x - a.x, b.y - a.y}));
        return true;
    }
    if (starts("prop:")) {
        // The last colon splits path from key, so a path may hold colons but a key may not. In
        // prop:A/B:hp the colon is at 10, giving path A/B and key hp. In prop:hp the only colon is
        // the prefix's own at 4, which is below 5 and refused.
        size_t colon = name.rfind(':');
        if (colon < 5) {
            err = "prop needs PATH:KEY";
            return false;
        }  // an empty PATH is the controller
        Node* n = root->get_node(name.substr(5, colon - 5));
        if (!n) {
            err = "no node " + name.substr(5, colon - 5);
            return false;
        }
        out = property_json(n, name.substr(colon + 1));
        return true;
    }
    // The scale is rounded to four decimals before it is printed. Widening a float such as 1.1f to
    // double gives about 1.10000002, and an exact == in a script would fail on that tail.
    if (name == "ui_scale") {
        // The player's interface size (the settings' slider), 1 as designed.
        out = dump(json(std::round(double(ui_scale()) * 1e4) / 1e4));
        return true;
    }
    if (name == "ui_focus") {
        // The control that holds the focus ring, by its path; null when no menu or panel is open.
        std::string path = UiFocus::get().root ? UiFocus::get().focused_path() : "";
        out = path.empty() ? "null" : json_quote(path);
        return true;
    }
    // Names the console does not know go to the game's hook. The hook may be unset, and calling an
    // empty one would throw, so that case gets its own message.
    if (!get_field) {
        err = "no field " + name;
        return false;
    }
    return get_field(name, out, err);
}

// Fills err only when it returns null, so handlers can return false straight away without writing
// a message.
static Node* need_node(Node* root, const std::string& path, std::string& err) {
    Node* n = root->get_node(path);
    if (!n) err = "no node " + path;
    return n;
}

namespace {

// Checks for too few words only; extra words pass, and each handler decides whether to read them.
// Handlers must call it before touching a[0], since the list may be empty.
bool need(const std::vector<std::string>& a, size_t n, std::string& err, const char* usage) {
    if (a.size() < n) {
        err = std::string("usage: ") + usage;
        return false;
    }
    return true;
}

// A release carries strength 0 whatever the caller passed, so an action that is up cannot keep a
// leftover strength in its event.
void action_event(const std::string& action, bool pressed, float strength) {
    InputEvent ev;
    ev.type = InputEvent::Type::Action;
    ev.action = action;
    ev.pressed = pressed;
    ev.strength = pressed ? strength : 0.0f;
    Input::get().feed(ev);
}

// Handlers ask this first so that a misspelt action is an error in the script rather than an event
// that matches nothing in the key map.
bool known_action(const std::string& a) { return Input::get().key_map().count(a) != 0; }

}  // namespace

void Console::register_builtins() {
    register_step_commands();
    register_input_commands();
    register_pointer_commands();
    register_query_commands();
}

// echo, step and wait: the script's own pace.
void Console::register_step_commands() {
    register_command("echo", [](auto&, const std::string& rest, std::ostream& out, std::string&) {
        out << rest << "\n";
        return true;
    });
    register_command("step", [this](auto& a, auto&, std::ostream&, std::string& err) {
        int n;
        if (!need(a, 1, err, "step N")) return false;
        if (!parse_int(a[0], n) || n < 0) {
            err = "step needs a whole number >= 0, not " + a[0];
            return false;
        }
        // The limit keeps one line from running the game for an unbounded time. It is tested
        // before the first update, so a refused step changes nothing.
        if (n > max_step_frames) {
            err = "step takes at most " + std::to_string(max_step_frames) + " updates, not " + a[0];
            return false;
        }
        // The member is looked up when the command runs, not when it is registered, so a stepper
        // assigned after construction is the one that step and wait use.
        step_frames(n);
        return true;
    });
    register_command("wait", [this](auto& a, auto&, std::ostream&, std::string& err) {
        double s;
        if (!need(a, 1, err, "wait S")) return false;
        if (!parse_real(a[0], s) || s < 0) {
            err = "wait needs seconds >= 0, not " + a[0];
            return false;
        }
        // The limit is compared as a double before the conversion to a whole number, because a
        // huge value such as 1e300 does not fit an int.
        if (s * 60.0 > double(max_step_frames)) {
            err = "wait takes at most " + std::to_string(max_step_frames / 60) + " seconds, not " + a[0];
            return false;
        }
        // Seconds become updates at 60 a second, rounded to the nearest: 0.5 gives 30, 0.01 gives
        // 0.6 and so 1, and 0.005 gives 0.3 and so none at all.
        step_frames(int(std::lround(s * 60.0)));
        return true;
    });
}

// Actions, keys, the pad, focus, the quit request, the wheel and touches, fed as the window would.
void Console::register_input_commands() {
    register_command("press", [](auto& a, auto&, std::ostream&, std::string& err) {
        if (!need(a, 1, err, "press ACTION")) return false;
        if (!known_action(a[0])) {
            err = "unknown action " + a[0];
            return false;
        }
        // Both events are fed with no update between them, so the action is already released when
        // the next step runs. To keep it down over several steps, a script uses hold, step and
        // release.
        action_event(a[0], true, 1.0f);
        action_event(a[0], false, 0.0f);
        return true;
    });
    register_command("hold", [](auto& a, auto&, std::ostream&, std::string& err) {
        if (!need(a, 1, err, "hold ACTION [STRENGTH]")) return false;
        if (!known_action(a[0])) {
            err = "unknown action " + a[0];
            return false;
        }
        double s = 1.0;
        // Strength is optional and defaults to full. Zero is refused because it would be a press
        // with no strength; letting go is the release command's work.
        if (a.size() > 1 && (!parse_real(a[1], s) || s <= 0.0 || s > 1.0)) {
            err = "strength must be in (0, 1], not " + a[1];
            return false;
        }
        action_event(a[0], true, float(s));
        return true;
    });
    register_command("release", [](auto& a, auto&, std::ostream&, std::string& err) {
        if (!need(a, 1, err, "release ACTION")) return false;
        if (!known_action(a[0])) {
            err = "unknown action " + a[0];
            return false;
        }
        action_event(a[0], false, 0.0f);
        return true;
    });
    register_command("key", [](auto& a, const std::string& rest, std::ostream&, std::string& err) {
        if (!need(a, 1, err, "key K")) return false;
        InputEvent ev;
        ev.type = InputEvent::Type::Key;
        ev.key = rest;  // SDL names may hold spaces ("Left Shift")
        // A single lower-case letter is raised to its capital, so key w and key W send the same
        // event. Longer names pass unchanged and must be spelt as the key map has them.
        if (ev.key.size() == 1 && ev.key[0] >= 'a' && ev.key[0] <= 'z') ev.key[0] = char(ev.key[0] - 'a' + 'A');
        ev.pressed = true;
        Input::get().feed(ev);
        ev.pressed = false;
        Input::get().feed(ev);
        return true;
    });
    register_command("pad", [](auto& a, auto&, std::ostream&, std::string& err) {
        if (!need(a, 1, err, "pad BUTTON [down|up]")) return false;
        if (!pad_map::is_button(a[0])) {
            err = "unknown pad button " + a[0] + " (" + pad_map::button_names() + ")";
            return false;
        }
        if (a.size() > 1 && a[1] != "down" && a[1] != "up") {
            err = "pad takes down or up, not " + a[1];
            return false;
        }
        InputEvent ev;
        ev.type = InputEvent::Type::PadButton;
        ev.key = a[0];
        // With down or up only that half is fed, so a button can stay down over several steps.
        // Without a second word the press and the release follow each other at once.
        if (a.size() > 1) {
            ev.pressed = a[1] == "down";
            Input::get().feed(ev);
            return true;
        }
        ev.pressed = true;
        Input::get().feed(ev);
        ev.pressed = false;
        Input::get().feed(ev);
        return true;
    });
    register_command("pad_axis", [](auto& a, auto&, std::ostream&, std::string& err) {
        if (!need(a, 2, err, "pad_axis AXIS VALUE")) return false;
        if (!pad_map::is_axis(a[0])) {
            err = "unknown pad axis " + a[0] + " (" + pad_map::axis_names() + ")";
            return false;
        }
        double v;
        // The value is refused outside the range rather than clamped. One event is fed, with no
        // return to the centre, so a script sends pad_axis AXIS 0 to let the stick go.
        if (!parse_real(a[1], v) || v < -1.0 || v > 1.0) {
            err = "pad_axis needs a value in [-1, 1], not " + a[1];
            return false;
        }
        InputEvent ev;
        ev.type = InputEvent::Type::PadAxis;
        ev.key = a[0];
        ev.strength = float(v);
        Input::get().feed(ev);
        return true;
    });
    // The game's random source from here on, as --seed gives it at start: a page that sat in its
    // menu for a while replays a script as a fresh headless run does.
    register_command("seed", [](auto& a, auto&, std::ostream&, std::string& err) {
        if (!need(a, 1, err, "seed N")) return false;
        char* end = nullptr;
        unsigned long long v = std::strtoull(a[0].c_str(), &end, 10);
        // strtoull accepts a leading minus and wraps it round, so -1 would become the largest
        // 64-bit number; that is why the sign is tested by hand. A non-empty remainder at end
        // catches text such as 12x.
        if (a[0].empty() || *end || a[0][0] == '-') {
            err = "seed takes a whole number, not " + a[0];
            return false;
        }
        Rng::global().seed(v);
        return true;
    });
    register_command("focus", [this](auto& a, auto&, std::ostream&, std::string& err) {
        if (!need(a, 1, err, "focus lost|gained")) return false;
        if (a[0] != "lost" && a[0] != "gained") {
            err = "focus takes lost or gained, not " + a[0];
            return false;
        }
        // Focus goes straight to the host's handling and not through Input::feed as the commands
        // around it do.
        focus_changed(host_, a[0] == "gained");
        return true;
    });
    // The window's close request, as the close button, SIGTERM and SIGINT make it. A script goes
    // on after it, so it can look at what the quit left behind.
    register_command("quit", [this](auto&, auto&, std::ostream&, std::string&) {
        host_.request_quit();
        return true;
    });
    // A drag with the right mouse button over the world, as one press, one move and one release.
    register_command("drag_right", [](auto& a, auto&, std::ostream&, std::string& err) {
        if (!need(a, 2, err, "drag_right DX DY")) return false;
        double dx, dy;
        if (!parse_real(a[0], dx) || !parse_real(a[1], dy)) {
            err = "drag_right needs numbers, in design pixels";
            return false;
        }
        InputEvent ev;
        ev.type = InputEvent::Type::MouseButton;
        ev.index = 3;
        ev.pressed = true;
        ev.pos = Input::get().mouse_pos;
        Input::get().feed(ev);
        InputEvent move;
        move.type = InputEvent::Type::MouseMotion;
        move.pos = Input::get().mouse_pos;
        // The drag is carried by relative alone; the position stays at the current mouse position
        // in all three events. The order matters: the motion has to arrive while the button is
        // down.
        move.relative = glm::vec2(float(dx), float(dy));
        Input::get().feed(move);
        ev.pressed = false;
        Input::get().feed(ev);
        return true;
    });
    register_command("wheel", [](auto& a, auto&, std::ostream&, std::string& err) {
        if (!need(a, 1, err, "wheel up|down")) return false;
        if (a[0] != "up" && a[0] != "down") {
            err = "wheel takes up or down, not " + a[0];
            return false;
        }
        InputEvent ev;
        ev.type = InputEvent::Type::Wheel;
        ev.wheel = a[0] == "up" ? 1 : -1;
        Input::get().feed(ev);
        return true;
    });
    register_command("touch", [](auto& a, auto&, std::ostream&, std::string& err) {
        if (!need(a, 4, err, "touch press|drag|release INDEX X Y")) return false;
        InputEvent ev;
        if (a[0] == "press") ev.type = InputEvent::Type::TouchPress;
        else if (a[0] == "drag") ev.type = InputEvent::Type::TouchDrag;
        else if (a[0] == "release") ev.type = InputEvent::Type::TouchRelease;
        else {
            err = "touch takes press, drag or release, not " + a[0];
            return false;
        }
        double x, y;
        // The index names the finger, so two touches can be open at once if a script gives them
        // different numbers. It must be the same in press, drag and release for the three to
        // belong together.
        if (!parse_int(a[1], ev.index) || ev.index < 0) {
            err = "bad touch index " + a[1];
            return false;
        }
        // screen points: a little past any screen's edge at most, so the stick's sums stay numbers
        if (!parse_real(a[2], x) || !parse_real(a[3], y) || std::fabs(x) > 100000.0 || std::fabs(y) > 100000.0) {
            err = "bad touch position";
            return false;
        }
        ev.pos = glm::vec2(float(x), float(y));
        // A drag counts as pressed, since the finger is still on the screen; only the release is
        // not.
        ev.pressed = ev.type != InputEvent::Type::TouchRelease;
        Input::get().feed(ev);
        return true;
    });
}

// Clicks, slides and hovers on controls by their path.
void Console::register_pointer_commands() {
    register_command("click", [this](auto& a, auto&, std::ostream&, std::string& err) {
        if (!need(a, 1, err, "click PATH")) return false;
        Node* n = need_node(host_.root(), a[0], err);
        if (!n) return false;
        auto b = dynamic_cast<Button*>(n);
        if (!b) {
            err = a[0] + " is not a button";
            return false;
        }
        // press() is called on the button itself with no pointer position, so visibility and the
        // disabled flag are checked here first. A script then gets an error for a button that a
        // player could not use.
        if (!b->is_visible_in_tree()) {
            err = a[0] + " is hidden";
            return false;
        }
        if (b->disabled) {
            err = a[0] + " is disabled";
            return false;
        }
        b->press();
        return true;
    });
    register_command("slide", [this](auto& a, auto&, std::ostream&, std::string& err) {
        if (!need(a, 2, err, "slide PATH VALUE")) return false;
        Node* n = need_node(host_.root(), a[0], err);
        if (!n) return false;
        auto s = dynamic_cast<HSlider*>(n);
        if (!s) {
            err = a[0] + " is not a slider";
            return false;
        }
        double v;
        if (!parse_real(a[1], v)) {
            err = "bad slider value " + a[1];
            return false;
        }
        // The number is handed over as written; only that it is finite has been checked, not that
        // it lies in the slider's range.
        s->set_value(v);
        return true;
    });
    register_command("hover", [this](auto& a, auto&, std::ostream&, std::string& err) {
        if (!need(a, 1, err, "hover PATH")) return false;
        Node* n = need_node(host_.root(), a[0], err);
        if (!n) return false;
        auto c = dynamic_cast<Control*>(n);
        if (!c) {
            err = a[0] + " is not a control";
            return false;
        }
        // Sets the flag and calls the callback directly, without feeding a motion event. Controls
        // that are not buttons, and buttons with no callback, only get the flag.
        c->hovered = true;
        if (auto b = dynamic_cast<Button*>(c); b && b->on_hover) b->on_hover();
        return true;
    });
}

// get, set, text, visible, nodes, sounds and expect: reading and checking the state.
void Console::register_query_commands() {
    register_command("get", [this](auto& a, auto&, std::ostream& out, std::string& err) {
        if (!need(a, 1, err, "get NAME")) return false;
        std::string v;
        if (!get_value(a[0], v, err)) return false;
        out << a[0] << " = " << v << "\n";
        return true;
    });
    register_command("set", [this](auto& a, const std::string& rest, std::ostream&, std::string& err) {
        if (!need(a, 2, err, "set NAME JSON")) return false;
        // The value is cut from the raw text after the name, because splitting into words removes
        // the quotes JSON needs. For set title "a b" the second word is a b, which is no JSON,
        // while the raw rest is still "a b" in quotes.
        std::string value = rest.substr(rest.find(a[0]) + a[0].size());
        size_t first = value.find_first_not_of(" \t");
        value = first == std::string::npos ? "" : value.substr(first);
        if (!json_depth_within(value, MAX_VALUE_DEPTH)) {
            err = "values nest at most " + std::to_string(MAX_VALUE_DEPTH) + " deep";
            return false;
        }
        // Only checks that the text is valid JSON. The hook receives the text itself, so turning
        // it into the field's type is the hook's part, and it reports its own errors through err.
        if (!json::accept(value)) {
            err = "not a JSON value: " + value;
            return false;
        }
        if (!set_field) {
            err = "no field " + a[0];
            return false;
        }
        return set_field(a[0], value, err);
    });
    // Builds a handler that does the shared work of checking the argument and finding the node, so
    // fn is called only with a node that exists. usage is kept as a bare pointer, so it must be a
    // string literal or live as long as the command.
    auto path_query = [this](const char* usage,
                             std::function<bool(Node*, const std::string&, std::ostream&, std::string&)> fn) {
        return [this, usage, fn](auto& a, auto&, std::ostream& out, std::string& err) {
            if (!need(a, 1, err, usage)) return false;
            Node* n = need_node(host_.root(), a[0], err);
            return n && fn(n, a[0], out, err);
        };
    };
    register_command("text",
                     path_query("text PATH", [](Node* n, const std::string& p, std::ostream& out, std::string& err) {
                         if (auto l = dynamic_cast<Label*>(n)) {
                             out << p << " = " << json_quote(l->text) << "\n";
                             return true;
                         }
                         if (auto b = dynamic_cast<Button*>(n)) {
                             out << p << " = " << json_quote(b->text) << "\n";
                             return true;
                         }
                         err = p + " has no text";
                         return false;
                     }));
    register_command("visible",
                     path_query("visible PATH", [](Node* n, const std::string& p, std::ostream& out, std::string&) {
                         out << p << " = " << (n->is_visible_in_tree() ? "true" : "false") << "\n";
                         return true;
                     }));
    register_command("nodes",
                     path_query("nodes PATH", [](Node* n, const std::string& p, std::ostream& out, std::string&) {
                         json a = json::array();
                         // Gives the names in child order, so a script that compares the whole
                         // list also checks the order. A node without children prints an empty
                         // array.
                         for (int i = 0; i < n->child_count(); i++) a.push_back(n->child(i)->name());
                         out << p << " = " << dump(a) << "\n";
                         return true;
                     }));
    register_command("sounds", [](auto&, auto&, std::ostream& out, std::string&) {
        for (auto& s : AudioSystem::get().take_played()) out << "sound " << s << "\n";
        return true;
    });
    register_command("expect", [this](auto& a, const std::string& rest, std::ostream& out, std::string& err) {
        if (!need(a, 3, err, "expect NAME OP JSON [TOL]")) return false;
        static const char* ops[] = {"==", "!=", "<", "<=", ">", ">=", "~="};
        bool op_ok = false;
        // The operator is checked before the value is read, and this list must match what
        // json_compare handles: one missing here is refused, and one missing there ends as an
        // unknown operator.
        for (auto o : ops) op_ok = op_ok || a[1] == o;
        if (!op_ok) {
            err = "unknown operator " + a[1];
            return false;
        }
        // The expected value is the rest after OP; a trailing number is the tolerance when the
        // whole rest is not one JSON value.
        size_t at = rest.find(a[0]);
        // The search for the operator starts after the name, so a name that contains the same
        // characters is not taken for it. As in set, the value is cut from the raw text to keep
        // its quotes and inner blanks.
        at = rest.find(a[1], at + a[0].size()) + a[1].size();
        std::string expected = rest.substr(at);
        size_t first = expected.find_first_not_of(" \t");
        expected = first == std::string::npos ? "" : expected.substr(first);
        while (!expected.empty() && (expected.back() == ' ' || expected.back() == '\t')) expected.pop_back();
        if (!json_depth_within(expected, MAX_VALUE_DEPTH)) {
            err = "values nest at most " + std::to_string(MAX_VALUE_DEPTH) + " deep";
            return false;
        }
        // The default tolerance matters only for ~=; the other operators ignore it, and ==
        // compares numbers exactly.
        double tol = 1e-6;
        bool whole = true;
        // The whole rest is tried first, so the blank in [1, 2] does not split it. In 1.5 0.1 the
        // whole is not one value, so the last blank splits it into the value 1.5 and the tolerance
        // 0.1, and an actual 1.45 then passes with ~=.
        whole = json::accept(expected);
        if (!whole) {
            size_t sp = expected.find_last_of(" \t");
            double t;
            if (sp == std::string::npos || !parse_real(expected.substr(sp + 1), t)) {
                err = "not a JSON value: " + expected;
                return false;
            }
            tol = t;
            expected = expected.substr(0, sp);
            if (!json::accept(expected)) {
                err = "not a JSON value: " + expected;
                return false;
            }
        }
        std::string actual;
        if (!get_value(a[0], actual, err)) return false;
        std::string cmp_err;
        // A separate error string keeps a comparison that could not be made apart from one that
        // did not hold: the first is reported as an error, the second as a FAIL line.
        bool holds = json_compare(actual, a[1], expected, tol, cmp_err);
        if (!cmp_err.empty()) {
            err = cmp_err;
            return false;
        }
        if (!holds) {
            err.clear();
            out << "FAIL line " << current_line_ << ": " << a[0] << " is " << actual << ", expected " << a[1] << " "
                << expected << "\n";
            // The FAIL line is already written, with both values in it. The flag tells run_line
            // not to add a second, generic error line for the same failure.
            expect_failed_ = true;
            return false;
        }
        return true;
    });
}

// Runs one line and returns whether it succeeded. failed_ is set on failure and not cleared here,
// so one bad line marks the whole run even when the later ones pass.
bool Console::run_line(const std::string& raw, int line_no, std::ostream& out) {
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    // Blank lines and lines whose first visible character is # count as success and leave at once.
    // A # further along is ordinary text, so a comment cannot follow a command.
    if (first == std::string::npos || line[first] == '#') return true;
    line = line.substr(first);
    size_t sp = line.find_first_of(" \t");
    std::string cmd = line.substr(0, sp);
    std::string rest;
    if (sp != std::string::npos) {
        size_t r = line.find_first_not_of(" \t", sp);
        if (r != std::string::npos) rest = line.substr(r);
    }
    // A handler gets the arguments in two forms: split words with the quotes removed, and the raw
    // rest for commands that need the text as typed, such as echo, key, set and expect.
    std::vector<std::string> args = console_split(rest);
    current_line_ = line_no;
    auto it = commands_.find(cmd);
    if (it == commands_.end()) {
        out << "error line " << line_no << ": unknown command '" << cmd << "'\n";
        failed_ = true;
        return false;
    }
    std::string err;
    // Cleared before each command, or a failed expect would silence the error message of a later
    // line.
    expect_failed_ = false;
    bool ok = false;
    try {
        ok = it->second(args, rest, out, err);
    } catch (const std::exception& e) { err = std::string("failed: ") + e.what(); }
    if (!ok) {
        failed_ = true;
        if (!expect_failed_) out << "error line " << line_no << ": " << (err.empty() ? "failed" : err) << "\n";
    }
    // Runs after a failed command as well, but not after blank lines, comments or unknown
    // commands, which have returned by now.
    host_.flush_changes();  // the next line reads the panels as a player would see them
    out.flush();
    return ok;
}

// Asks should_stop, when one is set, before it reads each line, and carries on after lines that
// fail, so one run shows all the failures it reaches. Skipped lines are counted too, which keeps
// the reported numbers equal to those in the script. The result is 1 if any line failed, including
// lines run earlier on this console.
int Console::run_script(std::istream& in, std::ostream& out) {
    std::string line;
    int n = 0;
    while (!(should_stop && should_stop()) && std::getline(in, line)) run_line(line, ++n, out);
    return failed_ ? 1 : 0;
}
