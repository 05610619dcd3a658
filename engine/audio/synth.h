// The built-in sounds synthesised at start-up, and the small DSP kit they are made with.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

constexpr int SYNTH_RATE = 44100;

struct SynthDef {
    const char* name;
    bool music;  // loops seamlessly
    float seconds;  // exact length of the rendered sound
};
// Every built-in stream: the eleven cues and the two music loops.
const std::vector<SynthDef>& synth_defs();
const SynthDef* synth_find(const std::string& name);
// Renders a built-in sound as interleaved stereo floats in [-1, 1]; false for an unknown name.
bool synth_render(const std::string& name, std::vector<float>* stereo);
// 16-bit stereo PCM WAV file bytes of interleaved stereo floats.
std::vector<uint8_t> synth_wav_bytes(const std::vector<float>& stereo);

// The renderers (synth_cues.cpp, synth_music.cpp) write mono or stereo into a Buffer.
namespace synth {

constexpr float PI = 3.14159265358979f;
constexpr float TAU = 6.28318530717959f;

struct Buffer {
    std::vector<float> l, r;
    bool wrap = false;  // loops: what runs past the end continues at the start
    explicit Buffer(float seconds) : l(size_t(seconds * SYNTH_RATE)), r(l.size()) {}
    size_t size() const { return l.size(); }
    void add_stereo(long i, float left, float right) {
        long n = long(l.size());
        if (wrap) {
            while (i >= n) i -= n;
            while (i < 0) i += n;
        } else if (i < 0 || i >= n) {
            return;
        }
        l[size_t(i)] += left;
        r[size_t(i)] += right;
    }
    // pan -1 left .. 1 right; the centre puts v in both sides
    void add(long i, float v, float pan = 0.0f) {
        add_stereo(i, v * (pan > 0 ? 1.0f - pan : 1.0f), v * (pan < 0 ? 1.0f + pan : 1.0f));
    }
};

// Deterministic noise: every run sounds the same.
struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed ? seed : 1) {}
    float next() {  // [-1, 1]
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(s) / 2147483648.0f - 1.0f;
    }
    float uniform(float lo, float hi) { return lo + (hi - lo) * (next() * 0.5f + 0.5f); }
};

// RBJ biquad; set() may be called every sample for sweeps.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void set(int type, float freq, float q) {  // 0 low-pass, 1 high-pass, 2 band-pass
        freq = std::fmin(std::fmax(freq, 10.0f), SYNTH_RATE * 0.45f);
        float w = TAU * freq / SYNTH_RATE, cw = std::cos(w), alpha = std::sin(w) / (2.0f * q);
        float a0 = 1 + alpha;
        if (type == 0) {
            b0 = (1 - cw) * 0.5f;
            b1 = 1 - cw;
            b2 = b0;
        } else if (type == 1) {
            b0 = (1 + cw) * 0.5f;
            b1 = -(1 + cw);
            b2 = b0;
        } else {
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
        }
        a1 = -2 * cw;
        a2 = 1 - alpha;
        b0 /= a0;
        b1 /= a0;
        b2 /= a0;
        a1 /= a0;
        a2 /= a0;
    }
    float run(float x) {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// A sine by rotating a phasor: much cheaper than std::sin per sample, and exact enough in double.
struct Sine {
    double re, im, c, s;
    explicit Sine(double hz, double phase = 0.0)
        : re(std::cos(phase)),
          im(std::sin(phase)),
          c(std::cos(TAU * hz / SYNTH_RATE)),
          s(std::sin(TAU * hz / SYNTH_RATE)) {}
    float next() {  // the sine at the current sample, then one step on
        float out = float(im);
        double r = re * c - im * s;
        im = re * s + im * c;
        re = r;
        return out;
    }
};

// An exponential decay by one multiply per sample.
struct Decay {
    float v, k;
    Decay(float tau) : v(1.0f), k(std::exp(-1.0f / (tau * SYNTH_RATE))) {}
    float next() {
        float out = v;
        v *= k;
        return out;
    }
};

inline float midi_hz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }
inline float decay(float t, float tau) { return t < 0 ? 0.0f : std::exp(-t / tau); }
// Attack-then-exponential envelope.
inline float env_ad(float t, float attack, float tau) {
    if (t < 0) return 0.0f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// A plucked string (Karplus-Strong) of one note into the buffer at sample `at`; bend > 0 drops
// the pitch by that fraction over the note.
void pluck(Buffer& out, long at, float hz, float seconds, float gain, float pan, float brightness, float bend,
           uint32_t seed);

void render_day_music(Buffer& out);
void render_night_music(Buffer& out);

}  // namespace synth
