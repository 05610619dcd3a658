// The silent audio backend (what played, restarts, lengths on the engine clock), decibels, and the built-in sounds.
#include "engine/audio/audio.h"
#include "engine/audio/synth.h"
#include "engine/base/clock.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// Short cues only; the music tracks are checked by name in the tests, since they loop and follow
// other rules.
const char* const CUES[] = {"chop", "mine",   "bow",   "splash",  "craft",  "eat",
                            "hit",  "pickup", "night", "thunder", "fanfare"};

// Gives each test an emptied assets folder, so a sound comes from the synthesiser unless the test
// writes a file for it. The audio system is one shared object, hence the record of plays is
// drained at the start and the system shut down at the end.
struct SilentAudio : testing::Test {
    std::string assets = testing::TempDir() + "/audio_assets";
    void SetUp() override {
        std::filesystem::remove_all(assets);
        std::filesystem::create_directories(assets + "/sounds");
        AudioSystem::get().init(true, assets);
        AudioSystem::get().take_played();
    }
    void TearDown() override { AudioSystem::get().shutdown(); }
};

}  // namespace

TEST_F(SilentAudio, EveryCueAndMusicExists) {
    AudioSystem& a = AudioSystem::get();
    EXPECT_TRUE(a.silent());
    for (const char* name : CUES) {
        EXPECT_TRUE(a.has_stream(name)) << name;
        EXPECT_EQ(a.stream_source(name), "synth") << name;
    }
    EXPECT_TRUE(a.has_stream("bgm_day"));
    EXPECT_TRUE(a.has_stream("bgm_night"));
    // A name without any sound gives false and an empty source, not a failure.
    EXPECT_FALSE(a.has_stream("bgm_cave"));
    EXPECT_EQ(a.stream_source("bgm_cave"), "");
}

TEST_F(SilentAudio, AFileTakesTheBuiltInSoundsPlace) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the next line looks for them. Four bytes are no playable sound: the test is about which
    // source is chosen, not about decoding.
    std::ofstream(assets + "/sounds/chop.wav") << "RIFF";
    AudioSystem::get().init(true, assets);
    EXPECT_EQ(AudioSystem::get().stream_source("chop"), assets + "/sounds/chop.wav");
    EXPECT_EQ(AudioSystem::get().stream_source("mine"), "synth");
}

TEST_F(SilentAudio, RecordsPlaysInOrderAndTakeClears) {
    Node root("Root");
    auto* chop = root.make_child<AudioPlayer>("SfxChop", "chop");
    auto* hit = root.make_child<AudioPlayer>("SfxHit", "hit");
    auto* none = root.make_child<AudioPlayer>("SfxNone", "");
    chop->play();
    hit->play();
    none->play();  // no track: nothing plays, nothing recorded
    chop->play();
    // The record holds the node names, such as SfxChop, and not the track names they play.
    EXPECT_EQ(AudioSystem::get().take_played(), (std::vector<std::string>{"SfxChop", "SfxHit", "SfxChop"}));
    EXPECT_TRUE(AudioSystem::get().take_played().empty());
}

TEST_F(SilentAudio, CueRestartsAndFinishesOnTheEngineClock) {
    Node root("Root");
    auto* cue = root.make_child<AudioPlayer>("SfxThunder", "thunder");
    int finished = 0;
    cue->on_finished = [&] { finished++; };
    float len = AudioSystem::get().stream_seconds("thunder");
    ASSERT_GT(len, 1.0f);
    EXPECT_FALSE(cue->is_playing());
    cue->play();
    EXPECT_TRUE(cue->is_playing());
    // In units of the cue's length, the clock goes 0.6, restart, 0.6, 0.5. After the second
    // advance 1.2 lengths have passed since the first play but 0.6 since the restart, so the cue
    // must still sound; after the third it is at 1.1 and over.
    engine_clock::advance(len * 0.6);
    AudioSystem::get().update();
    cue->play();  // from the start again
    engine_clock::advance(len * 0.6);
    AudioSystem::get().update();
    EXPECT_TRUE(cue->is_playing());
    EXPECT_EQ(finished, 0);
    engine_clock::advance(len * 0.5);
    // The end shows in is_playing() as soon as the clock has moved, while on_finished waits for
    // update(). The second update() checks that the callback does not repeat.
    EXPECT_FALSE(cue->is_playing());
    AudioSystem::get().update();
    AudioSystem::get().update();
    EXPECT_EQ(finished, 1);  // once
    cue->play();
    cue->stop();
    AudioSystem::get().update();
    EXPECT_EQ(finished, 1);  // a stop is not an end
}

TEST_F(SilentAudio, MusicLoopsUntilStopped) {
    Node root("Root");
    auto* bgm = root.make_child<AudioPlayer>("BgmPlayer", "bgm_day", true);
    int finished = 0;
    bgm->on_finished = [&] { finished++; };
    bgm->play();
    // Ten minutes in a single advance: the loop must neither run out nor report an end.
    engine_clock::advance(600.0);
    AudioSystem::get().update();
    EXPECT_TRUE(bgm->is_playing());
    bgm->stop();
    EXPECT_FALSE(bgm->is_playing());
    AudioSystem::get().update();
    EXPECT_EQ(finished, 0);
}

TEST(Audio, DecibelsToLinear) {
    struct Case {
        float db, linear;
    };
    // Gain is 10^(dB/20), so -20 dB gives 0.1 and -6.0206 dB gives 0.5. From -80 dB down the
    // expected gain is zero, while -79.9 dB must still be above it.
    const Case cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {-40, 0.01f}, {6.0206f, 2}, {-80, 0}, {-200, 0}};
    for (const Case& c : cases) EXPECT_NEAR(db_to_linear(c.db), c.linear, 1e-4f) << c.db << " dB";
    EXPECT_GT(db_to_linear(-79.9f), 0.0f);
    // NaN fails every ordered comparison, so a range check alone could let it through into the
    // samples.
    EXPECT_EQ(db_to_linear(NAN), 0.0f);
}

TEST(Audio, BuiltInSoundsAreCleanAndLoopsJoin) {
    for (const SynthDef& def : synth_defs()) {
        SCOPED_TRACE(def.name);
        std::vector<float> s;
        ASSERT_TRUE(synth_render(def.name, &s));
        // Samples are interleaved stereo, two floats to a frame.
        size_t frames = s.size() / 2;
        EXPECT_EQ(frames, size_t(def.seconds * SYNTH_RATE));
        float peak = 0, max_step = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            ASSERT_TRUE(std::isfinite(s[i]));
            peak = std::max(peak, std::fabs(s[i]));
            // Two samples back is the same channel's previous frame; one back would compare left
            // with right.
            if (i >= 2) max_step = std::max(max_step, std::fabs(s[i] - s[i - 2]));
        }
        EXPECT_GT(peak, 0.5f);  // audible
        EXPECT_LE(peak, 0.9f);  // headroom, no clipping
        if (def.music) {
            // the jump from the last frame to the first is no bigger than any step inside the loop
            for (int ch = 0; ch < 2; ++ch) EXPECT_LE(std::fabs(s[size_t(ch)] - s[s.size() - 2 + size_t(ch)]), max_step);
        } else {
            // a cue fades out: its last 10 ms are near silence, so the end does not click
            float tail = 0;
            // A hundredth of the rate is 10 ms of frames, doubled for the two channels. The limit
            // is relative: a cue peaking at 0.8 must end below 0.04.
            for (size_t i = s.size() - size_t(SYNTH_RATE / 100) * 2; i < s.size(); ++i)
                tail = std::max(tail, std::fabs(s[i]));
            EXPECT_LT(tail, peak * 0.05f);
        }
    }
    std::vector<float> none;
    EXPECT_FALSE(synth_render("bgm_cave", &none));
    std::vector<uint8_t> wav = synth_wav_bytes({0.5f, -0.5f});
    // A 44-byte header plus two samples of two bytes each.
    ASSERT_EQ(wav.size(), 48u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // Samples are little-endian: 16384 is 0x4000, so byte 44 holds 0x00 and byte 45 holds 0x40.
    EXPECT_EQ(int16_t(wav[44] | (wav[45] << 8)), 16384);
}
