// A land creature of the island or the cave: its species, health and the companion flag.
#pragma once
#include "engine/physics/physics.h"
#include <string>

class Animal3D : public CharacterBody3D {
public:
    using CharacterBody3D::CharacterBody3D;
    const char* type_name() const override { return "Animal3D"; }

    std::string species;  // "DEER", "TIGER", ...
    double max_hp = 110.0, hp = 110.0;
    bool is_tamed = false;  // true only for the companion deer
    double flee_timer = 0.0;

    // Makes this deer the player's companion; nothing for any other creature or a tamed one.
    void tame_companion();
};
