// libFuzzer target: a save file's bytes through Continue to a stepped world. The loaded world must keep
// the state's invariants, and saving it, loading that and saving again must give the same text.
#include "engine/base/data_dir.h"
#include "game/core/main_survival.h"
#include "tests/fuzz/fuzz_world.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

const char* SAVE_FILE = "kirau_wirasagi_v8_save.json";
// One controller for the whole run, never destroyed: at exit the scene's registry may be gone first.
MainSurvival* g_game = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_game = fuzz_world::fresh_game().release();
    // The target writes the save under its name; make sure that is the name the game reads.
    g_game->start_fresh_world();
    std::remove(data_dir::file(SAVE_FILE).c_str());
    if (!g_game->save_world(false) || !data_dir::exists(SAVE_FILE)) {
        std::fprintf(stderr, "fuzz_save: the game does not save as %s any more\n", SAVE_FILE);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(data_dir::file(SAVE_FILE), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    MainSurvival& g = *g_game;
    fuzz_world::reset_run_state();
    // Continue's own call. A text that does not load changes nothing: the last world stays as it was checked.
    if (!g.load_world()) return 0;
    fuzz_world::check_invariants(g, "the load");
    const std::string saved = g._save_text();

    fuzz_world::step(g, 60);
    fuzz_world::check_invariants(g, "one second of play");

    fuzz_world::reset_run_state();
    if (!g._apply_save_text(saved)) {
        std::fprintf(stderr, "fuzz_save: the game's own save does not load again:\n%s\n", saved.c_str());
        std::abort();
    }
    const std::string again = g._save_text();
    if (again != saved) {
        std::fprintf(stderr, "fuzz_save: save, load, save differ:\n%s\n%s\n", saved.c_str(), again.c_str());
        std::abort();
    }
    return 0;
}
