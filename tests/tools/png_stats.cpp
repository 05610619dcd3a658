// png_stats: what the windowed checks read from a screenshot (size, spread, colours), no python needed.
//   png_stats FILE [--region X Y W H] [--near RRGGBB TOL]...
// prints "size W H", "mean R G B", "stddev S", "colours N" (distinct 4-bit-per-channel colours),
// "colourful N" (pixels whose channels differ by more than 80) and "near #rrggbb N" per --near.
#include "engine/assets/image.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

// Measures a screenshot in one pass over a region and prints the totals as plain lines for a
// script to read. Arguments are parsed and the region is checked against the image before any
// pixel is touched, since the loop indexes without further checks. Bad usage, an unreadable file
// or a region outside the image exits with 2; otherwise the result is 0, as the numbers are
// reported and not judged.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: png_stats FILE [--region X Y W H] [--near RRGGBB TOL]...\n");
        return 2;
    }
    auto img = load_image(argv[1]);
    if (!img) {
        std::fprintf(stderr, "png_stats: cannot read %s\n", argv[1]);
        return 2;
    }
    int x0 = 0, y0 = 0, w = img->width, h = img->height;
    struct Near {
        int r, g, b, tol;
        std::string hex;
    };
    std::vector<Near> nears;
    for (int i = 2; i < argc; i++) {
        std::string a = argv[i];
        // All four values must be present; with fewer, the option falls through to the bad
        // argument exit.
        if (a == "--region" && i + 4 < argc) {
            x0 = std::atoi(argv[i + 1]);
            y0 = std::atoi(argv[i + 2]);
            w = std::atoi(argv[i + 3]);
            h = std::atoi(argv[i + 4]);
            i += 4;
        } else if (a == "--near" && i + 2 < argc) {
            // The hex digits are split by byte: ff8000 gives r 255, g 128, b 0.
            unsigned v = unsigned(std::strtoul(argv[i + 1], nullptr, 16));
            nears.push_back({int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255), std::atoi(argv[i + 2]), argv[i + 1]});
            i += 2;
        } else {
            std::fprintf(stderr, "png_stats: bad argument %s\n", a.c_str());
            return 2;
        }
    }
    if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > img->width || y0 + h > img->height) {
        std::fprintf(stderr, "png_stats: region outside the %dx%d image\n", img->width, img->height);
        return 2;
    }
    double sum[3] = {0, 0, 0}, sum_sq = 0;
    long colourful = 0;
    std::vector<long> near_count(nears.size(), 0);
    std::set<int> colours;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) {
            // Four bytes a pixel, rows from the top of the buffer; alpha is skipped. The cast
            // widens the product before it can overflow an int.
            const uint8_t* p = &img->rgba[(size_t(y) * img->width + x) * 4];
            int r = p[0], g = p[1], b = p[2];
            sum[0] += r;
            sum[1] += g;
            sum[2] += b;
            double lum = 0.299 * r + 0.587 * g + 0.114 * b;
            sum_sq += lum * lum;
            // Packs the top four bits of each channel into a 12-bit key, so slight shading does
            // not count as a new colour: (200, 100, 50) becomes 12, 6, 3, or 0xC63. The count
            // can't pass 4096.
            colours.insert((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
            int hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b));
            if (hi - lo > 80) colourful++;
            // The tolerance applies to each channel separately and includes its limit. One pixel
            // may count for several --near colours.
            for (size_t k = 0; k < nears.size(); k++)
                if (std::abs(r - nears[k].r) <= nears[k].tol && std::abs(g - nears[k].g) <= nears[k].tol &&
                    std::abs(b - nears[k].b) <= nears[k].tol)
                    near_count[k]++;
        }
    double n = double(w) * h;
    // Luminance is a weighted sum, so its mean follows from the channel sums without a total of
    // its own.
    double mean_lum = (0.299 * sum[0] + 0.587 * sum[1] + 0.114 * sum[2]) / n;
    std::printf("size %d %d\n", img->width, img->height);
    std::printf("mean %.1f %.1f %.1f\n", sum[0] / n, sum[1] / n, sum[2] / n);
    // Mean of squares minus square of the mean: greys 0 and 100 in equal parts give 5000 - 2500,
    // so 50. On a flat picture rounding can push the difference just below zero, and max() keeps
    // sqrt from returning NaN.
    std::printf("stddev %.2f\n", std::sqrt(std::max(0.0, sum_sq / n - mean_lum * mean_lum)));
    std::printf("colours %zu\n", colours.size());
    std::printf("colourful %ld\n", colourful);
    for (size_t k = 0; k < nears.size(); k++) std::printf("near #%s %ld\n", nears[k].hex.c_str(), near_count[k]);
    return 0;
}
