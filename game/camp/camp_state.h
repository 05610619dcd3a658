// The camp: the placed buildings' records, the shelter's level, the lighthouse's stage, the signal
// fire, friction.
#pragma once
#include "game/core/field_table.h"
#include <cstdint>
#include <string>
#include <vector>

// A placed-building record, as the save file stores it, and the id of the building made with it
// (0 when none is known), so saving and removing find each other's half without a search.
struct BuildingRecord {
    std::string type;
    double x = 0, y = 0, z = 0, rot = 0;
    uint64_t node_id = 0;
};

// Values of the plain fields at start-up and in a fresh world: the table below. A fresh world
// empties the records and then adds the camp fixtures'.
struct CampState {
    std::vector<BuildingRecord> placed_buildings;
    int shelter_level{};  // 1..4
    int lighthouse_stage{};  // 0..3
    bool signal_fire_lit{};
    bool friction_pending{};  // a fire is being lit by friction
};

inline constexpr field_table::Row<CampState> CAMP_FIELDS[] = {
    field_table::whole("shelter_level", &CampState::shelter_level, 1).within(1, 4).saved("shelter_level"),
    field_table::whole("lighthouse_stage", &CampState::lighthouse_stage, 0).within(0, 3).saved("lighthouse_stage"),
    field_table::flag("signal_fire_lit", &CampState::signal_fire_lit, false).saved("signal_fire_lit"),
    field_table::flag("friction_pending", &CampState::friction_pending, false),
};
