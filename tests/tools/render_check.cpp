// Checks a screenshot: not blank, and chosen regions brighter or darker than others.
// Regions are x,y,w,h in 1280 x 720 pixels, scaled to the image's real size.
#include "engine/assets/image.h"
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Runs the checks named on the command line against one image, in order. A failed check is counted
// and the rest still run, so one call reports every failure; a malformed or unknown check stops at
// once. The exit code keeps these apart: 0 when all passed, 1 for a failed check or an unreadable
// image, 2 for a bad command line. Regions go through parse_region() and then region_mean(), which
// does the scaling.
struct Region {
    float x, y, w, h;
};

bool parse_region(const char* text, Region& r) {
    // A negative x or y is accepted, as region_mean() clips to the image; a width or height must
    // be above zero.
    return std::sscanf(text, "%f,%f,%f,%f", &r.x, &r.y, &r.w, &r.h) == 4 && r.w > 0 && r.h > 0;
}

// The weights add up to 1, so the result stays within 0..255. They differ from those in png_stats,
// so the two tools' figures are not interchangeable.
float luma(const uint8_t* p) { return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]; }

// Mean luma (0..255) of the region, and its mean colour.
float region_mean(const Texture& img, const Region& r, float rgb[3]) {
    float sx = float(img.width) / 1280.0f, sy = float(img.height) / 720.0f;
    // On a 2560 x 1440 image the region 100,50,200,100 covers x 200 to 599 and y 100 to 299. The
    // far edge is scaled from x + w, not from w alone, so regions that touch still touch after
    // rounding.
    int x0 = int(r.x * sx), y0 = int(r.y * sy), x1 = int((r.x + r.w) * sx), y1 = int((r.y + r.h) * sy);
    double sum = 0, c[3] = {0, 0, 0};
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); y++) {
        for (int x = std::max(0, x0); x < std::min(img.width, x1); x++) {
            const uint8_t* p = &img.rgba[size_t((y * img.width + x) * 4)];
            sum += luma(p);
            for (int k = 0; k < 3; k++) c[k] += p[k];
            n++;
        }
    }
    // A region with no pixel inside the image reads as luma 0 and black instead of dividing by
    // zero.
    if (n == 0) n = 1;
    for (int k = 0; k < 3; k++) rgb[k] = float(c[k] / n);
    return float(sum / n);
}

bool not_blank(const Texture& img) {
    // The limits start crossed over, so the first sample sets both.
    float lo = 255, hi = 0;
    uint32_t first = 0;
    bool varied = false;
    // Every fourth pixel each way is enough to judge contrast: 57600 samples at 1280 x 720.
    for (int y = 0; y < img.height; y += 4) {
        for (int x = 0; x < img.width; x += 4) {
            const uint8_t* p = &img.rgba[size_t((y * img.width + x) * 4)];
            float l = luma(p);
            lo = std::min(lo, l);
            hi = std::max(hi, l);
            uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
            if (x == 0 && y == 0) first = v;
            else if (v != first) varied = true;
        }
    }
    std::printf("not-blank: luma %.0f..%.0f\n", lo, hi);
    // The spread must exceed 40, so a faint gradient from 100 to 130 still counts as blank.
    return varied && hi - lo > 40.0f && hi > 30.0f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: render_check IMAGE CHECK...\n"
                     "  not-blank                 the picture has real contrast\n"
                     "  brighter A B [RATIO]      region A's mean luma > B's x RATIO (default 1.15)\n"
                     "  print A                   prints the region's mean colour\n"
                     "regions: x,y,w,h in 1280x720 pixels\n");
        return 2;
    }
    auto img = load_image(argv[1]);
    if (!img) {
        std::fprintf(stderr, "render_check: cannot read %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    for (int i = 2; i < argc; i++) {
        std::string check = argv[i];
        if (check == "not-blank") {
            if (!not_blank(*img)) {
                std::printf("FAIL not-blank\n");
                failures++;
            }
        } else if (check == "brighter" && i + 2 < argc) {
            const char* a_text = argv[i + 1];
            const char* b_text = argv[i + 2];
            Region a, b;
            if (!parse_region(a_text, a) || !parse_region(b_text, b)) {
                std::fprintf(stderr, "render_check: bad region %s or %s\n", a_text, b_text);
                return 2;
            }
            // Now at B, so the next argument is the optional ratio, if there is one.
            i += 2;
            float ratio = 1.15f;
            if (i + 1 < argc) {
                char* end = nullptr;
                float r = std::strtof(argv[i + 1], &end);
                // Taken as the ratio only if the whole argument is a number; otherwise it is left
                // for the loop as the next check.
                if (end != argv[i + 1] && *end == 0) {
                    ratio = r;
                    i++;
                }
            }
            float ca[3], cb[3];
            float la = region_mean(*img, a, ca), lb = region_mean(*img, b, cb);
            // With B at 100 and the default ratio, A must be above about 115.
            bool ok = la > lb * ratio;
            std::printf("%s %s (luma %.1f) brighter than %s (luma %.1f) x %.2f\n", ok ? "ok  " : "FAIL", a_text, la,
                        b_text, lb, ratio);
            if (!ok) failures++;
        } else if (check == "print" && i + 1 < argc) {
            Region a;
            // Moves on to the region, which the line printed below then shows as its label.
            if (!parse_region(argv[++i], a)) return 2;
            float c[3];
            float l = region_mean(*img, a, c);
            std::printf("%s: luma %.1f rgb %.0f %.0f %.0f\n", argv[i], l, c[0], c[1], c[2]);
        } else {
            std::fprintf(stderr, "render_check: unknown check %s\n", argv[i]);
            return 2;
        }
    }
    return failures == 0 ? 0 : 1;
}
