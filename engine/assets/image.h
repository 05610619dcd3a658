// PNG and WebP images into textures; PNG writing for screenshots.
#pragma once
#include "engine/render/texture.h"
#include <memory>
#include <string>

std::shared_ptr<Texture> load_image(const std::string& path);  // null when missing or unreadable
bool write_png(const std::string& path, int w, int h, const unsigned char* rgba, bool flip_y = false);
