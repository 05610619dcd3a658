// SDL_mixer: opens the device at 44.1 kHz stereo and plays chunks on channels (music looped on two kept ones).
#include "engine/audio/mixer_backend.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>

namespace mixer {

// On failure each step undoes what came before it, so a false return leaves no device open and the
// SDL message in *error.
bool open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    // Two of the 24 channels go to music, which leaves 22 for cues.
    Mix_AllocateChannels(CHANNELS);
    Mix_ReserveChannels(MUSIC_CHANNELS);  // cues played on "any channel" never take these
    return true;
}

void close() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void* load_wav_bytes(const std::vector<uint8_t>& wav) {
    // SDL reads straight from the vector without copying; wav need only outlive this function, as
    // the load call also closes rw.
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), int(wav.size()));
    return rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;  // converts to the device's format
}

void* load_file(const std::string& path, std::string* error) {
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) *error = Mix_GetError();
    return c;
}

void free_chunk(void* chunk) {
    if (chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
}

float chunk_seconds(void* chunk) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!chunk || !Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0.0f;
    // alen counts bytes in the device's format, so the device's spec gives the length: 16-bit
    // stereo at 44100 Hz is 176400 bytes a second, and 88200 bytes last 0.5 s.
    int bytes = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    return float(static_cast<Mix_Chunk*>(chunk)->alen) / float(bytes * freq);
}

int play(void* chunk, int channel, bool loop, float volume) {
    if (!chunk) return -1;
    if (channel >= 0) Mix_HaltChannel(channel);
    int ch = Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(chunk), loop ? -1 : 0);
    if (ch < 0 && channel < 0) {
        // every channel busy: the oldest cue gives way
        int oldest = Mix_GroupOldest(-1);
        // Keeps a cue from ever taking over channel 0 or 1.
        if (oldest >= MUSIC_CHANNELS) {
            Mix_HaltChannel(oldest);
            ch = Mix_PlayChannel(oldest, static_cast<Mix_Chunk*>(chunk), loop ? -1 : 0);
        }
    }
    // Volume belongs to the channel and outlives the sound, so each play sets it again; 0.5
    // becomes 64 of 128.
    if (ch >= 0) Mix_Volume(ch, std::clamp(int(volume * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME));
    return ch;
}

void halt(int channel) {
    if (channel >= 0) Mix_HaltChannel(channel);
}

bool playing(int channel, void* chunk) {
    // A channel can be reused by another sound, and a finished one still reports its last chunk,
    // so both tests are needed.
    return channel >= 0 && Mix_Playing(channel) && Mix_GetChunk(channel) == chunk;
}

void set_volume(int channel, float volume) {
    if (channel >= 0) Mix_Volume(channel, std::clamp(int(volume * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME));
}

}  // namespace mixer
