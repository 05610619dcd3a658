// The building types: one row each with its properties and their defaults (the state the save
// writes), its look and how near the player must stand to use it. Making, saving and loading read it.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

class MainSurvival;
class Node3D;

// clang-format off
enum class BuildType : uint8_t {
    None,  // no "build_type", or one no row names
    Campfire, SignalFire, Shelter, StorageChest, FarmPlot, ChickenCoop, ChickenTrap, CompostBin, Toilet,
    SaltCuring, Smokehouse, SnareTrap, BearTrap, SpikeTrap, WoodWall, Raft, Sailboat,
    // fixed world objects in the buildings container; no kit places them, so they have no records
    LighthouseSite, Shipwreck,
    Count
};
// clang-format on

namespace building_types {

inline constexpr double NO_LIMIT = 1e9;
// A record pairs with a live building of its type this close in x and in z.
inline constexpr double RECORD_MATCH = 0.6;

enum class PropKind : uint8_t { Flag, Whole, Real, Text };
// One per-building property: its value on a new building and the range a loaded value must keep.
// Every property is a state key of the save.
struct Prop {
    std::string_view key;
    PropKind kind;
    double fresh, lo, hi;  // numbers and flags only
};

using LookFn = void (*)(MainSurvival& game, Node3D* body);

struct TypeDef {
    BuildType id;
    std::string_view name;  // the node's "build_type" and the record's "type"
    std::span<const Prop> props;  // in the order they are set
    bool lit_on_making;  // "lit" from a record lights it as it is made ("fuel" with it)
    LookFn look;  // null: no parts
    double reach;  // the player uses it this near (catch radius for traps); 0: never
    bool placed;  // a kit places it: it has records
    bool acts_each_step;  // grows or catches in the update's per-building stage
};

const TypeDef& def(BuildType type);
BuildType from_name(std::string_view name);  // None when no row has that name
std::span<const TypeDef> all();  // in BuildType order, None excluded
inline bool is_vessel(BuildType t) { return t == BuildType::Raft || t == BuildType::Sailboat; }

}  // namespace building_types
