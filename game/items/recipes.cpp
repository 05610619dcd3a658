// The 73 crafting recipes and their lookup.
#include "game/items/recipes.h"

namespace {

// The table behind the crafting list and find_recipe; row order is display order. A field left out
// takes its default from Recipe: one unit made, no fire, no shelter upgrade. Designated
// initialisers must follow the order in which Recipe declares its fields, so .qty comes before
// .req and .need_fire after it. Fill .req from the front, because inputs() stops at the first
// empty id, and a fifth ingredient does not compile. Ids must be unique, but outputs may repeat:
// "kail" and "kail_besi" both make "kail", one from tulang and one from iron_ore.
constexpr Recipe RECIPE_TABLE[] = {
    {.id = "campfire_kit", .out = "campfire_kit", .req = {{"wood", 4}, {"stone", 3}}},
    {.id = "tali", .out = "tali", .req = {{"rumput", 3}}},
    {.id = "batu_tajam", .out = "batu_tajam", .req = {{"stone", 1}}},
    {.id = "arit", .out = "arit", .req = {{"batu_tajam", 1}, {"wood", 1}}},
    {.id = "sekop", .out = "sekop", .req = {{"wood", 1}, {"stone", 1}}},
    {.id = "garam", .out = "garam", .req = {{"air_laut", 1}}, .need_fire = true},
    {.id = "air_tawar", .out = "air_tawar", .req = {{"air_laut", 1}}, .need_fire = true},
    {.id = "minyak", .out = "minyak", .req = {{"lemak", 2}}, .need_fire = true},
    {.id = "reflektor_emas", .out = "reflektor_emas", .req = {{"emas", 1}}},
    {.id = "signal_fire_kit", .out = "signal_fire_kit", .req = {{"wood", 5}, {"stone", 3}}},
    {.id = "shelter_t2",
     .out = "shelter_t2",
     .req = {{"wood", 4}, {"kulit_rusa", 3}, {"tali", 2}},
     .shelter_upgrade = 2},
    {.id = "shelter_t3", .out = "shelter_t3", .req = {{"wood", 10}, {"stone", 5}, {"kain", 2}}, .shelter_upgrade = 3},
    {.id = "shelter_t4",
     .out = "shelter_t4",
     .req = {{"wood", 15}, {"stone", 8}, {"kain", 3}, {"kulit_rusa", 2}},
     .shelter_upgrade = 4},
    {.id = "stone_axe", .out = "stone_axe", .req = {{"wood", 2}, {"stone", 1}}},
    {.id = "stone_pick", .out = "stone_pick", .req = {{"wood", 3}, {"stone", 3}, {"fiber", 1}}},
    {.id = "bamboo_bow", .out = "bamboo_bow", .req = {{"wood", 2}, {"tali", 1}}},
    {.id = "arrow", .out = "arrow", .qty = 5, .req = {{"wood", 1}, {"tulang", 1}}},
    {.id = "snare_kit", .out = "snare_kit", .req = {{"fiber", 3}, {"wood", 2}}},
    {.id = "spike_kit", .out = "spike_kit", .qty = 2, .req = {{"wood", 4}, {"stone", 1}}},
    {.id = "hunting_spear", .out = "hunting_spear", .req = {{"wood", 1}, {"batu_tajam", 1}}},
    {.id = "fishing_rod", .out = "fishing_rod", .req = {{"wood", 1}, {"tali", 1}, {"kail", 1}}},
    {.id = "raft_kit", .out = "raft_kit", .req = {{"wood", 6}, {"fiber", 4}}},
    {.id = "perbaiki_rakit", .out = "raft_repair_kit", .req = {{"wood", 3}, {"tali", 1}}},
    {.id = "farm_kit", .out = "farm_kit", .req = {{"wood", 1}, {"stone", 1}}},
    {.id = "jebakan_ayam_kit", .out = "jebakan_ayam_kit", .req = {{"wood", 1}, {"tali", 1}}},
    {.id = "kandang_ayam_kit", .out = "kandang_ayam_kit", .req = {{"wood", 4}, {"tali", 2}}},
    {.id = "jamban_kit", .out = "jamban_kit", .req = {{"wood", 2}, {"kain", 1}}},
    {.id = "kompos_kit", .out = "kompos_kit", .req = {{"wood", 2}}},
    {.id = "perahu_kit", .out = "perahu_kit", .req = {{"wood", 3}, {"kain", 1}}},
    {.id = "benih_kentang", .out = "benih_kentang", .req = {{"seed", 1}}},
    {.id = "benih_wortel", .out = "benih_wortel", .req = {{"seed", 1}}},
    {.id = "benih_tomat", .out = "benih_tomat", .req = {{"seed", 1}}},
    {.id = "benih_labu", .out = "benih_labu", .req = {{"seed", 1}}},
    {.id = "benih_selada", .out = "benih_selada", .req = {{"seed", 1}}},
    {.id = "benih_terong", .out = "benih_terong", .req = {{"seed", 1}}},
    {.id = "benih_brokoli", .out = "benih_brokoli", .req = {{"seed", 1}}},
    {.id = "benih_paprika", .out = "benih_paprika", .req = {{"seed", 1}}},
    {.id = "benih_lobak", .out = "benih_lobak", .req = {{"seed", 1}}},
    {.id = "benih_alpukat", .out = "benih_alpukat", .req = {{"seed", 1}}},
    {.id = "chest_kit", .out = "chest_kit", .req = {{"wood", 5}, {"stone", 1}}},
    {.id = "straw_caping", .out = "straw_caping", .req = {{"fiber", 4}, {"wood", 1}}},
    {.id = "leather_armor", .out = "leather_armor", .req = {{"pelt", 3}, {"fiber", 2}}},
    {.id = "tiger_crown", .out = "tiger_crown", .req = {{"fang", 1}, {"pelt", 2}, {"fiber", 2}}},
    {.id = "tiger_armor", .out = "tiger_armor", .req = {{"fang", 2}, {"pelt", 4}, {"fiber", 3}}},
    {.id = "iron_pick", .out = "iron_pick", .req = {{"iron_ore", 3}, {"wood", 3}, {"fiber", 2}}},
    {.id = "tiger_blade", .out = "tiger_blade", .req = {{"fang", 2}, {"wood", 4}, {"stone", 3}}},
    {.id = "crystal_keris", .out = "crystal_keris", .req = {{"crystal", 2}, {"iron_ore", 3}, {"fang", 1}}},
    {.id = "wall_kit", .out = "wall_kit", .req = {{"wood", 2}}},
    {.id = "shelter_kit", .out = "shelter_kit", .req = {{"wood", 8}, {"fiber", 5}, {"stone", 2}}},
    {.id = "cooked_meat", .out = "cooked_meat", .req = {{"raw_meat", 1}, {"wood", 1}}, .need_fire = true},
    {.id = "cooked_fish", .out = "cooked_fish", .req = {{"raw_fish", 1}, {"wood", 1}}, .need_fire = true},
    {.id = "clean_water", .out = "clean_water", .req = {{"fiber", 2}, {"berry", 1}}, .need_fire = true},
    {.id = "jubah_kamuflase", .out = "jubah_kamuflase", .req = {{"kain", 2}, {"daun", 3}, {"tali", 1}}},
    {.id = "pengasin_kit", .out = "pengasin_kit", .req = {{"wood", 2}, {"garam", 1}}},
    {.id = "pengasap_kit", .out = "pengasap_kit", .req = {{"wood", 4}, {"stone", 3}}},
    {.id = "wajan", .out = "wajan", .req = {{"iron_ore", 1}}},
    {.id = "kail", .out = "kail", .req = {{"tulang", 1}}},
    {.id = "kail_besi", .out = "kail", .req = {{"iron_ore", 1}}},
    {.id = "rumput_kering", .out = "rumput_kering", .req = {{"rumput", 1}}},
    {.id = "salep", .out = "salep", .req = {{"semanggi", 1}, {"slime", 1}}},
    {.id = "obor", .out = "obor", .req = {{"wood", 1}, {"kain", 1}, {"minyak", 1}}},
    {.id = "jebakan_beruang_kit", .out = "jebakan_beruang_kit", .req = {{"iron_ore", 2}, {"wood", 1}}},
    {.id = "tas_kulit", .out = "tas_kulit", .req = {{"kulit_rusa", 3}, {"tali", 1}}},
    {.id = "baju_kulit", .out = "baju_kulit", .req = {{"kulit_rusa", 4}}},
    {.id = "baju_harimau", .out = "baju_harimau", .req = {{"kulit_harimau", 2}, {"kulit_rusa", 2}}},
    {.id = "kasur_kulit", .out = "kasur_kulit", .req = {{"kulit_rusa", 2}, {"rumput_kering", 1}}},
    {.id = "kantong_air", .out = "kantong_air", .req = {{"kulit_rusa", 1}}},
    {.id = "sepatu_kulit", .out = "sepatu_kulit", .req = {{"kulit_rusa", 2}}},
    {.id = "baju_sisik", .out = "baju_sisik", .req = {{"sisik", 3}, {"kulit_harimau", 2}}},
    {.id = "tombak_sisik", .out = "tombak_sisik", .req = {{"sisik", 2}, {"wood", 1}, {"fang", 1}}},
    {.id = "kapak_emas", .out = "kapak_emas", .req = {{"emas", 1}, {"wood", 1}, {"stone", 1}}},
    {.id = "tombak_emas", .out = "tombak_emas", .req = {{"emas", 1}, {"wood", 1}, {"fang", 1}}},
    {.id = "busur_emas", .out = "busur_emas", .req = {{"emas", 1}, {"wood", 2}, {"tali", 1}}},
};

}  // namespace

// Counts the leading entries of req that have an id, so callers can loop over real ingredients
// without testing for blanks. "tali" fills one entry and gives a span of 1; "shelter_t4" fills all
// four and gives 4. A recipe with no ingredients would give an empty span.
std::span<const RecipeInput> Recipe::inputs() const {
    size_t n = 0;
    while (n < MAX_RECIPE_INPUTS && !req[n].id.empty()) ++n;
    // The span points into this Recipe and copies nothing, so it is valid only while the recipe
    // lives. Rows of the table last for the whole run; the span of a temporary Recipe would
    // dangle.
    return {req, n};
}

namespace ItemDB {

// The table has internal linkage, so other files reach it through this span or find_recipe. The
// length is taken from the array, and a new row needs no count changed. constinit makes the
// compiler prove that the span is set before any dynamic initialisation, so start-up code in other
// files can read it whatever order they are initialised in.
constinit const std::span<const Recipe> RECIPES{RECIPE_TABLE};

// Linear search by the recipe's own id, not by the item it makes. The two differ for two recipes:
// "raft_repair_kit" finds nothing because its recipe is called "perbaiki_rakit", and "kail" finds
// the tulang recipe, never the iron_ore one. The match is exact, including case.
const Recipe* find_recipe(std::string_view id) {
    // Iterates by reference so that &rec is the address of the table row, good for the whole run.
    // A copy here would return a pointer to a dead local. The first match wins, so a second row
    // with the same id could never be found.
    for (const Recipe& rec : RECIPE_TABLE)
        if (rec.id == id) return &rec;
    // Reached for an unknown id and for an empty one, since no row has an empty id. Callers must
    // test for null before use.
    return nullptr;
}

}  // namespace ItemDB
