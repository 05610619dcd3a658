// Test helper: a binary glTF file from its JSON text and one buffer, as the model loader reads it.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>

inline void write_glb(const std::string& path, std::string json, const void* bin, uint32_t bin_size) {
    while (json.size() % 4) json += ' ';  // chunks start on four-byte boundaries
    auto u32 = [](std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    u32(f, 0x46546C67u);  // "glTF"
    u32(f, 2);
    u32(f, uint32_t(12 + 8 + json.size() + 8 + bin_size));
    u32(f, uint32_t(json.size()));
    u32(f, 0x4E4F534Au);  // "JSON"
    f.write(json.data(), std::streamsize(json.size()));
    u32(f, bin_size);
    u32(f, 0x004E4942u);  // "BIN"
    f.write(static_cast<const char*>(bin), std::streamsize(bin_size));
}
