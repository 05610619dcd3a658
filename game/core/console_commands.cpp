// The game's console commands: world control (new, continue, retry, menu), give, tp, spawn, clear_animals,
// clear_chickens, save,
// load, the toast and popup journals, and dump.
#include "engine/base/console.h"
#include "engine/physics/physics.h"
#include "engine/scene/camera3d.h"
#include "game/core/main_survival.h"
#include "game/creatures/chicken.h"
#include "game/items/item_db.h"
#include "game/world/world_box.h"
#include <cmath>
#include <cstdio>

using Args = std::vector<std::string>;

// Gives a Console its text commands and its field hooks, with handlers that act on MainSurvival. A
// handler returns true, or fills err and returns false; arguments are parsed and range-checked
// before the world is touched, and a number must use up its whole argument. Toasts and popups take
// a second path: the _note functions add them to bounded journals, which the toasts and popups
// commands print and empty. The handlers capture this, so the controller must outlive their use.
static bool parse_int(const std::string& s, int& out) {
    try {
        size_t used = 0;
        out = std::stoi(s, &used);
        return used == s.size();
    } catch (...) { return false; }
}

// std::stod accepts "nan" and "inf", so the finite test is needed on top of the length test. For
// "12abc" it uses 2 of 5 characters and the result is false. The output may already be written by
// then, so callers must read it only on true.
static bool parse_real(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) { return false; }
}

// Positions from a console line must lie in the world: far outside it the numbers of the step
// (heights, distances, the physics grid) stop being numbers.
static bool in_world(double x, double z, const char* cmd, std::string& err) {
    if (world_box::holds_xz(x, z)) return true;
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s: x must lie in [%g, %g] and z in [%g, %g]", cmd, world_box::MIN_X,
                  world_box::MAX_X, world_box::MIN_Z, world_box::MAX_Z);
    err = buf;
    return false;
}

// The journals keep what the console has not read yet; a game played without a console keeps
// only the latest few.
static constexpr size_t JOURNAL_LIMIT = 256;

static void journal_add(std::vector<MainSurvival::ConsoleNote>& journal, const std::string& text,
                        const std::string& col) {
    if (journal.capacity() < JOURNAL_LIMIT) journal.reserve(JOURNAL_LIMIT);  // full size once, not by doubling
    // The oldest note makes room: 256 entries drop to 255 and the new one brings them back to 256.
    // The erase shifts the rest along, a cost the limit keeps bounded.
    if (journal.size() >= JOURNAL_LIMIT) journal.erase(journal.begin());
    journal.push_back({text, col});
}

// last_toast and toast_count stand apart from the journal: printing the journal empties it but
// leaves both as they are.
void MainSurvival::_note_toast_for_console(const std::string& msg, const std::string& col) {
    journal_add(console_toasts, msg, col);
    last_toast = {msg, col};
    toast_count++;
}

void MainSurvival::_note_popup_for_console(const std::string& text, const std::string& col) {
    journal_add(console_popups, text, col);
    last_popup = {text, col};
    popup_count++;
}

static void print_journal(std::vector<MainSurvival::ConsoleNote>& journal, const char* word, std::ostream& out) {
    // The text is quoted so that a line break or a quote mark inside it cannot split the output
    // line.
    for (auto& note : journal) out << word << " " << Console::json_quote(note.text) << " " << note.color << "\n";
    journal.clear();
}

// The step limit below comes to 6,570,000 frames, counting 60 frames to a second.
void MainSurvival::register_console(Console& console) {
    // One game year of 300-second days is the most a single step or wait line runs.
    console.max_step_frames = 365 * 300 * 60;
    console.get_field = [this](const std::string& name, std::string& json, std::string& err) {
        return console_get_field(name, json, err);
    };
    console.set_field = [this](const std::string& name, const std::string& json, std::string& err) {
        return console_set_field(name, json, err);
    };

    // Wraps an action that takes no arguments and cannot fail; extra words on the line are
    // ignored. The handler holds its own copy of fn, while the console reference is used only
    // during registration.
    auto simple = [&console](const char* name, std::function<void()> fn) {
        console.register_command(name, [fn](const Args&, const std::string&, std::ostream&, std::string&) {
            fn();
            return true;
        });
    };
    // A new world at once, save or not (the menu's button asks first when a save exists).
    simple("new", [this] { start_fresh_world(); });
    simple("retry", [this] { _on_btn_retry_pressed(); });
    simple("menu", [this] { _on_btn_exit_menu_pressed(); });

    // Does the same as "load" below; only the prefix of the error differs.
    console.register_command("continue", [this](const Args&, const std::string&, std::ostream&, std::string& err) {
        if (load_world()) return true;
        err = "continue: " + last_save_error;
        return false;
    });
    console.register_command("load", [this](const Args&, const std::string&, std::ostream&, std::string& err) {
        if (load_world()) return true;
        err = "load: " + last_save_error;
        return false;
    });
    console.register_command("save", [this](const Args&, const std::string&, std::ostream&, std::string& err) {
        if (save_world(false)) return true;
        err = "save: " + last_save_error;
        return false;
    });

    console.register_command("give", [this](const Args& a, const std::string&, std::ostream&, std::string& err) {
        int qty = 0;
        if (a.size() != 2) {
            err = "usage: give ID QTY";
            return false;
        }
        if (!ItemDB::has(a[0])) {
            err = "unknown item id " + a[0];
            return false;
        }
        // Refuses "2x" because text is left over, and "0" because it is below 1.
        if (!parse_int(a[1], qty) || qty < 1) {
            err = "give needs a whole quantity >= 1, not " + a[1];
            return false;
        }
        _add_item(a[0], qty, true);
        return true;
    });

    console.register_command("tp", [this](const Args& a, const std::string&, std::ostream&, std::string& err) {
        // y has no value yet; both branches below must set it or return before the target point is
        // built.
        double x, z, y;
        if (a.size() < 2 || a.size() > 3) {
            err = "usage: tp X Z [Y]";
            return false;
        }
        if (!parse_real(a[0], x) || !parse_real(a[1], z)) {
            err = "tp needs numbers for X and Z";
            return false;
        }
        if (!in_world(x, z, "tp", err)) return false;
        if (a.size() == 3) {
            if (!parse_real(a[2], y)) {
                err = "tp needs a number for Y";
                return false;
            }
            if (y < world_box::MIN_Y || y > world_box::MAX_Y) {
                char buf[120];
                std::snprintf(buf, sizeof buf, "tp: y must lie in [%g, %g]", world_box::MIN_Y, world_box::MAX_Y);
                err = buf;
                return false;
            }
        } else {
            // Without a Y the player is put 1 unit above the ground, so a ground height of 3.5
            // gives 4.5.
            y = _ground_height_at(x, z) + 1.0;
        }
        const Vector3 to{float(x), float(y), float(z)};
        // Must be taken before the player's position is overwritten. The camera moves by the same
        // amount and so keeps its offset from the player.
        const Vector3 moved = to - player->position;
        player->position = to;
        // Without this, the speed of a fall or a run would carry on at the new place.
        player->velocity = Vector3(0.0f);
        camera->position += moved;
        camera->look_at_from(camera->position, to + Vector3(0.0f, 0.9f, 0.0f));
        return true;
    });

    console.register_command("spawn", [this](const Args& a, const std::string&, std::ostream&, std::string& err) {
        double x, z;
        if (a.size() != 3) {
            err = "usage: spawn SPECIES X Z";
            return false;
        }
        if (!parse_real(a[1], x) || !parse_real(a[2], z)) {
            err = "spawn needs numbers for X and Z";
            return false;
        }
        if (!in_world(x, z, "spawn", err)) return false;
        // Both chicken kinds are handled here, placed 0.2 above the ground, with only the last
        // argument telling them apart. Other names go to _spawn_from_console, which fills err
        // itself.
        if (a[0] == "CHICKEN" || a[0] == "PET_CHICKEN") {
            _add_chicken({float(x), float(_ground_height_at(x, z) + 0.2), float(z)}, a[0] == "CHICKEN");
            return true;
        }
        return _spawn_from_console(a[0], x, z, err);
    });
    // The wild chickens away, for scenes that place their own (the dog stays).
    console.register_command("clear_chickens", [this](const Args&, const std::string&, std::ostream&, std::string&) {
        for (Chicken3D* c : _living_chickens(true)) c->remove_from_world();
        return true;
    });
    // A world without creatures, for scenes that test something else at night.
    console.register_command("clear_animals", [this](const Args&, const std::string&, std::ostream&, std::string&) {
        animals_root->free_children();
        // The pointer may refer to one of the nodes just freed, so it is cleared with them.
        // Chickens live under critters_root and are not touched.
        tamed_pet = nullptr;
        return true;
    });

    // Printing empties the journal, so a second call shows only toasts noted since the first.
    console.register_command("toasts", [this](const Args&, const std::string&, std::ostream& out, std::string&) {
        print_journal(console_toasts, "toast", out);
        return true;
    });
    console.register_command("popups", [this](const Args&, const std::string&, std::ostream& out, std::string&) {
        print_journal(console_popups, "popup", out);
        return true;
    });
    console.register_command("dump", [this](const Args&, const std::string&, std::ostream& out, std::string&) {
        out << console_dump() << "\n";
        return true;
    });
}
