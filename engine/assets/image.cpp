// PNG (stb_image) and WebP (libwebp) decoding into textures, and PNG writing for screenshots.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_EXCEPTIONS
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <webp/decode.h>

#include "engine/assets/image.h"
#include "engine/base/log.h"
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

bool read_file(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// A WebP file is a RIFF container: bytes 0 to 3 hold "RIFF", 4 to 7 a size that is not looked at,
// 8 to 11 "WEBP". Hence the 12-byte minimum before either compare.
bool is_webp(const std::vector<uint8_t>& d) {
    return d.size() >= 12 && std::memcmp(d.data(), "RIFF", 4) == 0 && std::memcmp(d.data() + 8, "WEBP", 4) == 0;
}

}  // namespace

std::shared_ptr<Texture> load_image(const std::string& path) {
    std::vector<uint8_t> data;
    if (!read_file(path, data)) {
        log_line("Image", "cannot open " + path);
        return nullptr;
    }
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    if (is_webp(data)) {
        uint8_t* rgba = WebPDecodeRGBA(data.data(), data.size(), &w, &h);
        if (rgba) {
            pixels.assign(rgba, rgba + size_t(w) * size_t(h) * 4);
            WebPFree(rgba);
        }
    } else {
        int channels = 0;
        // The last argument asks for four channels whatever the file holds, so w * h * 4 below is
        // the size of the buffer.
        unsigned char* rgba = stbi_load_from_memory(data.data(), int(data.size()), &w, &h, &channels, 4);
        if (rgba) {
            pixels.assign(rgba, rgba + size_t(w) * size_t(h) * 4);
            stbi_image_free(rgba);
        }
    }
    // One test serves both decoders: a decode that fails returns null and leaves pixels empty.
    if (pixels.empty()) {
        log_line("Image", "cannot decode " + path);
        return nullptr;
    }
    return Texture::from_rgba(w, h, std::move(pixels));
}

bool write_png(const std::string& path, int w, int h, const unsigned char* rgba, bool flip_y) {
    if (w <= 0 || h <= 0 || !rgba) return false;
    // stb keeps the flip flag as a global, so it is set for this write and cleared again after it,
    // whether or not the write worked; otherwise later writes would inherit it.
    stbi_flip_vertically_on_write(flip_y ? 1 : 0);
    bool ok = stbi_write_png(path.c_str(), w, h, 4, rgba, w * 4) != 0;
    stbi_flip_vertically_on_write(0);
    if (!ok) log_line("Image", "cannot write " + path);
    return ok;
}
