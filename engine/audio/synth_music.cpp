// The two music loops, synthesised at start-up. Both render into wrapping buffers, so every tail
// that runs past the end sounds again at the start and the loop has no seam.
#include "engine/audio/synth.h"
#include <algorithm>

using namespace synth;

namespace {

long samples(float seconds) { return long(seconds * float(SYNTH_RATE)); }

// A soft pad voice: two detuned sines and a quiet octave, slow in and slow out.
void pad_note(Buffer& b, float at, float len, float midi, float gain, float pan) {
    float hz = midi_hz(midi), attack = 1.0f, release = 1.4f;
    Sine up(hz * 1.003f), down(hz * 0.997f), octave(hz * 2.0f);
    Decay fall(release * 0.35f);
    for (long i = 0; i < samples(len + release); ++i) {
        float t = float(i) / SYNTH_RATE;
        float e = t < attack ? t / attack : (t < len ? 1.0f : fall.next());
        float v = up.next() + down.next() + 0.25f * octave.next();
        b.add(samples(at) + i, v * e * gain, pan);
    }
}

// A low round bass note.
void bass_note(Buffer& b, float at, float midi, float len, float gain) {
    float hz = midi_hz(midi);
    Sine f1(hz), f2(hz * 2.0f);
    Decay fall(len * 0.35f);
    for (long i = 0; i < samples(len); ++i) {
        float t = float(i) / SYNTH_RATE;
        float e = std::min(1.0f, t / 0.01f) * fall.next();
        b.add(samples(at) + i, (f1.next() + 0.2f * f2.next()) * e * gain);
    }
}

// A bell for the night's stray notes: inharmonic partials, long decay.
void bell_note(Buffer& b, float at, float midi, float gain, float pan) {
    float hz = midi_hz(midi);
    const float ratio[] = {1.0f, 2.76f, 5.4f}, amp[] = {1.0f, 0.45f, 0.2f}, tau[] = {1.6f, 0.9f, 0.4f};
    Sine osc[3] = {Sine(hz * ratio[0]), Sine(hz * ratio[1]), Sine(hz * ratio[2])};
    Decay fall[3] = {Decay(tau[0]), Decay(tau[1]), Decay(tau[2])};
    for (long i = 0; i < samples(5.0f); ++i) {
        float t = float(i) / SYNTH_RATE, v = 0;
        for (int k = 0; k < 3; ++k) v += osc[k].next() * amp[k] * fall[k].next();
        b.add(samples(at) + i, v * std::min(1.0f, t / 0.004f) * gain, pan);
    }
}

}  // namespace

// Calm day: C - G - Am - F at 100 beats a minute, two bars each, a plucked arpeggio over pads.
void synth::render_day_music(Buffer& b) {
    const float beat = 0.6f, bar = beat * 4;
    struct Chord {
        float bass;
        float pad[3];
        float arp[4];
    };
    const Chord chords[] = {
        {48, {60, 64, 67}, {72, 76, 79, 84}},  // C
        {43, {59, 62, 67}, {71, 74, 79, 83}},  // G
        {45, {60, 64, 69}, {72, 76, 81, 84}},  // Am
        {41, {60, 65, 69}, {72, 77, 81, 84}},  // F
    };
    const int pattern[2][8] = {{0, 2, 1, 3, 2, 1, 0, 2}, {1, 3, 2, 3, 1, 2, 0, 1}};
    uint32_t seed = 1000;
    for (int c = 0; c < 4; ++c) {
        const Chord& ch = chords[c];
        float start = float(c) * bar * 2;
        for (int k = 0; k < 3; ++k) pad_note(b, start, bar * 2, ch.pad[k], 0.05f, float(k - 1) * 0.4f);
        for (int beat_i = 0; beat_i < 8; beat_i += 2) bass_note(b, start + float(beat_i) * beat, ch.bass, 1.1f, 0.22f);
        for (int half = 0; half < 2; ++half)
            for (int e = 0; e < 8; ++e) {
                float at = start + float(half) * bar + float(e) * beat * 0.5f;
                float accent = (e % 4 == 0) ? 1.0f : 0.75f;
                pluck(b, samples(at), midi_hz(ch.arp[pattern[half][e]]), 1.0f, 0.2f * accent, (e % 2 ? 0.3f : -0.3f),
                      0.5f, 0.0f, seed++);
            }
    }
}

// Tense night: a low A drone that breathes, a slow heartbeat, sparse dissonant bells.
void synth::render_night_music(Buffer& b) {
    float len = float(b.size()) / SYNTH_RATE;
    // drone partials on whole cycles of the loop, so it joins itself exactly
    auto snap = [&](float hz) { return std::round(hz * len) / len; };
    const float roots[] = {snap(55.0f), snap(82.41f), snap(55.0f * 1.007f)};
    const float root_gain[] = {1.0f, 0.5f, 0.6f};
    const int HARMONICS = 5;
    std::vector<Sine> partials;
    for (int r = 0; r < 3; ++r)
        for (int h = 1; h <= HARMONICS; ++h) partials.emplace_back(double(roots[r]) * h);
    Sine swell(2.0 / len), opening(1.0 / len, 1.0);  // two swells per loop, one slow opening
    for (long i = 0; i < long(b.size()); ++i) {
        float breathe = 0.65f + 0.35f * swell.next();
        float bright = 0.5f + 0.5f * opening.next();
        float v = 0;
        for (int r = 0; r < 3; ++r)
            for (int h = 1; h <= HARMONICS; ++h)
                v += partials[size_t(r * HARMONICS + h - 1)].next() * root_gain[r] / float(h) * (h > 2 ? bright : 1.0f);
        b.add(i, v * breathe * 0.12f);
    }
    // the heartbeat: lub-dub every two seconds
    for (float at = 0; at < len - 0.01f; at += 2.0f)
        for (int k = 0; k < 2; ++k) {
            float phase = 0, gain = k == 0 ? 0.45f : 0.3f;
            for (long i = 0; i < samples(0.5f); ++i) {
                float t = float(i) / SYNTH_RATE;
                phase += TAU * (45.0f + 40.0f * std::exp(-t / 0.03f)) / SYNTH_RATE;
                b.add(samples(at + float(k) * 0.28f) + i,
                      std::sin(phase) * std::exp(-t / 0.12f) * std::min(1.0f, t / 0.003f) * gain);
            }
        }
    // stray notes a semitone or a tritone off the drone
    struct Bell {
        float at, midi, gain, pan;
    };
    const Bell bells[] = {{1.5f, 70, 0.10f, -0.4f}, {4.5f, 75, 0.08f, 0.5f},  {7.0f, 70, 0.09f, 0.2f},
                          {9.8f, 77, 0.07f, -0.5f}, {12.4f, 63, 0.10f, 0.3f}, {14.2f, 71, 0.06f, -0.2f}};
    for (const Bell& bell : bells)
        if (bell.at < len) bell_note(b, bell.at, bell.midi, bell.gain, bell.pan);
    // wind: low noise faded in at the start and out past the end, so the two overlap at the seam
    Noise n(2024);
    Biquad lp;
    lp.set(0, 260, 0.6f);
    float fade = 2.0f;
    for (long i = 0; i < samples(len + fade); ++i) {
        float t = float(i) / SYNTH_RATE;
        float e = std::min(1.0f, t / fade) * (t > len ? std::max(0.0f, 1.0f - (t - len) / fade) : 1.0f);
        b.add(i, lp.run(n.next()) * e * 0.25f);
    }
}
