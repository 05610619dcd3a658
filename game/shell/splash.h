// The splash screen shown once at start-up, and the host that hands the window over to the game after it.
#pragma once
#include "engine/base/game_host.h"
#include "engine/scene/node.h"
#include <glm/vec2.hpp>
#include <functional>
#include <memory>
#include <string>

class Control;
class TextureRect;

// The splash scene: a dark blue backdrop and one piece of art that fades in, holds and fades out.
class SplashScreen : public Node {
public:
    static constexpr double FADE_IN = 1.0;
    static constexpr double HOLD = 1.2;
    static constexpr double FADE_OUT = 0.4;
    static constexpr double TOTAL = FADE_IN + HOLD + FADE_OUT;

    // A missing or unreadable art file is no error: the studio card is drawn in its place.
    explicit SplashScreen(const std::string& art_path, std::function<void()> on_finish = {});

    void update(double delta);  // every rendered frame
    void on_input(const InputEvent& ev);  // any press skips
    void _finish();

    float opacity() const;
    bool art_loaded() const { return art_loaded_; }

    double _t = 0.0;
    bool _done = false;
    Control* _root = nullptr;
    TextureRect* _art = nullptr;
    std::function<void()> on_finish;  // the switch to the main scene; runs once

private:
    bool art_loaded_ = false;
    void build_studio_card();
    void place_art(glm::vec2 screen);
};

// Shows the splash scene until it finishes, then the game's own scene. Input during the splash only
// skips it; the game's console works throughout and reports the splash as the field `splash`.
class SplashHost : public GameHost {
public:
    SplashHost(std::unique_ptr<GameHost> game, bool show_splash, const std::string& art_path);
    Node* root() override;
    void fixed_update(double delta) override;
    void frame_update(double delta) override;
    void input(const InputEvent& ev) override;
    void register_console(Console& console) override;
    bool wants_quit() const override { return game_->wants_quit(); }
    void request_quit() override { game_->request_quit(); }
    void set_focused(bool focused) override { game_->set_focused(focused); }
    bool suspended() const override { return game_->suspended(); }
    void ui_text_inventory(std::string& text, std::vector<std::pair<int, bool>>& sizes) override;
    bool shows_no_emoji() const override { return splash_ != nullptr; }  // the splash's texts carry none
    void screenshot_taken(const std::string& file_name) override { game_->screenshot_taken(file_name); }
    void flush_changes() override { game_->flush_changes(); }

    GameHost& game() { return *game_; }
    SplashScreen* splash() { return splash_.get(); }
    const char* splash_state() const;  // "running", "done" or "skipped"

private:
    std::unique_ptr<GameHost> game_;
    std::unique_ptr<SplashScreen> splash_;
    bool shown_ = false;
};
