// Compares a screenshot with its checked-in reference picture: both at a quarter of
// the size (a 4x4 mean, which keeps the references small), mean absolute difference over the channels and structural
// similarity of the brightness in 8x8 windows. Exit 0 within the tolerance, 1 outside
// it, 2 when a picture cannot be read. The same run on llvmpipe differs by about 0.2
// and 0.9995 (the reference's rounding); the same moment at another quality level by
// 0.3 to 1.8 and 0.970 to 0.997, so the defaults (0.6 and 0.998) tell them apart.
//   reference_check SHOT.png REF.png [MAX_MEAN_DIFF MIN_SSIM]
//   reference_check --write SHOT.png REF.png   (makes the reference from a shot)
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<float> rgb;
};

bool load(const char* file, Picture& p) {
    int n = 0;
    unsigned char* px = stbi_load(file, &p.w, &p.h, &n, 3);
    if (!px) return false;
    p.rgb.assign(px, px + static_cast<size_t>(p.w) * static_cast<size_t>(p.h) * 3);
    stbi_image_free(px);
    return true;
}

Picture half(const Picture& p) {
    Picture h;
    h.w = p.w / 2;
    h.h = p.h / 2;
    h.rgb.resize(static_cast<size_t>(h.w) * static_cast<size_t>(h.h) * 3);
    for (int y = 0; y < h.h; ++y)
        for (int x = 0; x < h.w; ++x)
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int xx, int yy) { return p.rgb[(static_cast<size_t>(yy) * static_cast<size_t>(p.w) + static_cast<size_t>(xx)) * 3 + static_cast<size_t>(c)]; };
                h.rgb[(static_cast<size_t>(y) * static_cast<size_t>(h.w) + static_cast<size_t>(x)) * 3 + static_cast<size_t>(c)] =
                    0.25f * (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1));
            }
    return h;
}

float luma(const Picture& p, int x, int y) {
    const float* c = &p.rgb[(static_cast<size_t>(y) * static_cast<size_t>(p.w) + static_cast<size_t>(x)) * 3];
    return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
}

double ssim(const Picture& a, const Picture& b) {
    const double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
    double sum = 0;
    int windows = 0;
    for (int y0 = 0; y0 + 8 <= a.h; y0 += 4)
        for (int x0 = 0; x0 + 8 <= a.w; x0 += 4) {
            double ma = 0, mb = 0, va = 0, vb = 0, cov = 0;
            for (int y = y0; y < y0 + 8; ++y)
                for (int x = x0; x < x0 + 8; ++x) {
                    ma += luma(a, x, y);
                    mb += luma(b, x, y);
                }
            ma /= 64;
            mb /= 64;
            for (int y = y0; y < y0 + 8; ++y)
                for (int x = x0; x < x0 + 8; ++x) {
                    const double da = luma(a, x, y) - ma, db = luma(b, x, y) - mb;
                    va += da * da;
                    vb += db * db;
                    cov += da * db;
                }
            va /= 63;
            vb /= 63;
            cov /= 63;
            sum += ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
            ++windows;
        }
    return windows ? sum / windows : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--write") == 0) {
        Picture shot;
        if (!load(argv[2], shot)) {
            std::fprintf(stderr, "reference_check: cannot read %s\n", argv[2]);
            return 2;
        }
        const Picture h = half(half(shot));
        std::vector<unsigned char> px(h.rgb.size());
        for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(std::lround(h.rgb[i]));
        if (!stbi_write_png(argv[3], h.w, h.h, 3, px.data(), h.w * 3)) {
            std::fprintf(stderr, "reference_check: cannot write %s\n", argv[3]);
            return 2;
        }
        std::printf("reference written: %s (%dx%d)\n", argv[3], h.w, h.h);
        return 0;
    }
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: reference_check SHOT.png REF.png [MAX_MEAN_DIFF MIN_SSIM]\n"
                             "       reference_check --write SHOT.png REF.png\n");
        return 2;
    }
    const double maxDiff = argc == 5 ? std::atof(argv[3]) : 0.6, minSsim = argc == 5 ? std::atof(argv[4]) : 0.998;
    Picture shot, ref;
    if (!load(argv[1], shot) || !load(argv[2], ref)) {
        std::fprintf(stderr, "reference_check: cannot read %s or %s\n", argv[1], argv[2]);
        return 2;
    }
    const Picture a = half(half(shot));
    if (a.w != ref.w || a.h != ref.h) {
        std::printf("reference_check: the shot is %dx%d at a quarter of its size, the reference %dx%d\n", a.w, a.h, ref.w, ref.h);
        return 1;
    }
    double diff = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) diff += std::fabs(a.rgb[i] - ref.rgb[i]);
    diff /= static_cast<double>(a.rgb.size());
    const double s = ssim(a, ref);
    const bool ok = diff <= maxDiff && s >= minSsim;
    std::printf("reference_check: mean difference %.3f (at most %.3f), SSIM %.4f (at least %.4f): %s\n", diff, maxDiff, s,
                minSsim, ok ? "same picture" : "the picture changed");
    return ok ? 0 : 1;
}
