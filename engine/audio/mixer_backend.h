// The SDL_mixer side of the audio system: the device, sound chunks and channels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mixer {

constexpr int MUSIC_CHANNELS = 2;  // channels 0 and 1 are kept for the music players
constexpr int CHANNELS = 24;

bool open(std::string* error);
void close();
void* load_wav_bytes(const std::vector<uint8_t>& wav);  // null on failure
void* load_file(const std::string& path, std::string* error);
void free_chunk(void* chunk);
float chunk_seconds(void* chunk);
// Plays on `channel` (-1: any free channel past the music ones); returns the channel or -1.
int play(void* chunk, int channel, bool loop, float volume);
void halt(int channel);
bool playing(int channel, void* chunk);
void set_volume(int channel, float volume);

}  // namespace mixer
