// Titles and the codex: granting a title with its rewards, and the story lines under the codex text.
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include "game/story/v2_story.h"
#include <algorithm>

// Called from _interact_trace after a new trace has been recorded. Calling it again with the set
// complete changes nothing, because _grant_title turns away a title already held, and that check
// keeps the gold skin to one per list of titles.
void MainSurvival::_check_all_traces() {
    if (traces_found.size() >= V2Story::TRACES.size()) _grant_title(V2Story::TITLE_ALL_TRACES);
}

void MainSurvival::_grant_title(const std::string& title) {
    if (std::find(titles.begin(), titles.end(), title) != titles.end()) return;
    titles.push_back(title);
    _play_sfx(SFX_FANFARE);
    _spawn_toast("GELAR DIDAPAT: \"" + title + "\"!", "#facc15");
    if (title == V2Story::TITLE_ALL_TRACES) {
        // The skin hangs on this one title; other titles bring just the fanfare, their toast and
        // the codex refresh.
        premium_skin_gold = true;
        _add_item("skin_emas", 1, true);
        _spawn_toast("Bonus Premium: Skin Emas didapat! (Penerus Darma menemukan semua jejak.)", "#facc15");
    }
    _refresh_codex_m4();
}

void MainSurvival::_refresh_codex_m4() {
    if (!codex_body_lbl) return;
    auto found = [this](std::string_view id) {
        return std::find(traces_found.begin(), traces_found.end(), id) != traces_found.end();
    };
    // Starting again from codex_base_text on each call keeps the story lines from piling up.
    // Without the label nothing is lost, since the text is derived wholly from traces_found and
    // titles.
    std::string text = codex_base_text;
    text += "\n\n• JEJAK DARMA (" + std::to_string(traces_found.size()) + "/6 ditemukan):";
    for (const StoryTrace& t : V2Story::TRACES)
        text += std::string("\n  ") + (found(t.id) ? "[x] " : "[ ] ") + std::string(t.name);
    if (traces_found.size() >= V2Story::TRACES.size()) text += "\n  Gelar: Penerus Darma + Skin Emas (bonus Premium).";
    if (std::find(titles.begin(), titles.end(), V2Story::TITLE_DRAGON_SLAYER) != titles.end())
        text += "\n• Gelar: Pembalas Darma (naga gua dikalahkan — gua dalam aman).";
    codex_body_lbl->text = text;
}
