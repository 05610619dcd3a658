// The table of building types.
#include "game/camp/building_types.h"
#include "game/camp/building_looks.h"
#include <array>

namespace building_types {
namespace {

using K = PropKind;
// Each entry gives key, kind, fresh value, then lower and upper bound. The type rows below hold
// spans into these arrays, so the arrays must outlive the table; at namespace scope they last for
// the whole run.
constexpr Prop CAMPFIRE[] = {{"lit", K::Flag, 0, 0, 0}, {"fuel", K::Real, 0, 0, NO_LIMIT}};
constexpr Prop SIGNAL_FIRE[] = {{"lit", K::Flag, 0, 0, 0}};
constexpr Prop FARM_PLOT[] = {
    {"planted", K::Flag, 0, 0, 0},    {"crop", K::Text, 0, 0, 0},     {"plant_day", K::Whole, 0, 0, NO_LIMIT},
    {"fertilized", K::Flag, 0, 0, 0}, {"growth", K::Real, 0, 0, 100},
};
constexpr Prop CHICKEN_COOP[] = {{"count", K::Whole, 0, 0, 3}};
constexpr Prop COMPOST_BIN[] = {{"waste", K::Whole, 0, 0, NO_LIMIT}, {"fertilizer", K::Whole, 0, 0, NO_LIMIT}};
// Shared by salt curing and the smokehouse, so a property added here appears on both.
constexpr Prop PRESERVER[] = {{"input", K::Text, 0, 0, 0}, {"ready_day", K::Whole, 0, 0, NO_LIMIT}};
constexpr Prop VESSEL[] = {{"broken", K::Flag, 0, 0, 0}};

namespace L = building_looks;
// What def() returns for anything without a row. With no properties, no look and every switch off,
// callers can use it like any other row and need no null check.
constexpr TypeDef NONE = {BuildType::None, "", {}, false, nullptr, 0.0, false, false};
constexpr TypeDef TYPES[] = {
    {BuildType::Campfire, "campfire", CAMPFIRE, true, L::campfire, 3.5, true, false},
    {BuildType::SignalFire, "signal_fire", SIGNAL_FIRE, true, L::signal_fire, 3.5, true, false},
    {BuildType::Shelter, "shelter", {}, false, L::shelter, 3.2, true, false},
    {BuildType::StorageChest, "storage_chest", {}, false, L::storage_chest, 3.0, true, false},
    {BuildType::FarmPlot, "farm_plot", FARM_PLOT, false, L::farm_plot, 3.0, true, true},
    {BuildType::ChickenCoop, "chicken_coop", CHICKEN_COOP, false, L::chicken_coop, 3.2, true, false},
    {BuildType::ChickenTrap, "chicken_trap", {}, false, L::chicken_trap, 1.5, true, true},
    {BuildType::CompostBin, "compost_bin", COMPOST_BIN, false, L::compost_bin, 3.2, true, false},
    {BuildType::Toilet, "toilet", {}, false, L::toilet, 3.2, true, false},
    {BuildType::SaltCuring, "salt_curing", PRESERVER, false, L::salt_curing, 3.2, true, false},
    {BuildType::Smokehouse, "smokehouse", PRESERVER, false, L::smokehouse, 3.2, true, false},
    {BuildType::SnareTrap, "snare_trap", {}, false, L::snare_trap, 1.35, true, true},
    {BuildType::BearTrap, "bear_trap", {}, false, L::bear_trap, 1.35, true, true},
    {BuildType::SpikeTrap, "spike_trap", {}, false, L::spike_trap, 1.5, true, true},
    {BuildType::WoodWall, "wood_wall", {}, false, L::wood_wall, 0.0, true, false},
    {BuildType::Raft, "raft", VESSEL, false, L::raft, 3.4, true, false},
    {BuildType::Sailboat, "sailboat", VESSEL, false, L::sailboat, 3.4, true, false},
    {BuildType::LighthouseSite, "lighthouse_site", {}, false, nullptr, 0.0, false, false},
    {BuildType::Shipwreck, "shipwreck", {}, false, nullptr, 0.0, false, false},
};
// Count includes None, which has no row, hence the minus one: 20 enum values before and including
// the fixed objects give 19 rows.
static_assert(std::size(TYPES) == size_t(BuildType::Count) - 1, "one row per type");
// The length check alone would accept two swapped rows. This one ties position to id: WoodWall has
// the value 15 and must be at index 14.
constexpr bool rows_in_order() {
    for (size_t i = 0; i < std::size(TYPES); i++)
        if (size_t(TYPES[i].id) != i + 1) return false;
    return true;
}
static_assert(rows_in_order(), "rows follow BuildType");

}  // namespace

// None fails the lower test, which also keeps i - 1 from wrapping round; Count and larger values
// fail the upper one. The result refers to static data and stays valid.
const TypeDef& def(BuildType type) {
    const size_t i = size_t(type);
    return i >= 1 && i <= std::size(TYPES) ? TYPES[i - 1] : NONE;
}

// Compares whole names, case included. An empty name gives None too, as no row in the table has
// one.
BuildType from_name(std::string_view name) {
    for (const TypeDef& t : TYPES)
        if (t.name == name) return t.id;
    return BuildType::None;
}

std::span<const TypeDef> all() { return TYPES; }

}  // namespace building_types
