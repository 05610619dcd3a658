// The look test's overlay: a panel with a label in colour emoji, a button, a bar and a slider.
#include "app/demo.h"
#include "engine/ui/controls.h"

// Stacks the overlay's controls in one vertical box inside a panel and wires two of them to a
// shared status label. The slider and the button hold that label's pointer in their callbacks, so
// the label has to live as long as either can fire.
void build_demo_ui(Control* ui_root) {
    auto* panel = ui_root->make_child<Panel>("DemoPanel");
    panel->position = glm::vec2(40.0f, 40.0f);
    panel->min_size = glm::vec2(460.0f, 0.0f);
    panel->margin = 18.0f;
    panel->mouse_pass = false;

    auto* box = panel->make_child<VBox>("VBox");
    box->separation = 10.0f;

    auto* title = box->make_child<Label>("LblTitle", "Pulau Kirau 🏝️");
    title->font_size = 30;
    title->bold = true;
    title->color = color_hex("#facc15");
    title->outline_size = 3;
    title->outline_color = color_hex("#020617");

    auto* bag = box->make_child<Label>("LblBag", "Tas: 🪵 Kayu ×5  🪨 Batu ×3  🥥 Kelapa  🔥 Api  🐟 Ikan");
    bag->font_size = 20;

    auto* status = box->make_child<Label>("LblStatus", "Tekan tombol di bawah 👇");
    status->font_size = 16;
    status->color = color_hex("#38bdf8");

    auto* bar = box->make_child<ProgressBar>("BarHp");
    bar->min_size = glm::vec2(0.0f, 22.0f);
    bar->value = 72.0;
    bar->caption = "❤️ Kesehatan";
    bar->show_percentage = true;

    auto* slider = box->make_child<HSlider>("SldVolume");
    slider->min_size = glm::vec2(0.0f, 26.0f);
    // No handler is attached yet at this point, so the status label still shows its prompt after
    // the start value is set.
    slider->set_value_no_signal(60.0);
    // int(v) cuts the fraction: 59.9 shows as 59.
    slider->on_changed = [status](double v) { status->text = "🔊 Volume " + std::to_string(int(v)); };

    auto* button = box->make_child<Button>("BtnStart", "⛵ MULAI BERLAYAR");
    button->font_size = 20;
    button->min_size = glm::vec2(0.0f, 52.0f);
    button->tint = color_hex("#0e7490");
    button->on_pressed = [status]() {
        status->text = "Selamat datang di pulau! 🌴🦀";
        // The slider's handler changes the text alone, so this colour stays after later volume
        // changes.
        status->color = color_hex("#34d399");
    };
}
