// Draws the game's icon for the desktop's launchers: torchtomb_icon OUT.png SIZE. The picture is the
// browser's (scripts/web/icon.mjs, which the page's build runs with node): a torch's flame over a golden
// pyramid on the dark stone of the tomb, on a rounded tile, 4 x 4 samples a pixel.
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Rgba = std::array<double, 4>;

double mix(double a, double b, double t) {
    return a + (b - a) * t;
}
double clamp01(double v) {
    return std::max(0.0, std::min(1.0, v));
}

// The colour at (x, y) in 0..1, y down.
Rgba shade(double x, double y) {
    // A rounded tile with clear corners.
    const double r = 0.18;
    const double dx = std::max(0.0, std::abs(x - 0.5) - (0.5 - r)),
                 dy = std::max(0.0, std::abs(y - 0.5) - (0.5 - r));
    if (std::hypot(dx, dy) > r) return {0, 0, 0, 0};
    const double u = x, v = y;
    // Stone, lit from the flame.
    const double glow = std::exp(-((u - 0.5) * (u - 0.5) + (v - 0.3) * (v - 0.3)) / 0.06);
    Rgba c = {mix(0.08, 0.55, glow), mix(0.05, 0.3, glow), mix(0.03, 0.1, glow), 1};
    // The pyramid: a golden triangle, its shaded face on the right.
    const double base = 0.86, apex = 0.42, half = 0.36;
    if (v >= apex && v <= base) {
        const double w = (v - apex) / (base - apex) * half;
        if (std::abs(u - 0.5) <= w) {
            const bool right = u > 0.5 + (v - apex) * 0.15;
            const double course = static_cast<long>(std::floor((v - apex) / 0.055)) % 2 == 0 ? 1 : 0.93;
            c = right ? Rgba{0.62 * course, 0.42 * course, 0.14 * course, 1}
                      : Rgba{0.93 * course, 0.72 * course, 0.28 * course, 1};
        }
    }
    // The torch: a stick, then the flame (a drop shape) with a bright core.
    if (std::abs(u - 0.5) < 0.028 && v > 0.3 && v < 0.62) c = {0.36, 0.2, 0.08, 1};
    if (std::abs(u - 0.5) < 0.05 && v > 0.29 && v < 0.33) c = {0.75, 0.55, 0.2, 1};
    const double fy = (v - 0.2) / 0.12;  // 0 at the flame's middle
    const double fw = fy < 0 ? 0.08 * std::sqrt(std::max(0.0, 1 - (fy / 1.6) * (fy / 1.6)))
                             : 0.08 * std::sqrt(std::max(0.0, 1 - fy * fy));
    if (std::abs(u - 0.5) < fw) {
        const double core = clamp01(1 - std::abs(u - 0.5) / fw) * clamp01(1 - std::abs(fy - 0.2));
        c = {1, mix(0.45, 0.92, core), mix(0.05, 0.55, core), 1};
    }
    return c;
}

std::vector<unsigned char> draw(int size) {
    constexpr int kSamples = 4;
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgba sum = {0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Rgba c =
                        shade((x + (sx + 0.5) / kSamples) / size, (y + (sy + 0.5) / kSamples) / size);
                    for (int i = 0; i < 3; ++i) sum[i] += c[i] * c[3];
                    sum[3] += c[3];
                }
            unsigned char* o = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            for (int i = 0; i < 3; ++i)
                o[i] = static_cast<unsigned char>(std::lround(255 * (sum[3] > 0 ? sum[i] / sum[3] : 0)));
            o[3] = static_cast<unsigned char>(std::lround(255 * sum[3] / (kSamples * kSamples)));
        }
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[2]) : 0;
    if (size < 16 || size > 4096) {
        std::fprintf(stderr, "usage: torchtomb_icon OUT.png SIZE (16 to 4096 pixels)\n");
        return 2;
    }
    const std::vector<unsigned char> pixels = draw(size);
    if (!stbi_write_png(argv[1], size, size, 4, pixels.data(), size * 4)) {
        std::fprintf(stderr, "torchtomb_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
