// Checks a screenshot shows something: not blank, not one colour. Prints what it
// found; exit 0 when the picture passes, 1 when it does not, 2 when unreadable.
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <map>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture_check FILE.png\n");
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
    if (!px || w <= 0 || h <= 0) {
        std::fprintf(stderr, "picture_check: cannot read %s\n", argv[1]);
        return 2;
    }
    // Colours to 4 bits a channel, so noise in one shade counts as that shade.
    std::map<int, long> counts;
    double light = 0;
    const long total = static_cast<long>(w) * h;
    for (long i = 0; i < total; ++i) {
        const unsigned char* p = px + i * 3;
        ++counts[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
        light += (0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]) / 255.0;
    }
    stbi_image_free(px);
    long most = 0;
    for (const auto& [c, k] : counts) most = std::max(most, k);
    const double share = static_cast<double>(most) / static_cast<double>(total), mean = light / static_cast<double>(total);
    std::printf("%s: %dx%d, %zu colours, the commonest covers %.1f%%, mean light %.3f\n", argv[1], w, h, counts.size(),
                share * 100, mean);
    if (mean < 0.02) {
        std::printf("FAIL: the picture is blank\n");
        return 1;
    }
    if (counts.size() < 12 || share > 0.995) {
        std::printf("FAIL: the picture is nearly one colour\n");
        return 1;
    }
    return 0;
}
