// The first-days quest line: six objectives, each tested against the present state, and the quest banner.
#include "engine/scene/node_ref.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"

namespace {

const char* const QUESTS[] = {
    "MISI 1/6: Belajar nyalakan api — kumpulkan kayu, lalu nyalakan api unggun di camp (22,24) pakai korek [E].",
    "MISI 2/6: Kumpulkan 5 Kayu & 3 Batu (tebang & tambang di hutan).",
    "MISI 3/6: Buat Kapak Batu di menu Craft (C).",
    "MISI 4/6: Masak pertama di api unggun yang menyala.",
    "MISI 5/6: Tidur pertama di shelter camp.",
    "MISI 6/6: Bertahan Blood Moon pertama (hari 5) — api unggun menolak harimau!",
};
constexpr int QUEST_COUNT = int(sizeof(QUESTS) / sizeof(QUESTS[0]));

const char* const FINAL_GOAL_TEXT =
    "MISI AWAL SELESAI! Tujuan akhir: bertahan sampai Hari 100 + Mercusuar tahap 3 + Api Sinyal di pantai!";
const char* const ENDLESS_TEXT =
    "MODE ENDLESS SURVIVAL: Bertahanlah selama mungkin! (Blood Moon tiap kelipatan 5 Hari)";

}  // namespace

// Whether the objective of `step` holds right now.
static bool quest_done(MainSurvival& g, int step) {
    switch (step) {
    case 0: return g._any_campfire_lit();
    case 1: return g.inventory.get("wood") >= 5 && g.inventory.get("stone") >= 3;
    case 2: return g.inventory.has("stone_axe") || g._equipped_in("tool") == "stone_axe";
    case 3: return g.cooked_once;
    case 4: return g.slept_once;
    case 5: return g.day_count >= 6;
    default: return false;
    }
}

void MainSurvival::_update_quest_progression() {
    // One step per update at most, so two objectives met together give two toasts on two updates.
    if (quest_step >= 0 && quest_step < QUEST_COUNT && quest_done(*this, quest_step)) {
        quest_step += 1;
        _play_sfx(SFX_FANFARE);
        _spawn_toast("MISI SELESAI! Objektif baru diperbarui.", "#34d399");
    }

    Label* banner = hud_at.quest_label.from(this);
    if (!banner) return;
    if (endless_mode) banner->text = ENDLESS_TEXT;
    else if (quest_step >= QUEST_COUNT) banner->text = FINAL_GOAL_TEXT;
    else banner->text = QUESTS[quest_step < 0 ? 0 : quest_step];
}
