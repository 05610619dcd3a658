// The named actions the keys panel lists, and how it names keys to the player.
#pragma once
#include <string>

struct KeyRow {
    const char* action;
    const char* name;  // as the panel shows it
};
// In the panel's order: two columns, left to right, top to bottom.
extern const KeyRow KEY_ROWS[13];

// SDL's key name as the panel shows it ("Left" is an arrow, "Left Shift" is "Shift kiri").
std::string key_display_name(const std::string& key);
