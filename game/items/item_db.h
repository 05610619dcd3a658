// The item catalogue: every kind of thing the player can carry, as one constant table.
#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

// One item record. A field a record does not set holds the value the game reads for
// "absent": 0 for food amounts, defense and warmth, 1.0 for speed_bonus, 16 for damage,
// 18 for axe_power and pick_power.
struct ItemDef {
    std::string_view id = {};
    std::string_view name = {};  // Indonesian display name; compact views show its first word
    std::string_view icon = {};  // one emoji
    std::string_view type = {};  // "material", "food", "equip" or "build"
    std::string_view desc = {};  // one or two sentences for the bag's description line

    // eaten (type "food")
    double hunger = 0.0;
    double thirst = 0.0;
    double hp = 0.0;
    double stamina = 0.0;

    // worn or held (type "equip")
    std::string_view slot = {};  // "head", "body", "weapon", "tool", "bag" or "feet"
    double defense = 0.0;
    double warmth = 0.0;
    double speed_bonus = 1.0;
    double damage = 16.0;
    bool ranged = false;
    double axe_power = 18.0;
    double pick_power = 18.0;
    bool can_fish = false;

    // placed (type "build")
    std::string_view build_id = {};

    // kept (raw food and dishes)
    std::string_view category = {};  // "meat", "fish" or "veg" for raw foods the cooking groups take
    int shelf_days = -1;  // days in the bag before it spoils; -1 keeps for ever

    bool is_material() const { return type == "material"; }
    bool is_food() const { return type == "food"; }
    bool is_equip() const { return type == "equip"; }
    bool is_build() const { return type == "build"; }
    bool is_meat() const { return category == "meat"; }
    bool is_fish() const { return category == "fish"; }
};

namespace ItemDB {

extern const std::span<const ItemDef> ITEMS;

// The record of an id, or null for an id the catalogue does not know (a broken save, a
// console line): callers fall back to neutral values instead of crashing.
const ItemDef* get(std::string_view id);
bool has(std::string_view id);

// The text up to the first space: what the hotbar, bag grid and chest grid show.
std::string_view first_word(std::string_view name);

// What a text shows for an id: its name (the id itself when unknown), its first word, its icon ("❓").
std::string name_of(std::string_view id);
std::string short_name_of(std::string_view id);
std::string icon_of(std::string_view id);
// Raw meat or fish: what spoils fastest, what a preserver takes, what may upset the stomach raw.
bool is_meat_or_fish(std::string_view id);

// The garden lists; parallel: SEED_IDS[i] is "benih_" + CROP_IDS[i].
inline constexpr std::array<std::string_view, 10> SEED_IDS = {
    "benih_kentang", "benih_wortel",  "benih_tomat",   "benih_labu",  "benih_selada",
    "benih_terong",  "benih_brokoli", "benih_paprika", "benih_lobak", "benih_alpukat",
};
inline constexpr std::array<std::string_view, 10> CROP_IDS = {
    "kentang", "wortel", "tomat", "labu", "selada", "terong", "brokoli", "paprika", "lobak", "alpukat",
};

// The pier merchant's barters: give_qty of give_id for get_qty of get_id, as often as the bag allows.
struct MerchantTrade {
    std::string_view give_id;
    int give_qty;
    std::string_view get_id;
    int get_qty;
    std::string_view label;  // the row text, shown as written even where it names an item its own way
};
inline constexpr std::array<MerchantTrade, 6> MERCHANT_TRADES = {{
    {"cooked_meat", 2, "iron_ore", 2, "Tukar 2 Sate Daging -> 2 Bijih Besi Karang"},
    {"cooked_fish", 2, "seed", 3, "Tukar 2 Ikan Bakar -> 3 Bibit Kebun"},
    {"pelt", 2, "arrow", 10, "Tukar 2 Kulit Satwa -> 10 Anak Panah"},
    {"wood", 8, "clean_water", 2, "Tukar 8 Kayu -> 2 Air Kelapa Segar"},
    {"iron_ore", 3, "kaca", 1, "Tukar 3 Bijih Besi -> 1 Kaca (selamatan kapal karam)"},
    {"pelt", 2, "kain", 1, "Tukar 2 Kulit Satwa -> 1 Kain Perca"},
}};

}  // namespace ItemDB
