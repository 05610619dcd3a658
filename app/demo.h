// The look test (--demo): a small scene that shows every renderer feature, with a UI overlay.
#pragma once
#include <memory>

class GameHost;
class Control;

std::unique_ptr<GameHost> create_demo_host();
// Adds the overlay: a label with colour emoji and a button.
void build_demo_ui(Control* ui_root);
