// Checks of the item catalogue: completeness, consistent records, lookups and the garden lists.
#include "game/items/item_db.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Adding the comparison's 0 or 1 counts the matching records; a type that no record has gives 0.
int count_if_type(std::string_view type) {
    int n = 0;
    for (const ItemDef& d : ItemDB::ITEMS) n += d.type == type;
    return n;
}

// Decodes UTF-8; false on any malformed sequence.
bool decode_utf8(std::string_view s, std::vector<uint32_t>& out) {
    // Callers reuse one vector for several texts, so the code points of the previous text must go
    // first.
    out.clear();
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        // The high bits of the lead byte give the sequence length: 0xxxxxxx is one byte, 110xxxxx
        // two, 1110xxxx three and 11110xxx four. Anything else, such as a stray continuation byte
        // 10xxxxxx, gives 0 and is refused on the next line.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // The length is checked against the end of the text before the inner loop reads s[i + k],
        // so a sequence cut off at the end returns false instead of being read past the view.
        if (len == 0 || i + len > s.size()) return false;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For E2 9C 82 the lead gives 2, then 2 << 6 | 0x1C is 0x9C, and 0x9C << 6
        // | 0x02 is 0x2702.
        uint32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        for (int k = 1; k < len; ++k) {
            unsigned char cc = s[i + k];
            if ((cc >> 6) != 0x2) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(cp);
        i += len;
    }
    return true;
}

// Finds "<label> <number>" in a description; the number may carry a sign.
bool find_stat(std::string_view desc, std::string_view label, double& value) {
    // The trailing space is part of the key, so the label must stand directly before its value.
    // Only the first such place in the description is read.
    std::string key = std::string(label) + " ";
    size_t at = desc.find(key);
    if (at == std::string_view::npos) return false;
    // strtod needs a terminated string, which a view into the description does not promise, so the
    // rest is copied.
    std::string rest(desc.substr(at + key.size()));
    char* end = nullptr;
    value = std::strtod(rest.c_str(), &end);
    // strtod leaves end at the start when it finds no number, so a label followed by a plain word
    // counts as not found. A sign is accepted: "+15" reads as 15.
    return end != rest.c_str();
}

}  // namespace

// The bag acts on an item by its type (eat, put on, place, or keep as material): every record has one.
TEST(ItemDB, EveryItemHasATypeTheBagActsOn) {
    int typed = 0;
    for (std::string_view type : {"material", "food", "equip", "build"}) {
        EXPECT_GT(count_if_type(type), 0) << type;
        typed += count_if_type(type);
    }
    // The four names differ, so a record is counted at most once and the sum can only reach the
    // table size when no record has another type. A new type needs an entry in the list above.
    EXPECT_EQ(ItemDB::ITEMS.size(), size_t(typed)) << "an item has a type outside the four";
}

TEST(ItemDB, IdsAreUniqueLowerCaseKeys) {
    std::set<std::string_view> seen;
    for (const ItemDef& d : ItemDB::ITEMS) {
        // insert reports false in second when an equal id is already in the set; views compare by
        // their characters, not by address.
        EXPECT_TRUE(seen.insert(d.id).second) << "duplicate id " << d.id;
        // The character loop below would pass an empty id without looking at anything, so
        // emptiness is ruled out here.
        ASSERT_FALSE(d.id.empty());
        for (char c : d.id) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') << d.id;
    }
}

TEST(ItemDB, LookupFindsEveryRecordAndRefusesUnknownIds) {
    for (const ItemDef& d : ItemDB::ITEMS) {
        // Comparing addresses demands the very record in the table: a copy, or another record
        // under the same id, would fail.
        EXPECT_EQ(ItemDB::get(d.id), &d) << d.id;
        EXPECT_TRUE(ItemDB::has(d.id));
    }
    // The near misses matter most: wrong case, a trailing space, and bare prefixes of real ids
    // such as "benih_", which a lookup that ignored case or matched prefixes would accept.
    for (std::string_view unknown : {"", "ikan", "WOOD", "wood ", "kertas_resep_", "benih_"}) {
        EXPECT_EQ(ItemDB::get(unknown), nullptr) << "'" << unknown << "'";
        EXPECT_FALSE(ItemDB::has(unknown));
    }
}

TEST(ItemDB, TextsAreWellFormed) {
    std::vector<uint32_t> cps;
    for (const ItemDef& d : ItemDB::ITEMS) {
        EXPECT_FALSE(d.name.empty()) << d.id;
        EXPECT_TRUE(decode_utf8(d.name, cps)) << d.id;
        EXPECT_NE(d.name.front(), ' ') << d.id;

        // One emoji: a single code point, optionally with the emoji-presentation selector.
        ASSERT_TRUE(decode_utf8(d.icon, cps)) << d.id;
        bool one = cps.size() == 1 || (cps.size() == 2 && cps[1] == 0xFE0F);
        // The test on one comes first, so cps[0] is read only when a code point exists and an
        // empty icon fails cleanly. The lower bound turns away plain letters and digits, for
        // example "A" at 0x41.
        EXPECT_TRUE(one && cps[0] >= 0x2000) << d.id << " icon " << d.icon;

        // One or two sentences, each ended by a full stop or an exclamation mark.
        ASSERT_TRUE(decode_utf8(d.desc, cps)) << d.id;
        ASSERT_FALSE(d.desc.empty()) << d.id;
        EXPECT_TRUE(d.desc.back() == '.' || d.desc.back() == '!') << d.id;
        int sentences = 0;
        // A mark ends a sentence only at the end of the text or before a space, so the point in
        // "1.5" is not counted and "..." counts once, by its last point.
        for (size_t i = 0; i < d.desc.size(); ++i)
            if ((d.desc[i] == '.' || d.desc[i] == '!') && (i + 1 == d.desc.size() || d.desc[i + 1] == ' ')) ++sentences;
        EXPECT_TRUE(sentences == 1 || sentences == 2) << d.id << ": " << d.desc;
    }
}

// The expected slot counts, the three totals and the two id sets are pinned to the present
// catalogue. Adding or removing equipment, or giving an item defence, speed or stamina, means
// updating them here as well.
TEST(ItemDB, FieldsBelongToTheirTypes) {
    const std::map<std::string_view, int> slots_expected = {{"head", 2}, {"body", 7}, {"weapon", 7},
                                                            {"tool", 8}, {"bag", 1},  {"feet", 1}};
    std::map<std::string_view, int> slots;
    int with_defense = 0, with_speed = 0, with_stamina = 0;
    std::set<std::string_view> ranged, can_fish;
    for (const ItemDef& d : ItemDB::ITEMS) {
        if (d.is_equip()) {
            // The map comparison after the loop shows only counts; this check names the item whose
            // slot is unknown.
            EXPECT_TRUE(slots_expected.count(d.slot)) << d.id << " slot '" << d.slot << "'";
            ++slots[d.slot];
        } else {
            EXPECT_TRUE(d.slot.empty()) << d.id;
        }
        if (!d.is_food()) { EXPECT_TRUE(d.hunger == 0 && d.thirst == 0 && d.hp == 0 && d.stamina == 0) << d.id; }
        // The equality works both ways: a build item must name its build type, and any other item
        // must leave it empty.
        EXPECT_EQ(d.is_build(), !d.build_id.empty()) << d.id;
        if (d.warmth != 0) { EXPECT_EQ(d.slot, "body") << d.id << ": warmth is read from the body only"; }
        // 16 is the value of an item without a damage of its own, so any other value marks a
        // deliberate setting and belongs to a weapon. A weapon may still hold exactly 16. The tool
        // check below does the same with 18.
        if (d.damage != 16.0 || d.ranged) { EXPECT_EQ(d.slot, "weapon") << d.id; }
        if (d.axe_power != 18.0 || d.pick_power != 18.0) { EXPECT_EQ(d.slot, "tool") << d.id; }
        with_defense += d.defense != 0;
        with_speed += d.speed_bonus != 1.0;
        with_stamina += d.stamina != 0;
        if (d.ranged) ranged.insert(d.id);
        if (d.can_fish) can_fish.insert(d.id);
    }
    EXPECT_EQ(slots, slots_expected);
    EXPECT_EQ(with_defense, 9);
    EXPECT_EQ(with_speed, 3);
    EXPECT_EQ(with_stamina, 4);
    EXPECT_EQ(ranged, (std::set<std::string_view>{"bamboo_bow", "busur_emas"}));
    EXPECT_EQ(can_fish, (std::set<std::string_view>{"fishing_rod"}));
}

TEST(ItemDB, AbsentFieldsReadAsTheGameDefaults) {
    // The leather bag changes no stat, only capacity.
    const ItemDef* bag = ItemDB::get("tas_kulit");
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->defense, 0.0);
    EXPECT_EQ(bag->warmth, 0.0);
    EXPECT_EQ(bag->speed_bonus, 1.0);
    // A tool without powers hits with 18, more than bare hands (15); the torch hits with 5.
    EXPECT_EQ(ItemDB::get("fishing_rod")->axe_power, 18.0);
    EXPECT_EQ(ItemDB::get("fishing_rod")->pick_power, 18.0);
    EXPECT_EQ(ItemDB::get("obor")->axe_power, 5.0);
    // Head and feet multipliers multiply: 1.25 x 1.15.
    EXPECT_DOUBLE_EQ(ItemDB::get("tiger_crown")->speed_bonus * ItemDB::get("sepatu_kulit")->speed_bonus, 1.4375);
}

// The descriptions restate the numbers; they must say the same as the fields.
TEST(ItemDB, DescriptionsRestateTheirOwnNumbers) {
    struct Stat {
        std::string_view label;
        // A pointer to member lets one loop read a different field for each row, as d.*s.field.
        double ItemDef::*field;
        // The value the field holds when the record does not set it; at this value the description
        // may leave the stat out.
        double absent;
        // Factor from the field to the number in the text: a defence of 0.15 is written as 15.
        double scale;
    };
    const Stat food_stats[] = {{"Lapar", &ItemDef::hunger, 0, 1},
                               {"Haus", &ItemDef::thirst, 0, 1},
                               {"HP", &ItemDef::hp, 0, 1},
                               {"Stamina", &ItemDef::stamina, 0, 1}};
    const Stat equip_stats[] = {{"Pertahanan", &ItemDef::defense, 0, 100},
                                {"Kehangatan", &ItemDef::warmth, 0, 100},
                                {"Serangan", &ItemDef::damage, 16, 1},
                                {"Tebang", &ItemDef::axe_power, 18, 1},
                                {"Tambang", &ItemDef::pick_power, 18, 1}};
    for (const ItemDef& d : ItemDB::ITEMS) {
        // Materials and build items keep this empty span, so the loop below does nothing for them.
        std::span<const Stat> stats;
        if (d.is_food()) stats = food_stats;
        else if (d.is_equip()) stats = equip_stats;
        for (const Stat& s : stats) {
            double field = d.*s.field, said = 0;
            bool mentioned = find_stat(d.desc, s.label, said);
            // A weapon must state its attack even at the default of 16. For the other stats the
            // default may go unmentioned, but a number that is given must still match, as the next
            // check shows.
            if (field != s.absent || (s.label == "Serangan" && d.slot == "weapon")) {
                EXPECT_TRUE(mentioned) << d.id << " does not say " << s.label;
            }
            // Rounding removes the error of the scaling, since 0.29 * 100 comes out just below 29
            // in a double; the exact comparison works only because of it.
            if (mentioned) { EXPECT_EQ(said, std::round(field * s.scale)) << d.id << " " << s.label; }
        }
        if (d.is_equip()) {
            double said = 0;
            bool mentioned = find_stat(d.desc, "Kecepatan", said);
            // Speed is stricter than the stats above: it must be mentioned exactly when the
            // multiplier differs from 1. The text gives the change in percent, so 1.15 is written
            // as 15.
            EXPECT_EQ(mentioned, d.speed_bonus != 1.0) << d.id;
            if (mentioned) { EXPECT_EQ(said, std::round((d.speed_bonus - 1.0) * 100)) << d.id; }
        }
    }
}

TEST(ItemDB, SeedAndCropListsAreParallel) {
    // The loop takes its bound from the seeds but indexes both lists, so unequal lengths must stop
    // the test here.
    ASSERT_EQ(ItemDB::SEED_IDS.size(), ItemDB::CROP_IDS.size());
    std::set<std::string_view> crops;
    for (size_t i = 0; i < ItemDB::SEED_IDS.size(); ++i) {
        std::string_view seed = ItemDB::SEED_IDS[i], crop = ItemDB::CROP_IDS[i];
        // Position pairs the lists: the seed at an index is "benih_" plus the crop at the same
        // index, so an entry must be added to both at the same place.
        EXPECT_EQ(std::string(seed), "benih_" + std::string(crop));
        // These two stop the test on an unknown id, because the type checks below dereference what
        // get returns.
        ASSERT_TRUE(ItemDB::has(seed)) << seed;
        ASSERT_TRUE(ItemDB::has(crop)) << crop;
        EXPECT_TRUE(ItemDB::get(seed)->is_material()) << seed;
        EXPECT_TRUE(ItemDB::get(crop)->is_food()) << crop;
        // As a seed id is built from its crop id, crops without repeats also mean seeds without
        // repeats.
        EXPECT_TRUE(crops.insert(crop).second) << "crop listed twice: " << crop;
    }
    // Every "benih_" item of the catalogue is a listed seed.
    for (const ItemDef& d : ItemDB::ITEMS) {
        // This is the reverse direction. Six is the length of "benih_", so "benih_wortel" is
        // looked up as "wortel" among the crops gathered above.
        if (d.id.starts_with("benih_")) {
            EXPECT_TRUE(crops.count(d.id.substr(6))) << d.id << " is missing from SEED_IDS";
        }
    }
}

// The list is kept by hand. Renaming or dropping one of these ids in the catalogue fails here, and
// an id newly used by the game's code should be added.
TEST(ItemDB, EveryIdTheGameNamesIsCatalogued) {
    const std::string_view named[] = {
        // starting kit
        "berry",
        "wood",
        "korek",
        "benih_kentang",
        "benih_wortel",
        // behaviour bound to ids
        "tas_kulit",
        "tuber",
        "salep",
        "makanan_basi",
        "wajan",
        "masakan_gosong",
        "kantong_air",
        "kasur_kulit",
        "kaca",
        "minyak",
        "reflektor_emas",
        "raft_repair_kit",
        "seed",
        "pupuk",
        "kotoran",
        "cacing",
        "arit",
        "sekop",
        "rumput",
        "fishing_rod",
        "bamboo_bow",
        "busur_emas",
        "arrow",
        "baju_harimau",
        "baju_sisik",
        "jubah_kamuflase",
        "jubah_darma",
        "baterai",
        "stone_axe",
        "skin_emas",
        "air_tawar",
        "air_laut",
        "garam",
        "emas",
        "kertas_resep_sate",
        "kertas_resep_sop_sayur",
        "kertas_resep_dendeng",
        "kertas_resep_sushi",
        "kertas_resep_capcay",
        "kertas_resep_sup_ikan",
        // foods the dog accepts, raw foods, preserver products, catches
        "raw_meat",
        "cooked_meat",
        "raw_fish",
        "cooked_fish",
        "daging_ayam",
        "ikan_tuna",
        "ikan_makerel",
        "daging_asin",
        "ikan_asin",
        "daging_asap",
        "ikan_asap",
        "dendeng",
        "makanan_kaleng",
        "telur",
        "kelapa",
        "clean_water",
        // harvest and kill drops
        "stone",
        "fiber",
        "daun",
        "semanggi",
        "iron_ore",
        "crystal",
        "fang",
        "pelt",
        "lemak",
        "kulit_rusa",
        "kulit_harimau",
        "tulang",
        "slime",
        "sisik",
        "kain",
    };
    for (std::string_view id : named) EXPECT_TRUE(ItemDB::has(id)) << id;
}

TEST(ItemDB, EveryBuildTypeHasExactlyOneKit) {
    // Starting from zero lets a build type without any kit show up: it stays at 0 and fails the
    // final check, as a second kit for one type would with 2.
    std::map<std::string_view, int> kits = {{"campfire", 0},
                                            {"signal_fire", 0},
                                            {"shelter", 0},
                                            {"storage_chest", 0},
                                            {"farm_plot", 0},
                                            {"chicken_coop", 0},
                                            {"chicken_trap", 0},
                                            {"compost_bin", 0},
                                            {"toilet", 0},
                                            {"salt_curing", 0},
                                            {"smokehouse", 0},
                                            {"snare_trap", 0},
                                            {"bear_trap", 0},
                                            {"spike_trap", 0},
                                            {"wood_wall", 0},
                                            {"raft", 0},
                                            {"sailboat", 0},
                                            // the shelter upgrades: crafted into the camp shelter, never placed
                                            {"shelter_up2", 0},
                                            {"shelter_up3", 0},
                                            {"shelter_up4", 0}};
    for (const ItemDef& d : ItemDB::ITEMS) {
        if (!d.is_build()) continue;
        auto it = kits.find(d.build_id);
        // This has to stop the test, since the increment below would otherwise go through the end
        // iterator.
        ASSERT_NE(it, kits.end()) << d.id << " names unknown build type " << d.build_id;
        ++it->second;
    }
    for (const auto& [type, n] : kits) EXPECT_EQ(n, 1) << type;
}

TEST(ItemDB, FirstWordIsTheCompactName) {
    // The cases cover a cut at the first space, a name without a space, which comes back whole,
    // and the empty name, which stays empty.
    struct {
        std::string_view name, word;
    } const cases[] = {{"Kayu Gelondong", "Kayu"},
                       {"Semanggi", "Semanggi"},
                       {"Arit / Clurit", "Arit"},
                       {"Kertas Resep: Sate", "Kertas"},
                       {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(ItemDB::first_word(c.name), c.word) << c.name;
}
