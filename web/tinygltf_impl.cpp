// tinygltf's implementation for the browser build (the desktop links Debian's shared library instead).
// Its images go through the stb_image and stb_image_write that engine/assets/image.cpp implements.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
