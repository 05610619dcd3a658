// Sound: looping music players and one-shot cue players as nodes, over SDL_mixer or a silent backend.
#pragma once
#include "engine/scene/node.h"
#include <functional>
#include <string>
#include <vector>

// A player of one named stream. Streams are registered by the audio system: the synthesised
// defaults, replaced by assets/sounds/<name>.ogg|.wav when such a file exists.
class AudioPlayer : public Node {
public:
    explicit AudioPlayer(std::string name = "", std::string stream = "", bool music = false);
    ~AudioPlayer() override;
    const char* type_name() const override { return "AudioPlayer"; }

    std::string stream;  // "" = no track
    bool music = false;  // music players stream on the music channel
    float volume_db = 0.0f;
    std::function<void()> on_finished;  // the game makes music loop through this

    void play();  // a cue restarts from the beginning when played again
    void stop();
    // Silent backend: a cue plays for its length on the engine clock; music until stopped.
    bool is_playing() const;
    void set_volume_db(float db);
    int channel = -1;  // backend data
private:
    friend class AudioSystem;
    bool active_ = false;  // started and not yet seen to end
    double started_msec_ = 0;  // engine clock at play
};

class AudioSystem {
public:
    static AudioSystem& get();
    // Opens the device. silent = headless: nothing is heard, every play is recorded.
    bool init(bool silent, const std::string& asset_dir = "assets");
    void shutdown();
    bool silent() const { return silent_; }
    // Called once per frame: fires on_finished of players whose sound ended.
    void update();

    // Streams: name -> sound. The eleven cues "chop", "mine", "bow", "splash", "craft", "eat",
    // "hit", "pickup", "night", "thunder", "fanfare" and the music "bgm_day", "bgm_night"
    // are synthesised at init.
    bool has_stream(const std::string& name) const;
    // "synth" for a built-in sound, else the file that replaced it; "" when unknown.
    std::string stream_source(const std::string& name) const;
    float stream_seconds(const std::string& name) const;  // 0 when unknown

    // The names of the players (node names) that played since the last call, in order.
    std::vector<std::string> take_played();
    void record_play(const std::string& player_name);

    struct Impl;
    Impl* impl() const { return impl_; }

private:
    AudioSystem() = default;
    bool silent_ = true;
    Impl* impl_ = nullptr;
    std::vector<std::string> played_;
    std::vector<AudioPlayer*> players_;  // every live player, for update()
    std::vector<AudioPlayer*> walk_;  // update()'s copy of them, kept between frames
    bool player_playing(const AudioPlayer& p) const;
    friend class AudioPlayer;
};

// Decibels to linear gain (0 dB = 1); -80 dB and below is silence.
float db_to_linear(float db);
