// The controller's field tables: what a fresh world sets and keeps, the save's round trip, no row twice.
#include "spine_fixture.h"
#include "game/core/field_groups.h"
#include <set>
#include <string>

namespace {

// A value of the row's kind that differs from its fresh and default values and a save may hold.
template <class S>
double moved_value(const field_table::Row<S>& row) {
    if (row.kind == field_table::Kind::Flag) return row.value != 0 ? 0 : 1;
    const double step = row.kind == field_table::Kind::Whole ? 1.0 : 0.5;
    return row.value + step < row.load_hi ? row.value + step : row.value - step;
}

}  // namespace

class FieldTablesTest : public SpineTest {};

// The fields a fresh world leaves alone: they run down by themselves, or last the whole run. The
// last three are the walk's and the fishing bar's phases, which a new walk or cast takes up as they are.
TEST_F(FieldTablesTest, AFreshWorldSetsEveryFieldButTheKeptOnes) {
    const std::set<std::string> kept = {"lightning_flash", "premium_skin_gold", "premium_skin_granted",
                                        "high_gfx",        "action_cooldown",   "swing_timer",
                                        "hitstop_timer",   "screen_shake",      "walk_cycle",
                                        "fish_progress",   "fish_dir"};
    game->start_fresh_world();
    for_each_field([&](const auto& row) { field_table::set(*game, row, moved_value(row)); });
    game->start_fresh_world();
    std::set<std::string> seen;
    for_each_field([&](const auto& row) {
        SCOPED_TRACE(row.name);
        seen.insert(row.name);
        const bool keeps = kept.count(row.name) > 0;
        EXPECT_EQ(row.fresh == field_table::Fresh::Kept, keeps);
        EXPECT_EQ(field_table::get(*game, row), keeps ? moved_value(row) : row.value);
    });
    for (const std::string& name : kept) EXPECT_TRUE(seen.count(name)) << name << " has no row";
}

// Each saved field comes back from the file as it was written, though a fresh world runs first and
// the buildings and the dog are made between the steps that read the keys.
TEST_F(FieldTablesTest, EverySavedFieldComesBackFromTheFile) {
    game->start_fresh_world();
    int saved = 0;
    for_each_field([&](const auto& row) {
        if (!row.save_key) return;
        field_table::set(*game, row, moved_value(row));
        saved++;
    });
    ASSERT_GT(saved, 0);
    ASSERT_TRUE(game->save_world(false));
    game->start_fresh_world();
    ASSERT_TRUE(game->load_world());
    for_each_field([&](const auto& row) {
        if (!row.save_key) return;
        SCOPED_TRACE(row.save_key);
        EXPECT_EQ(field_table::get(*game, row), moved_value(row));
    });
}

// A name, a save key or a field given twice would write one field under two names (or two into one).
TEST(FieldTables, NoNameSaveKeyOrFieldTwice) {
    std::set<std::string> names, keys;
    // Keys the save writes beside the tables' own.
    const std::set<std::string> written_apart = {
        "dog_following", "dog_pos",       "food_age", "unlocked_recipes", "traces_found", "titles",   "pos",
        "inventory",     "chest_storage", "hotbar",   "equipped",         "has_pet",      "buildings"};
    auto check = [&](const auto& table) {
        for (size_t i = 0; i < std::size(table); i++) {
            const auto& row = table[i];
            SCOPED_TRACE(row.name);
            EXPECT_TRUE(names.insert(row.name).second);
            if (row.save_key) {
                EXPECT_TRUE(keys.insert(row.save_key).second);
                EXPECT_FALSE(written_apart.count(row.save_key));
            }
            for (size_t j = 0; j < i; j++) {
                const auto& other = table[j];
                if (other.kind != row.kind) continue;
                EXPECT_FALSE(row.kind == field_table::Kind::Real && row.real == other.real)
                    << "same field as " << other.name;
                EXPECT_FALSE(row.kind == field_table::Kind::Whole && row.whole == other.whole)
                    << "same field as " << other.name;
                EXPECT_FALSE(row.kind == field_table::Kind::Flag && row.flag == other.flag)
                    << "same field as " << other.name;
            }
        }
    };
    for_each_field_table(check);
}
