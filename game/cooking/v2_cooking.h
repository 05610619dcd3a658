// The cooking rules: ingredient groups, the 22 dishes, recipe papers, shelf life and the recipe matcher.
#pragma once
#include "game/core/item_counts.h"
#include <array>
#include <span>
#include <string>
#include <string_view>

// One requirement of a dish: an item id or a group key (ANY_MEAT, ...), and the units it takes.
struct CookReq {
    std::string_view key = {};
    int count = 0;
};

inline constexpr int MAX_COOK_REQS = 4;

// A dish made at the cooking station. Every recipe makes one unit of `out`.
struct CookRecipe {
    std::string_view id = {};  // equals out
    std::string_view out = {};
    CookReq req[MAX_COOK_REQS] = {};  // resolved in order; unused entries have an empty key
    bool need_fire = false;  // a lit campfire within reach
    bool need_wajan = false;  // a wok in the bag, never used up

    std::span<const CookReq> reqs() const {
        int n = 0;
        while (n < MAX_COOK_REQS && !req[n].key.empty()) n++;
        return {req, size_t(n)};
    }
};

namespace V2Cooking {

// Ingredient groups; the order is the order in which a group requirement takes units.
inline constexpr std::array<std::string_view, 2> MEATS = {"raw_meat", "daging_ayam"};
inline constexpr std::array<std::string_view, 3> FISHES = {"raw_fish", "ikan_makerel", "ikan_tuna"};
inline constexpr std::array<std::string_view, 10> VEGS = {
    "kentang", "wortel", "tomat", "labu", "selada", "terong", "brokoli", "paprika", "lobak", "alpukat",
};
inline constexpr std::array<std::string_view, 4> GRILL_VEGS = {"kentang", "labu", "terong", "paprika"};
// Meat first, then fish: what "any protein" reaches for.
inline constexpr std::array<std::string_view, 5> PROTEINS = {"raw_meat", "daging_ayam", "raw_fish", "ikan_makerel",
                                                             "ikan_tuna"};

// A group key a requirement may name, with the text that stands for it in recipe lines.
struct CookGroup {
    std::string_view key;
    std::string_view label;
    std::span<const std::string_view> ids;
};
inline constexpr CookGroup COOK_GROUPS[] = {
    {"ANY_MEAT", "Daging apa saja", MEATS},
    {"ANY_FISH", "Ikan apa saja", FISHES},
    {"ANY_PROTEIN", "Daging/ikan apa saja", PROTEINS},
    {"ANY_VEG", "Sayur apa saja", VEGS},
    {"ANY_VEG_GRILL", "Kentang/labu/terong/paprika", GRILL_VEGS},
};

// The dishes in priority order: the matcher takes the first that fits, and the recipe book lists them so.
inline constexpr std::array<CookRecipe, 22> COOK_RECIPES = {{
    {"sop_daging", "sop_daging", {{"sop_sayur", 1}, {"ANY_MEAT", 1}}, true, false},
    {"sup_campur", "sup_campur", {{"ANY_PROTEIN", 1}, {"ANY_VEG", 2}, {"air_tawar", 1}}, true, false},
    {"capcay", "capcay", {{"brokoli", 1}, {"wortel", 1}, {"paprika", 1}, {"minyak", 1}}, true, true},
    {"terong_balado", "terong_balado", {{"terong", 1}, {"tomat", 1}, {"minyak", 1}}, true, true},
    {"perkedel", "perkedel", {{"kentang", 1}, {"telur", 1}, {"minyak", 1}}, true, true},
    {"tumis_sayur", "tumis_sayur", {{"ANY_VEG", 2}, {"minyak", 1}}, true, true},
    {"sop_sayur", "sop_sayur", {{"tomat", 1}, {"wortel", 1}, {"kentang", 1}, {"air_tawar", 1}}, true, false},
    {"sup_labu_kentang", "sup_labu_kentang", {{"labu", 1}, {"kentang", 1}, {"air_tawar", 1}}, true, false},
    {"sayur_lodeh", "sayur_lodeh", {{"labu", 1}, {"terong", 1}, {"air_tawar", 1}}, true, false},
    {"sup_ikan", "sup_ikan", {{"ANY_FISH", 1}, {"ANY_VEG", 1}, {"air_tawar", 1}}, true, false},
    {"ikan_goreng", "ikan_goreng", {{"ANY_FISH", 1}, {"minyak", 1}}, true, true},
    {"ikan_bakar", "ikan_bakar", {{"ANY_FISH", 1}}, true, false},
    {"sushi", "sushi", {{"ANY_FISH", 1}}, false, false},
    {"daging_goreng", "daging_goreng", {{"ANY_MEAT", 1}, {"minyak", 1}}, true, true},
    {"sate", "sate", {{"ANY_MEAT", 1}, {"wood", 1}}, true, false},
    {"dendeng", "dendeng", {{"ANY_MEAT", 1}, {"garam", 1}}, true, false},
    {"daging_panggang", "daging_panggang", {{"ANY_MEAT", 1}}, true, false},
    {"salad_campur", "salad_campur", {{"selada", 1}, {"tomat", 1}, {"wortel", 1}, {"alpukat", 1}}, false, false},
    {"salad", "salad", {{"selada", 1}, {"tomat", 1}, {"wortel", 1}}, false, false},
    {"sayur_rebus", "sayur_rebus", {{"ANY_VEG", 1}, {"air_tawar", 1}}, true, false},
    {"sayur_panggang", "sayur_panggang", {{"ANY_VEG_GRILL", 1}}, true, false},
    {"telur_ceplok", "telur_ceplok", {{"telur", 1}, {"minyak", 1}}, true, true},
}};

// The recipe ids alone, in book order (what a save's unlocked list may hold).
inline constexpr std::array<std::string_view, COOK_RECIPES.size()> COOK_RECIPE_IDS = [] {
    std::array<std::string_view, COOK_RECIPES.size()> ids{};
    for (size_t i = 0; i < COOK_RECIPES.size(); i++) ids[i] = COOK_RECIPES[i].id;
    return ids;
}();

// Recipe paper item -> the recipe it unlocks.
struct RecipePaper {
    std::string_view paper;
    std::string_view recipe;
};
inline constexpr RecipePaper RECIPE_PAPERS[] = {
    {"kertas_resep_sate", "sate"},   {"kertas_resep_sop_sayur", "sop_sayur"}, {"kertas_resep_dendeng", "dendeng"},
    {"kertas_resep_sushi", "sushi"}, {"kertas_resep_capcay", "capcay"},       {"kertas_resep_sup_ikan", "sup_ikan"},
};

// The recipe with this id, or null.
const CookRecipe* cook_recipe_by_id(std::string_view rec_id);
// The recipe a paper unlocks, or "" when the id is no recipe paper.
std::string_view recipe_for_paper(std::string_view paper_id);
// The group a requirement key names, or null for a plain item id.
const CookGroup* group_for_key(std::string_view key);

bool is_meat(std::string_view item_id);
bool is_raw_risk(std::string_view item_id);  // raw meat or fish may upset the stomach
// What the cook panel offers from the bag: meat, fish, vegetables and the few helpers.
bool is_cook_ingredient(std::string_view item_id);

// Takes up to `need` units of the group's ids, in list order, from avail into used; true when
// all were found. Greedy: it never backtracks.
bool _take_from_group(ItemCounts& avail, ItemCounts& used, std::span<const std::string_view> group, int need);
// The units the recipe would consume from the pool, or an empty map when the pool falls short.
ItemCounts resolve_req(std::span<const CookReq> req, const ItemCounts& pool);
// The first recipe the selection satisfies (by inclusion), skipping fire recipes without fire; null if none.
const CookRecipe* match_recipe(const ItemCounts& selected, bool has_fire);

// "Brokoli x1, ..., Wajan (di tas), Api unggun menyala"
std::string req_display(const CookRecipe& rec);
// "Lapar +45, HP +5, tahan 4 hari", or "-" when the dish does nothing.
std::string effect_text(std::string_view out_id);
// Days the item keeps, or -1 when it never spoils (the catalogue's shelf life).
int shelf_days_for(std::string_view item_id);

}  // namespace V2Cooking
