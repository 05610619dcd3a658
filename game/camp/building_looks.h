// The parts of each building type, as the building-type table names them.
#pragma once

// Declares the functions that give a building its visible parts, one per look. They share the
// signature of building_types::LookFn, so the type table can store them as plain function pointers
// and _spawn_building_node can call them without knowing the type. Forward declarations are
// enough, since only references and pointers appear.
class MainSurvival;
class Node3D;

namespace building_looks {
void campfire(MainSurvival& game, Node3D* body);
void signal_fire(MainSurvival& game, Node3D* body);
void shelter(MainSurvival& game, Node3D* body);
void storage_chest(MainSurvival& game, Node3D* body);
void farm_plot(MainSurvival& game, Node3D* body);
void chicken_coop(MainSurvival& game, Node3D* body);
void chicken_trap(MainSurvival& game, Node3D* body);
void compost_bin(MainSurvival& game, Node3D* body);
void toilet(MainSurvival& game, Node3D* body);
void salt_curing(MainSurvival& game, Node3D* body);
void smokehouse(MainSurvival& game, Node3D* body);
void snare_trap(MainSurvival& game, Node3D* body);
void bear_trap(MainSurvival& game, Node3D* body);
void spike_trap(MainSurvival& game, Node3D* body);
void wood_wall(MainSurvival& game, Node3D* body);
void raft(MainSurvival& game, Node3D* body);
void sailboat(MainSurvival& game, Node3D* body);
}  // namespace building_looks
