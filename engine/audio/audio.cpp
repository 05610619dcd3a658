// The audio system: stream registry (built-in or replaced by files), players, and the silent backend.
#include "engine/audio/audio.h"
#include "engine/audio/mixer_backend.h"
#include "engine/audio/synth.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

// Everything that lives between init() and shutdown(). A null impl_ means the system is not
// running, and lookups, play() and stop() test for that first.
struct AudioSystem::Impl {
    struct Stream {
        bool music = false;
        float seconds = 0;
        std::string source;  // "synth" or the file's path
        void* chunk = nullptr;  // with a device only
    };
    std::map<std::string, Stream> streams;
    bool device = false;
    // One slot per mixer channel, naming the player that last started a sound there. A player's
    // own channel number can be out of date, so it counts only while this slot still points back
    // at the player.
    std::vector<AudioPlayer*> owner = std::vector<AudioPlayer*>(mixer::CHANNELS, nullptr);
    // Stream names already reported as unknown, so a cue fired repeatedly logs one line. init()
    // starts with an empty set.
    std::set<std::string> warned;

    const Stream* find(const std::string& name) const {
        auto it = streams.find(name);
        return it == streams.end() ? nullptr : &it->second;
    }
};

static constexpr size_t PLAYED_KEEP = 512;  // nobody reading the list must not grow it forever

// Decibels to an amplitude factor: 0 gives 1, -20 gives 0.1, and -80 or less gives exact silence.
// Gain is capped at 24 dB, about 15.8.
float db_to_linear(float db) {
    if (!(db > -80.0f)) return 0.0f;  // also NaN
    return std::pow(10.0f, std::min(db, 24.0f) / 20.0f);
}

AudioSystem& AudioSystem::get() {
    static AudioSystem* system = new AudioSystem();  // outlives players freed at exit
    return *system;
}

// Registers one stream per synth definition, preferring a file of the same name. False means a
// device was wanted but could not be opened; the streams are registered even then and the system
// runs silent.
bool AudioSystem::init(bool silent, const std::string& asset_dir) {
    shutdown();
    impl_ = new Impl();
    silent_ = true;
    bool ok = true;
    if (!silent) {
        std::string error;
        if (mixer::open(&error)) {
            impl_->device = true;
            silent_ = false;
        } else {
            log_line("Audio", "no sound device (" + error + "), running silent");
            ok = false;
        }
    }
    namespace fs = std::filesystem;
    for (const SynthDef& def : synth_defs()) {
        Impl::Stream s;
        s.music = def.music;
        s.seconds = def.seconds;
        s.source = "synth";
        // The first usable file wins, .ogg before .wav. With a device, an unreadable .ogg still
        // lets the .wav be tried. Without one, a file only has to exist, and the length stays the
        // definition's because nothing is decoded.
        for (const char* ext : {".ogg", ".wav"}) {
            std::string path = asset_dir + "/sounds/" + def.name + ext;
            std::error_code ec;
            if (!fs::is_regular_file(path, ec)) continue;
            if (impl_->device) {
                std::string error;
                void* chunk = mixer::load_file(path, &error);
                if (!chunk) {
                    log_line("Audio", "cannot read " + path + ": " + error + "; using the built-in sound");
                    continue;
                }
                s.chunk = chunk;
                s.seconds = mixer::chunk_seconds(chunk);
            }
            s.source = path;
            break;
        }
        if (impl_->device && !s.chunk) {
            std::vector<float> pcm;
            synth_render(def.name, &pcm);
            s.chunk = mixer::load_wav_bytes(synth_wav_bytes(pcm));
            if (!s.chunk) log_line("Audio", std::string("cannot load the built-in sound ") + def.name);
        }
        impl_->streams[def.name] = s;
    }
    return ok;
}

void AudioSystem::shutdown() {
    // Players outlive the system's state, so they are reset here. With active_ cleared, update()
    // does not call on_finished for sounds cut off this way.
    for (AudioPlayer* p : players_) {
        p->active_ = false;
        p->channel = -1;
    }
    if (!impl_) return;
    if (impl_->device) {
        // The mixer is closed before the chunks are freed, since a channel may still be playing
        // one.
        mixer::close();
        for (auto& [name, s] : impl_->streams) mixer::free_chunk(s.chunk);
    }
    delete impl_;
    impl_ = nullptr;
    silent_ = true;
}

bool AudioSystem::has_stream(const std::string& name) const { return impl_ && impl_->find(name); }

std::string AudioSystem::stream_source(const std::string& name) const {
    const Impl::Stream* s = impl_ ? impl_->find(name) : nullptr;
    return s ? s->source : "";
}

float AudioSystem::stream_seconds(const std::string& name) const {
    const Impl::Stream* s = impl_ ? impl_->find(name) : nullptr;
    return s ? s->seconds : 0.0f;
}

// Hands over the list and leaves it empty, so each play is reported once.
std::vector<std::string> AudioSystem::take_played() {
    std::vector<std::string> out;
    out.swap(played_);
    return out;
}

void AudioSystem::record_play(const std::string& player_name) {
    if (played_.capacity() < PLAYED_KEEP) played_.reserve(PLAYED_KEEP);  // grown once, not sound by sound
    // At 512 entries the oldest name is dropped to make room.
    if (played_.size() >= PLAYED_KEEP) played_.erase(played_.begin());
    played_.push_back(player_name);
}

// With a device, the player must still own its channel and the mixer must be playing this stream's
// chunk there. Silent sounds are timed by the clock: a 1.5 s sound started at 1000 ms plays until
// 2500 ms.
bool AudioSystem::player_playing(const AudioPlayer& p) const {
    if (!p.active_ || !impl_) return false;
    const Impl::Stream* s = impl_->find(p.stream);
    if (!s) return false;
    if (impl_->device)
        return p.channel >= 0 && p.channel < mixer::CHANNELS && impl_->owner[size_t(p.channel)] == &p &&
            mixer::playing(p.channel, s->chunk);
    if (p.music) return true;  // silent music loops until stopped
    return engine_clock::ticks_msec() - p.started_msec_ < double(s->seconds) * 1000.0;
}

void AudioSystem::update() {
    // a callback may free players: walk a copy and skip the ones gone since
    std::vector<AudioPlayer*>& snapshot = walk_;  // kept: a steady frame allocates nothing
    snapshot.assign(players_.begin(), players_.end());
    for (AudioPlayer* p : snapshot) {
        if (std::find(players_.begin(), players_.end(), p) == players_.end()) continue;
        // Still active but no longer playing means the sound ended or another player took its
        // channel. stop() clears active_, so a stopped player gets no callback.
        if (!p->active_ || player_playing(*p)) continue;
        // Cleared before the callback, so that on_finished can call play() again and the new sound
        // stays active.
        p->active_ = false;
        if (p->on_finished) p->on_finished();
    }
}

// ---------------------------------------------------------------------------------------------

AudioPlayer::AudioPlayer(std::string name, std::string stream_name, bool is_music)
    : Node(std::move(name)), stream(std::move(stream_name)), music(is_music) {
    AudioSystem::get().players_.push_back(this);
}

AudioPlayer::~AudioPlayer() {
    // Gives up the channel slot first, so owner keeps no pointer to a freed player.
    stop();
    auto& v = AudioSystem::get().players_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void AudioPlayer::play() {
    if (stream.empty()) return;
    AudioSystem& a = AudioSystem::get();
    // Recorded before the stream is looked up, so plays in silent mode or of an unknown stream are
    // listed too.
    a.record_play(name());
    stop();  // a cue played again starts over
    AudioSystem::Impl* impl = a.impl_;
    const AudioSystem::Impl::Stream* s = impl ? impl->find(stream) : nullptr;
    if (!s) {
        if (impl && impl->warned.insert(stream).second) log_line("Audio", "no sound named " + stream);
        return;
    }
    started_msec_ = engine_clock::ticks_msec();
    if (!impl->device) {
        active_ = true;
        return;
    }
    int want = -1;
    if (music) {
        // a kept channel: the one this player had, else a free one, else the first
        want = 0;
        for (int c = 0; c < mixer::MUSIC_CHANNELS; ++c)
            if (impl->owner[size_t(c)] == this) {
                want = c;
                break;
            }
        if (impl->owner[size_t(want)] != this)
            for (int c = 0; c < mixer::MUSIC_CHANNELS; ++c) {
                AudioPlayer* o = impl->owner[size_t(c)];
                // A slot whose owner has finished counts as free. If every music channel is busy,
                // want stays 0 and the music there is replaced.
                if (!o || !a.player_playing(*o)) {
                    want = c;
                    break;
                }
            }
    }
    int ch = mixer::play(s->chunk, want, music, db_to_linear(volume_db));
    // Without a channel the player stays inactive, as stop() left it, and on_finished will not
    // fire.
    if (ch < 0 || ch >= mixer::CHANNELS) return;
    channel = ch;
    // Overwrites any earlier owner, which from then on reads as not playing.
    impl->owner[size_t(ch)] = this;
    active_ = true;
}

void AudioPlayer::stop() {
    AudioSystem& a = AudioSystem::get();
    // The ownership test keeps a player from halting a sound that another one has since started on
    // the same channel.
    if (a.impl_ && a.impl_->device && channel >= 0 && channel < mixer::CHANNELS &&
        a.impl_->owner[size_t(channel)] == this) {
        if (active_) mixer::halt(channel);
        a.impl_->owner[size_t(channel)] = nullptr;
    }
    active_ = false;
}

bool AudioPlayer::is_playing() const { return AudioSystem::get().player_playing(*this); }

void AudioPlayer::set_volume_db(float db) {
    volume_db = db;
    AudioSystem& a = AudioSystem::get();
    // Reaches the mixer only while this player's sound is on the channel; otherwise the stored
    // value is used by the next play().
    if (a.impl_ && a.impl_->device && a.player_playing(*this)) mixer::set_volume(channel, db_to_linear(db));
}
