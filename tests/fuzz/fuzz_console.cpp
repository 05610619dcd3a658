// libFuzzer target: one console line against a fresh world, then a second of play and a `dump`, which
// reads every field; the state's invariants must hold after each.
#include "engine/base/console.h"
#include "engine/input/input.h"
#include "game/core/main_survival.h"
#include "tests/fuzz/fuzz_world.h"
#include <cmath>
#include <sstream>
#include <string>

namespace {

// `step` and `wait` run the game for as long as they are told; past a few seconds of play an input
// only costs time, so such lines are left out of the corpus.
bool too_long(const std::vector<std::string>& words) {
    if (words.size() < 2 || (words[0] != "step" && words[0] != "wait")) return false;
    char* end = nullptr;
    const double n = std::strtod(words[1].c_str(), &end);
    return !(std::fabs(n) <= (words[0] == "step" ? 600.0 : 10.0));
}

// The commands a line may start with, from a console the game has registered its own into. A line
// of another word only meets the "unknown command" answer: not worth a fresh world each.
Console* g_known = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MainSurvival* game = fuzz_world::fresh_game().release();  // kept to exit, like the console
    g_known = new Console(*game);
    game->register_console(*g_known);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    if (line.find('\n') != std::string::npos) return -1;  // one line per input
    const std::vector<std::string> words = console_split(line);
    if (words.empty() || !g_known->has_command(words[0]) || too_long(words)) return -1;

    std::unique_ptr<MainSurvival> game = fuzz_world::fresh_game();
    MainSurvival& g = *game;
    Input::get().set_handler([&g](const InputEvent& ev) { g.input(ev); });
    Console console(g);
    g.register_console(console);
    std::ostringstream out;
    console.run_line("new", 1, out);

    console.run_line(line, 2, out);
    fuzz_world::check_invariants(g, "the line");
    fuzz_world::step(g, 60);
    fuzz_world::check_invariants(g, "one second of play");
    console.run_line("dump", 3, out);

    Input::get().set_handler(nullptr);
    Input::get().release_all();
    fuzz_world::drop_game(game);
    return 0;
}
