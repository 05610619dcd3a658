// Writes the game's icon as a PNG at build time, for the installed desktop entry.
// usage: make_icon FILE SIZE
#include "app/app_icon.h"
#include "engine/assets/image.h"
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon FILE SIZE\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "make_icon: SIZE must be 16 to 1024\n");
        return 2;
    }
    const std::vector<uint8_t> px = draw_app_icon(size);
    if (!write_png(argv[1], size, size, px.data())) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
