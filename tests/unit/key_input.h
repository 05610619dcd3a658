// Test helper: a key tapped through the engine's input, as the window would feed it.
#pragma once
#include "engine/input/input.h"
#include <string>

inline void feed_key(const std::string& key) {
    InputEvent ev;
    ev.type = InputEvent::Type::Key;
    ev.key = key;
    ev.pressed = true;
    Input::get().feed(ev);
    ev.pressed = false;
    Input::get().feed(ev);
}
