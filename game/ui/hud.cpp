// The HUD's vitals bars, day clock and weather line.
#include "engine/scene/node_ref.h"
#include "engine/ui/controls.h"
#include "game/core/main_survival.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

// The HUD's nodes are looked up by path only after the tree changed.
static void set_bar(Node* from, NodeAtPath<ProgressBar>& at, double value) {
    if (ProgressBar* bar = at.from(from)) bar->value = value;
}

// Assigning into the label's own string keeps its buffer: the HUD's texts cost nothing per step.
static void set_label(Node* from, NodeAtPath<Label>& at, std::string_view text) {
    if (Label* l = at.from(from)) l->text.assign(text);
}

// The two extra vitals read as a quieter second group: a small caption over a slim bar.
static Label* add_vitals_caption(Node* box, const char* name, const char* text) {
    Label* l = box->make_child<Label>(name, text);
    l->font_size = 13;
    l->color = Color(0.86f, 0.9f, 0.95f, 1.0f);
    l->outline_color = Color(0.0f, 0.0f, 0.0f, 1.0f);
    l->outline_size = 4;
    return l;
}

static ProgressBar* add_vitals_bar(Node* box, const char* name, Color fill, double value) {
    ProgressBar* bar = box->make_child<ProgressBar>(name);
    bar->min_value = 0.0;
    bar->max_value = 100.0;
    bar->value = value;
    bar->fill = fill;
    bar->mouse_pass = true;
    // as wide as the scene's own four bars, and slimmer
    const ProgressBar* first = dynamic_cast<const ProgressBar*>(box->find_child("HPBar"));
    bar->min_size = glm::vec2(first ? first->min_size.x : 240.0f, 12.0f);
    if (first) bar->background = first->background;
    return bar;
}

void MainSurvival::_setup_v2_vitals_ui() {
    Node* box = get_node("UI/HUD/VitalsBox");
    if (!box) return;
    add_vitals_caption(box, "LblSuhu", "SUHU TUBUH");
    temp_bar = add_vitals_bar(box, "TempBar", color_hex("#fb923c"), suhu);
    add_vitals_caption(box, "LblHigienitas", "HIGIENITAS");
    hygiene_bar = add_vitals_bar(box, "HygieneBar", color_hex("#2dd4bf"), higienitas);
}

// "Hari 3 — 20:24 (MALAM)". The epsilon keeps 20.4 at 20:24 rather than 20:23 from rounding.
static void format_clock(char (&buf)[96], int day, double time_of_day, bool blood_moon) {
    const int hh = int(std::floor(time_of_day));
    const int mm = int(std::floor((time_of_day - hh) * 60.0 + 1e-6));
    const char* phase = blood_moon ? "BLOOD MOON" : (MainSurvival::is_night_time(time_of_day) ? "MALAM" : "SIANG");
    std::snprintf(buf, sizeof buf, "Hari %d — %02d:%02d (%s)", day, hh, std::min(mm, 59), phase);
}

std::string MainSurvival::_clock_label_text() const {
    char buf[96];
    format_clock(buf, day_count, time_of_day, is_blood_moon);
    return buf;
}

void MainSurvival::_update_hud() {
    set_bar(this, hud_at.hp_bar, hp);
    set_bar(this, hud_at.hunger_bar, hunger);
    set_bar(this, hud_at.thirst_bar, thirst);
    set_bar(this, hud_at.stamina_bar, stamina);
    if (temp_bar) temp_bar->value = suhu;
    if (hygiene_bar) hygiene_bar->value = higienitas;
    char clock[96];
    format_clock(clock, day_count, time_of_day, is_blood_moon);
    set_label(this, hud_at.time_label, clock);
    set_label(this, hud_at.weather_label, is_raining ? "CUACA: HUJAN BADAI" : "CUACA: CERAH TROPIS");
    // An empty quest banner would be a bare dark strip across the top.
    _update_modal_cover();  // also for the panels that close on their own button
    if (Label* quest = hud_at.quest_label.from(this); quest && quest->parent())
        quest->parent()->visible = !quest->text.empty();
}
