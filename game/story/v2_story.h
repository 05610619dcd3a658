// The story tables: Pak Darma's six traces, the two titles, and the cave dragon's numbers and senses.
#pragma once
#include <array>
#include <string>
#include <string_view>

// One trace of the earlier castaway, where it lies and what it says.
struct StoryTrace {
    std::string_view id;
    std::string_view name;  // the short label of the story panel and the codex
    float x, z;  // the ground position; the height comes from where it lies
    bool cave;  // in the cave room, on its floor
    bool need_battery;
    std::string_view model;  // relative to the model folder
    std::string_view text;  // the diary entry, one or two lines
};

namespace V2Story {

inline constexpr std::array<StoryTrace, 6> TRACES = {{
    {"radio", "Radio Darma", 24.5f, 25.5f, false, false, "survival/Radio.glb",
     "\"Hari 1. Kapal karam, mercusuar pulau ini mati. Kalau ada yang mendengar... tolong.\"\n"
     "(Radio ini bisa diputar ulang kapan saja.)"},
    {"hp", "HP Darma", 19.0f, 26.0f, false, true, "survival/Phone.glb",
     "\"Untuk istri dan anak-anakku: Ayah masih hidup. Ayah akan pulang.\" — pesan terakhir, tak terkirim.\n"
     "Hari 12: baterai habis, layar padam."},
    {"kompas", "Kompas Darma", -28.0f, -6.0f, false, false, "survival/Compass.glb",
     "\"Jarumnya berputar-putar sejak badai. Tiga hari aku tersesat di hutan ini.\"\n"
     "(Kertas resep yang kau temukan adalah catatan Darma.)"},
    {"flare", "Flare Gun Darma", 46.0f, 40.0f, false, false, "survival/FlareGun.glb",
     "\"Suar terakhir kutembakkan ke langit malam. Kapal itu lewat... dan tidak melihatku.\""},
    {"peti_emas", "Peti Emas Darma", 4.0f, -166.0f, true, false, "pirate/ChestGold.glb",
     "\"Emas bajak laut di dasar gua! Tapi aku tak bisa memakannya, tak bisa berlayar dengannya.\"\n"
     "(Peti berisi 5 emas — 1 untuk reflektor mercusuar.)"},
    {"tengkorak", "Tengkorak Darma", 12.0f, -16.0f, false, false, "pirate/Skull.glb",
     "\"Jangan masuk gua terlalu dalam. Naga itu tidur dengan satu mata terbuka.\"\n"
     "(Tengkorak ini tergeletak di mulut gua — di sinilah Darma berakhir.)"},
}};

// The one trace with this id, or null.
const StoryTrace* find_trace(std::string_view id);

inline constexpr const char* TITLE_ALL_TRACES = "Penerus Darma";
inline constexpr const char* TITLE_DRAGON_SLAYER = "Pembalas Darma";
inline constexpr std::array<std::string_view, 2> TITLES = {TITLE_ALL_TRACES, TITLE_DRAGON_SLAYER};

// The cave dragon.
inline constexpr double DRAGON_SIGHT_BASE = 14.0;
inline constexpr double DRAGON_SMELL_BASE = 8.0;
inline constexpr double DRAGON_SIGHT_CONE_DEG = 90.0;
inline constexpr double DRAGON_HP = 600.0;
inline constexpr double DRAGON_MELEE_DMG = 25.0;
inline constexpr double DRAGON_FIRE_DMG = 30.0;
inline constexpr double DRAGON_FIRE_RANGE = 14.0;
inline constexpr double DRAGON_FIRE_COOLDOWN = 6.0;

// How far the dragon smells the player, as a multiple of its base range: 1.6 when filthy, 1.0 at
// hygiene 50, 0.7 when spotless. Not the update's wildlife smell steps: these are the dragon's own.
double smell_mult(double hygiene);
// How far it sees: halved under a camouflage robe, halved again when crouching.
double sight_mult(const std::string& body_item, bool crouching);
// Only Darma's own robe hides the player's smell entirely.
bool smell_blocked(const std::string& body_item);

}  // namespace V2Story
