// The recipe matcher, the recipe texts and the shelf-life rule over the cooking tables.
#include "game/cooking/v2_cooking.h"
#include "game/items/item_db.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

// Answers questions about the constant recipe tables: which dish a set of ingredients makes, what
// it would use up and how to describe it. match_recipe tries the recipes in table order through
// resolve_req, which draws units from a private copy of the pool and uses _take_from_group for
// group keys. Matching therefore changes no counts of the caller, and an empty result means the
// recipe does not fit. Lookups return pointers or views into the constant tables.
template <size_t N>
static bool in_list(const std::array<std::string_view, N>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

namespace V2Cooking {

const CookRecipe* cook_recipe_by_id(std::string_view rec_id) {
    for (const CookRecipe& rec : COOK_RECIPES)
        if (rec.id == rec_id) return &rec;
    return nullptr;
}

std::string_view recipe_for_paper(std::string_view paper_id) {
    for (const RecipePaper& p : RECIPE_PAPERS)
        if (p.paper == paper_id) return p.recipe;
    return {};
}

const CookGroup* group_for_key(std::string_view key) {
    for (const CookGroup& g : COOK_GROUPS)
        if (g.key == key) return &g;
    return nullptr;
}

bool is_meat(std::string_view item_id) {
    const ItemDef* def = ItemDB::get(item_id);
    return def && def->is_meat();
}
bool is_raw_risk(std::string_view item_id) { return ItemDB::is_meat_or_fish(item_id); }

bool is_cook_ingredient(std::string_view id) {
    if (in_list(MEATS, id) || in_list(FISHES, id) || in_list(VEGS, id)) return true;
    // sop_sayur is a dish itself, but it is offered because sop_daging takes one as an ingredient.
    return id == "telur" || id == "air_tawar" || id == "minyak" || id == "garam" || id == "wood" || id == "sop_sayur";
}

bool _take_from_group(ItemCounts& avail, ItemCounts& used, std::span<const std::string_view> group, int need) {
    int remaining = need;
    for (std::string_view sv : group) {
        if (remaining <= 0) break;
        const std::string id(sv);
        const int have = avail.get(id);
        if (have <= 0) continue;
        // With need 2, one raw_meat and three daging_ayam, this takes 1 of the first and then 1 of
        // the second.
        const int take = std::min(have, remaining);
        avail.set(id, have - take);
        used.set(id, used.get(id) + take);
        remaining -= take;
    }
    // On false, avail and used keep the partial takes, so the caller must drop both, as
    // resolve_req does.
    return remaining <= 0;
}

ItemCounts resolve_req(std::span<const CookReq> req, const ItemCounts& pool) {
    ItemCounts avail = pool;
    // Each requirement sees only what earlier ones left. For tumis_sayur with kentang 1, wortel 3
    // and minyak 1, the result is kentang 1, wortel 1, minyak 1.
    ItemCounts used;
    for (const CookReq& r : req) {
        if (const CookGroup* group = group_for_key(r.key)) {
            if (!_take_from_group(avail, used, group->ids, r.count)) return {};
            continue;
        }
        const std::string id(r.key);
        const int have = avail.get(id);
        if (have < r.count) return {};
        avail.set(id, have - r.count);
        used.set(id, used.get(id) + r.count);
    }
    return used;
}

const CookRecipe* match_recipe(const ItemCounts& selected, bool has_fire) {
    for (const CookRecipe& rec : COOK_RECIPES) {
        // One raw_fish gives ikan_bakar with fire and sushi without. need_wajan is not tested
        // here, so a match may still call for a wok.
        if (rec.need_fire && !has_fire) continue;
        if (!resolve_req(rec.reqs(), selected).empty()) return &rec;
    }
    return nullptr;
}

std::string req_display(const CookRecipe& rec) {
    std::string out;
    auto add = [&out](const std::string& part) {
        if (!out.empty()) out += ", ";
        out += part;
    };
    for (const CookReq& r : rec.reqs()) {
        const CookGroup* group = group_for_key(r.key);
        add((group ? std::string(group->label) : ItemDB::name_of(r.key)) + " x" + std::to_string(r.count));
    }
    if (rec.need_wajan) add("Wajan (di tas)");
    if (rec.need_fire) add("Api unggun menyala");
    return out;
}

std::string effect_text(std::string_view out_id) {
    const ItemDef* def = ItemDB::get(out_id);
    struct Part {
        const char* label;
        double value;
    };
    const Part parts[] = {
        {"Lapar", def ? def->hunger : 0.0},
        {"Haus", def ? def->thirst : 0.0},
        {"HP", def ? def->hp : 0.0},
        {"Stamina", def ? def->stamina : 0.0},
    };
    std::string out;
    char buf[48];
    for (const Part& p : parts) {
        if (p.value == 0.0) continue;
        // Fractions are cut toward zero: 12.9 shows as +12 and -7.5 as -7.
        std::snprintf(buf, sizeof buf, "%s%s %+d", out.empty() ? "" : ", ", p.label, int(std::trunc(p.value)));
        out += buf;
    }
    if (const int days = shelf_days_for(out_id); days > 0) {
        std::snprintf(buf, sizeof buf, "%stahan %d hari", out.empty() ? "" : ", ", days);
        out += buf;
    }
    return out.empty() ? "-" : out;
}

int shelf_days_for(std::string_view id) {
    const ItemDef* def = ItemDB::get(id);
    // An unknown id gives the same -1 as an item that never spoils.
    return def ? def->shelf_days : -1;
}

}  // namespace V2Cooking
