// The built-in sound cues, synthesised at start-up: each a few lines of oscillators, noise and filters.
#include "engine/audio/synth.h"
#include <algorithm>
#include <cstring>

using namespace synth;

namespace {

float time_of(long i) { return float(i) / float(SYNTH_RATE); }
// Rounds down: 0.003 s is 132 samples.
long samples(float seconds) { return long(seconds * float(SYNTH_RATE)); }
float soft_start(float t) { return std::min(1.0f, t / 0.0015f); }  // no click at the onset

// A naive saw with a polyBLEP step correction: bright like brass without harsh aliasing.
float blep_saw(float phase, float inc) {
    float v = 2.0f * phase - 1.0f;
    // Phase must lie in [0, 1) and inc is the cycles per sample. A plain saw drops from 1 to -1 at
    // the wrap; the correction bends the last sample before it and the first after it so that both
    // sides meet near 0.
    if (phase < inc) {
        float x = phase / inc;
        v -= x + x - x * x - 1.0f;
    } else if (phase > 1.0f - inc) {
        float x = (phase - 1.0f) / inc;
        v -= x * x + x + x + 1.0f;
    }
    return v;
}

// A falling sine, the body of every knock and thump.
void thump(Buffer& b, long at, float f_end, float f_start, float sweep_tau, float tau, float gain) {
    float phase = 0;
    // After seven time constants the decay is at about 0.0009, so stopping there makes no audible
    // click.
    for (long i = 0; i < samples(tau * 7); ++i) {
        float t = time_of(i);
        float f = f_end + (f_start - f_end) * std::exp(-t / sweep_tau);
        // The phase is summed step by step because the frequency changes; computing it as f times
        // t would bend the pitch wrongly.
        phase += TAU * f / SYNTH_RATE;
        b.add(at + i, std::sin(phase) * decay(t, tau) * soft_start(t) * gain);
    }
}

// Filtered noise with an attack-decay envelope.
void noise_burst(Buffer& b, long at, int type, float freq, float q, float attack, float tau, float gain,
                 uint32_t seed) {
    // A fixed seed makes the burst identical on each run; layers that should not sound alike need
    // different seeds.
    Noise n(seed);
    Biquad f;
    f.set(type, freq, q);
    for (long i = 0; i < samples(attack + tau * 7); ++i)
        b.add(at + i, f.run(n.next()) * env_ad(time_of(i), attack, tau) * gain);
}

void partial(Buffer& b, long at, float hz, float tau, float gain) {
    for (long i = 0; i < samples(tau * 7); ++i) {
        float t = time_of(i);
        b.add(at + i, std::sin(TAU * hz * t) * decay(t, tau) * soft_start(t) * gain);
    }
}

void cue_chop(Buffer& b) {
    // Gains in this cue matter only relative to each other, as synth_render rescales the finished
    // sound to a fixed peak.
    thump(b, 0, 58, 150, 0.03f, 0.045f, 0.9f);
    partial(b, 0, 380, 0.05f, 0.35f);  // the hollow ring of the trunk
    partial(b, 0, 610, 0.03f, 0.2f);
    noise_burst(b, 0, 2, 1100, 1.8f, 0.001f, 0.025f, 2.2f, 11);
    noise_burst(b, 0, 2, 2600, 3.0f, 0.0005f, 0.012f, 1.4f, 12);
}

void cue_mine(Buffer& b) {
    // inharmonic partials: steel on stone rings, it does not sing a note
    const float hz[] = {2150, 3410, 4980, 6720, 8300}, tau[] = {0.22f, 0.15f, 0.1f, 0.07f, 0.05f},
                gain[] = {0.5f, 0.35f, 0.25f, 0.18f, 0.12f};
    for (int k = 0; k < 5; ++k) partial(b, 0, hz[k], tau[k], gain[k]);
    thump(b, 0, 160, 260, 0.02f, 0.03f, 0.35f);
    noise_burst(b, 0, 1, 2500, 0.7f, 0.0005f, 0.04f, 0.7f, 21);
    // grit: a scatter of tiny chips in the first tenth of a second
    Noise n(22);
    // Each chip has its own seed, 100 to 113; with a shared one all the chips would be the same
    // grain of noise.
    for (int k = 0; k < 14; ++k) {
        long at = samples(n.uniform(0.005f, 0.13f));
        noise_burst(b, at, 2, n.uniform(3000, 6000), 4.0f, 0.0003f, 0.004f, n.uniform(0.3f, 0.7f), 100 + uint32_t(k));
    }
}

void cue_bow(Buffer& b) {
    // The bend of 0.22 lets the string sink from 220 Hz towards 220 * 0.78, about 172 Hz.
    pluck(b, 0, 220, 0.5f, 0.9f, 0.0f, 0.85f, 0.22f, 31);
    // the arrow's whoosh: noise through a band sweeping down
    Noise n(32);
    Biquad f;
    for (long i = 0; i < samples(0.4f); ++i) {
        float t = time_of(i);
        // Retuning on each sample, from 2700 Hz down towards 500, changes only the coefficients;
        // the filter's history carries on, so the sweep has no steps.
        f.set(2, 500 + 2200 * std::exp(-t / 0.12f), 1.2f);
        b.add(i + samples(0.02f), f.run(n.next()) * env_ad(t, 0.05f, 0.1f) * 0.5f);
    }
}

void cue_splash(Buffer& b) {
    Noise n(41);
    Biquad f, low;
    low.set(0, 300, 0.7f);
    for (long i = 0; i < long(b.size()); ++i) {
        float t = time_of(i);
        f.set(2, 400 + 2600 * std::exp(-t / 0.18f), 0.9f);
        // One noise sample feeds both filters, so the bright spray and the low body come from the
        // same splash.
        float w = n.next();
        b.add(i, f.run(w) * env_ad(t, 0.008f, 0.22f) * 1.4f + low.run(w) * env_ad(t, 0.01f, 0.15f) * 0.5f);
    }
    // bubbles: short rising blips as the water settles
    for (int k = 0; k < 9; ++k) {
        // The generator continues from the loop above, so changing the cue's length also moves the
        // bubbles. Later ones are quieter: a start of 0.08 s gives a gain of about 0.26, and 0.8 s
        // gives 0.056.
        float start = n.uniform(0.08f, 0.8f), len = n.uniform(0.035f, 0.07f), f0 = n.uniform(500, 1100);
        float gain = 0.28f * (1.0f - start), phase = 0;
        for (long i = 0; i < samples(len); ++i) {
            float u = time_of(i) / len;
            // Pitch climbs by up to 80%, such as 500 to 900 Hz, while the half-sine below brings
            // each blip in from zero and back to it.
            phase += TAU * f0 * (1.0f + 0.8f * u) / SYNTH_RATE;
            b.add(samples(start) + i, std::sin(phase) * std::sin(PI * u) * gain);
        }
    }
}

void cue_craft(Buffer& b) {
    // Three knocks at slightly different pitches, so they do not sound like one sample repeated.
    const float at[] = {0.0f, 0.16f, 0.34f}, pitch[] = {1.0f, 0.94f, 1.06f};
    for (int k = 0; k < 3; ++k) {
        long s = samples(at[k]);
        float p = pitch[k];
        partial(b, s, 620 * p, 0.035f, 0.5f);
        partial(b, s, 1250 * p, 0.02f, 0.2f);
        thump(b, s, 120 * p, 200 * p, 0.015f, 0.03f, 0.6f);
        noise_burst(b, s, 2, 3000, 2.0f, 0.0003f, 0.006f, 1.0f, 50 + uint32_t(k));
    }
}

void cue_eat(Buffer& b) {
    const float at[] = {0.0f, 0.2f, 0.41f};
    Noise n(61);
    for (int k = 0; k < 3; ++k) {
        long s = samples(at[k]);
        Biquad f;
        f.set(2, n.uniform(1600, 2800), 1.2f);
        float grain = 1;
        for (long i = 0; i < samples(0.12f); ++i) {
            float t = time_of(i);
            if (i % samples(0.003f) == 0) grain = n.uniform(0.15f, 1.0f);  // crackle: a new chip every 3 ms
            b.add(s + i, f.run(n.next()) * grain * env_ad(t, 0.005f, 0.04f) * 2.2f);
        }
        thump(b, s, 110, 160, 0.02f, 0.03f, 0.3f);
    }
}

void cue_hit(Buffer& b) {
    thump(b, 0, 42, 160, 0.025f, 0.11f, 1.0f);
    noise_burst(b, 0, 1, 1500, 0.7f, 0.0005f, 0.018f, 0.9f, 71);
    noise_burst(b, 0, 2, 400, 1.0f, 0.001f, 0.05f, 1.0f, 72);
    // Dividing by tanh(1.8) keeps a level of 1 at 1, while quiet parts rise by about 1.9 times.
    // Unlike plain gain, the result depends on the absolute level of the layers above.
    for (float& v : b.l) v = std::tanh(1.8f * v) / std::tanh(1.8f);  // a little drive makes it punch
    // Copying is enough because the layers above are all centred, which makes both sides equal; a
    // panned layer would lose its position here.
    b.r = b.l;
}

void cue_pickup(Buffer& b) {
    // The second note ends at 0.085 + 0.35 = 0.435 s, just inside the cue's 0.45 s.
    const float at[] = {0.0f, 0.085f}, hz[] = {1046.5f, 1568.0f};  // C6 then G6
    for (int k = 0; k < 2; ++k)
        for (long i = 0; i < samples(0.35f); ++i) {
            float t = time_of(i), w = TAU * hz[k] * t;
            float v = std::sin(w) + 0.3f * std::sin(2 * w) + 0.1f * std::sin(3 * w);
            b.add(samples(at[k]) + i, v * env_ad(t, 0.003f, 0.12f) * 0.5f);
        }
}

void cue_night(Buffer& b) {
    // a dark A-minor swell of low saws under a closing filter
    const float hz[] = {55.0f, 55.4f, 82.4f, 130.8f};
    float phase[4] = {};
    Biquad f;
    float len = float(b.size()) / SYNTH_RATE;
    for (long i = 0; i < long(b.size()); ++i) {
        // The squared half-sine spans the whole buffer, so the swell peaks at the middle and
        // starts and ends in silence whatever the length.
        float t = time_of(i), swell = std::pow(std::sin(PI * t / len), 2.0f);
        f.set(0, 180 + 600 * swell, 0.9f);
        float v = 0;
        for (int k = 0; k < 4; ++k) {
            phase[k] += hz[k] / SYNTH_RATE;
            // blep_saw needs a phase in [0, 1), so it is wrapped before the call.
            phase[k] -= std::floor(phase[k]);
            v += blep_saw(phase[k], hz[k] / SYNTH_RATE);
        }
        b.add(i, f.run(v) * swell * 0.35f);
    }
    // an owl: hoo ... hoo-oo
    Noise n(81);
    Biquad breath;
    breath.set(2, 360, 3.0f);
    const float start[] = {1.1f, 1.62f, 1.86f}, dur[] = {0.34f, 0.2f, 0.42f};
    for (int k = 0; k < 3; ++k) {
        float ph = 0;
        for (long i = 0; i < samples(dur[k]); ++i) {
            float u = time_of(i) / dur[k];
            // Each hoot arches from 330 Hz up to 380 and back; the last also sags, ending near
            // 305.
            float hz_now = 330 + 50 * std::sin(PI * u) - (k == 2 ? 25 * u : 0);
            ph += TAU * hz_now / SYNTH_RATE;
            float e = std::pow(std::sin(PI * u), 1.5f);
            b.add(samples(start[k]) + i, (std::sin(ph) * 0.3f + breath.run(n.next()) * 0.25f) * e);
        }
    }
}

void cue_thunder(Buffer& b) {
    noise_burst(b, 0, 1, 800, 0.7f, 0.001f, 0.05f, 1.0f, 91);
    noise_burst(b, samples(0.06f), 1, 1200, 0.7f, 0.001f, 0.04f, 0.7f, 92);
    // the rumble: brown noise, low-passed, swelling and rolling away
    Noise n(93);
    Biquad lp1, lp2;
    lp1.set(0, 140, 0.7f);
    lp2.set(0, 70, 0.7f);
    float brown = 0, mod = 0.5f, target = 0.5f;
    for (long i = 0; i < long(b.size()); ++i) {
        float t = time_of(i);
        // The factor 0.995 leaks the running sum so it cannot drift away: with noise in [-1, 1] it
        // stays within 0.1 / 0.005 = 20.
        brown = brown * 0.995f + n.next() * 0.1f;
        if (i % samples(0.25f) == 0) target = n.uniform(0.25f, 1.0f);
        // A new target comes every quarter second, and mod glides to it with a time constant of
        // 2500 samples, about 57 ms, so the loudness rolls without jumps.
        mod += (target - mod) * 0.0004f;
        // env_ad gives 0 for negative time, so the rumble waits 0.05 s behind the first crack and
        // peaks at 0.35 s.
        float e = env_ad(t - 0.05f, 0.3f, 1.1f);
        b.add(i, (lp1.run(brown) * 1.6f + lp2.run(brown) * 1.2f) * e * mod * 1.8f);
    }
}

void cue_fanfare(Buffer& b) {
    struct Note {
        float at, len, midi, gain;
    };
    // Three short rising notes, then a held chord whose top note leads, with the lower two at less
    // than half its gain.
    const Note notes[] = {{0.0f, 0.14f, 72, 1}, {0.13f, 0.14f, 76, 1},    {0.26f, 0.14f, 79, 1},
                          {0.39f, 1.1f, 84, 1}, {0.39f, 1.1f, 79, 0.45f}, {0.39f, 1.1f, 76, 0.4f}};
    for (const Note& note : notes) {
        float hz = midi_hz(note.midi);
        // The second saw starts at another phase, so the pair does not begin in step.
        float p1 = 0, p2 = 0.37f;
        Biquad f;
        // The extra 0.1 s holds the release. The chord thus ends at 0.39 + 1.1 + 0.1 = 1.59 s,
        // within the cue's 1.6 s; anything later would be dropped by the buffer.
        for (long i = 0; i < samples(note.len + 0.1f); ++i) {
            float t = time_of(i);
            float amp = std::min(1.0f, t / 0.03f) *
                (t > note.len ? std::exp(-(t - note.len) / 0.03f) : 0.8f + 0.2f * std::exp(-t / 0.1f));
            float vib = 1.0f + (t > 0.2f ? 0.004f * std::sin(TAU * 5.5f * t) : 0.0f);
            // Detuning by 0.23% each way makes the saws beat: at 523 Hz they lie about 2.4 Hz
            // apart.
            float inc1 = hz * vib * 1.0023f / SYNTH_RATE, inc2 = hz * vib * 0.9977f / SYNTH_RATE;
            p1 += inc1;
            p1 -= std::floor(p1);
            p2 += inc2;
            p2 -= std::floor(p2);
            // brass opens its filter with the breath
            f.set(0, hz * (1.5f + 5.0f * std::min(1.0f, t / 0.05f)), 0.8f);
            b.add(samples(note.at) + i, f.run(blep_saw(p1, inc1) + blep_saw(p2, inc2)) * amp * note.gain * 0.3f);
        }
    }
}

struct Entry {
    SynthDef def;
    void (*render)(Buffer&);
};
// Lookups take the first match, so names must be unique. Music lengths must match their scores or
// the loop stumbles: day is 4 chords of 8 beats at 0.6 s, which is 19.2 s, and night's 16 s holds
// eight two-second heartbeats.
const Entry ENTRIES[] = {
    {{"chop", false, 0.4f}, cue_chop},
    {{"mine", false, 0.6f}, cue_mine},
    {{"bow", false, 0.55f}, cue_bow},
    {{"splash", false, 1.0f}, cue_splash},
    {{"craft", false, 0.7f}, cue_craft},
    {{"eat", false, 0.65f}, cue_eat},
    {{"hit", false, 0.4f}, cue_hit},
    {{"pickup", false, 0.45f}, cue_pickup},
    {{"night", false, 3.0f}, cue_night},
    {{"thunder", false, 4.0f}, cue_thunder},
    {{"fanfare", false, 1.6f}, cue_fanfare},
    {{"bgm_day", true, 19.2f}, render_day_music},
    {{"bgm_night", true, 16.0f}, render_night_music},
};

}  // namespace

void synth::pluck(Buffer& out, long at, float hz, float seconds, float gain, float pan, float brightness, float bend,
                  uint32_t seed) {
    // A noise burst one period long enters a delay line and is fed back one period later, slightly
    // duller and weaker each time round; the delay sets the pitch.
    Noise rng(seed);
    float base = float(SYNTH_RATE) / hz;
    // The line must hold the longest delay, reached at full bend, and a power of two lets a mask
    // do the wrapping. For 220 Hz and a bend of 0.22 that is about 257 + 8 samples, so 512.
    // Capping the bend at 0.9 keeps the divisor above zero.
    size_t cap = 1;
    while (float(cap) < base / (1.0f - std::min(bend, 0.9f)) + 8.0f) cap <<= 1;
    std::vector<float> line(cap, 0.0f);
    size_t mask = cap - 1;
    // The loss applies once per period, so it is spread over hz * seconds periods: 220 Hz for 0.5
    // s is 110 trips at about 0.94 each.
    float g = std::pow(0.001f, 1.0f / (hz * seconds));  // -60 dB after `seconds`
    long len = samples(seconds), burst = long(base), fade_from = std::max(0L, len - samples(0.02f));
    float lp = 0;
    auto at_sample = [&](float pos) {  // the string's past, read between samples
        // Before the first sample the string is at rest.
        if (pos < 0) return 0.0f;
        long i0 = long(pos);
        float fr = pos - float(i0);
        return line[size_t(i0) & mask] * (1 - fr) + line[size_t(i0 + 1) & mask] * fr;
    };
    for (long n = 0; n < len; ++n) {
        float t = time_of(n);
        // The delay grows as the pitch falls, with a time constant of 60 ms, so most of the bend
        // happens early in the note.
        float d = bend > 0 ? float(SYNTH_RATE) / (hz * (1.0f - bend * (1.0f - std::exp(-t / 0.06f)))) : base;
        float x = 0;
        if (n < burst) {
            // A brightness of 1 passes the noise unchanged; lower values smooth it for a softer
            // pluck.
            lp += (rng.next() - lp) * brightness;
            x = lp;
        }
        // Averaging two neighbouring past samples is the low-pass that makes high overtones die
        // first.
        float y = x + g * 0.5f * (at_sample(float(n) - d) + at_sample(float(n) - d - 1.0f));
        line[size_t(n) & mask] = y;
        // The last 20 ms ramp down to avoid a click. The fade touches only the output, not the
        // line, so the feedback is unaffected.
        float fade = n < fade_from ? 1.0f : float(len - n) / float(len - fade_from);
        out.add(at + n, y * gain * fade, pan);
    }
}

const std::vector<SynthDef>& synth_defs() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<SynthDef> defs = [] {
        std::vector<SynthDef> v;
        for (const Entry& e : ENTRIES) v.push_back(e.def);
        return v;
    }();
    return defs;
}

// The pointer leads into the static table, so callers must not free it; null means an unknown
// name.
const SynthDef* synth_find(const std::string& name) {
    for (const Entry& e : ENTRIES)
        if (name == e.def.name) return &e.def;
    return nullptr;
}

bool synth_render(const std::string& name, std::vector<float>* stereo) {
    for (const Entry& e : ENTRIES) {
        if (name != e.def.name) continue;
        Buffer b(e.def.seconds);
        // Must be set before rendering, since the buffer consults it on each add; otherwise the
        // tails of the music would be cut.
        b.wrap = e.def.music;
        e.render(b);
        // The tiny starting peak keeps a silent buffer from dividing by zero.
        float peak = 1e-6f;
        for (size_t i = 0; i < b.size(); ++i) peak = std::max({peak, std::fabs(b.l[i]), std::fabs(b.r[i])});
        // One factor for both sides preserves the stereo balance. A cue peaking at 2 is scaled by
        // 0.445, and music is left lower, at 0.7.
        float scale = (e.def.music ? 0.7f : 0.89f) / peak;
        stereo->resize(b.size() * 2);
        for (size_t i = 0; i < b.size(); ++i) {
            (*stereo)[i * 2] = b.l[i] * scale;
            (*stereo)[i * 2 + 1] = b.r[i] * scale;
        }
        return true;
    }
    // An unknown name leaves *stereo untouched.
    return false;
}

std::vector<uint8_t> synth_wav_bytes(const std::vector<float>& stereo) {
    uint32_t data = uint32_t(stereo.size() * 2);
    std::vector<uint8_t> out(44 + data);
    // WAV fields are little-endian; writing them byte by byte gives the same file on any host.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) out[at + size_t(k)] = uint8_t(v >> (8 * k));
    };
    auto put16 = [&](size_t at, uint16_t v) {
        out[at] = uint8_t(v);
        out[at + 1] = uint8_t(v >> 8);
    };
    std::memcpy(&out[0], "RIFF", 4);
    // The RIFF size excludes its own first 8 bytes, hence 36 rather than 44.
    put32(4, 36 + data);
    std::memcpy(&out[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);  // PCM
    put16(22, 2);
    put32(24, SYNTH_RATE);
    // Bytes per second: two channels of two bytes make 4 per frame, the block size written next.
    put32(28, SYNTH_RATE * 4);
    put16(32, 4);
    put16(34, 16);
    std::memcpy(&out[36], "data", 4);
    put32(40, data);
    for (size_t i = 0; i < stereo.size(); ++i) {
        // Clamping comes before the conversion so that a loud sample cannot wrap to the opposite
        // sign; 1 becomes 32767 and -1 becomes -32767.
        int v = int(std::lround(std::clamp(stereo[i], -1.0f, 1.0f) * 32767.0f));
        put16(44 + i * 2, uint16_t(int16_t(v)));
    }
    return out;
}
