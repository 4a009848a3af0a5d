// Writes resources/logo.bgra, the program's logo: a little-endian header of
// width and height (320 x 113), then the pixels, top row first, in
// blue-green-red-alpha order with the colour already multiplied by alpha.
//
// The logo is drawn from shapes measured by their signed distance (a blue
// rounded badge with a white ring and tail, a "Q"; and the primes from 2 to
// 47 as bars on a row of dots), each pixel sampled 4 x 4 times for smooth
// edges. Usage:
//   gen_logo [output path]   (default resources/logo.bgra)
// Run once; the generated file is committed as data.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int WIDTH = 320, HEIGHT = 113, SAMPLES = 4;

struct Colour {
    double r, g, b, a;
};

double rounded_box(double x, double y, double left, double top, double right, double bottom, double radius) {
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
    const double qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
}

double segment(double x, double y, double ax, double ay, double bx, double by, double half_width) {
    const double px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - t * dx, py - t * dy) - half_width;
}

bool is_prime(int n) {
    if (n < 2) return false;
    for (int d = 2; d * d <= n; ++d)
        if (n % d == 0) return false;
    return true;
}

// Source-over of a shape's colour where the distance is inside.
void paint(Colour& c, double distance, Colour shape) {
    if (distance > 0) return;
    c = {shape.r * shape.a + c.r * (1 - shape.a), shape.g * shape.a + c.g * (1 - shape.a),
         shape.b * shape.a + c.b * (1 - shape.a), shape.a + c.a * (1 - shape.a)};
}

Colour sample(double x, double y) {
    Colour c = {0, 0, 0, 0};
    const double shade = y / HEIGHT;  // the badge darkens downwards
    paint(c, rounded_box(x, y, 4, 4, 109, 109, 22),
          {0.0, (120 - 40 * shade) / 255, (212 - 52 * shade) / 255, 1});
    const double ring = std::fabs(std::hypot(x - 56.5, y - 54) - 24.5) - 5.5;
    const Colour white = {1, 1, 1, 1};
    paint(c, ring, white);
    paint(c, segment(x, y, 66, 64, 84, 86, 5.5), white);
    for (int n = 1; n <= 47; ++n) {
        const double cx = 126 + (n - 1) * 4.1;
        if (is_prime(n))
            paint(c, segment(x, y, cx, 34, cx, 82, 1.6), {0.0, 103.0 / 255, 192.0 / 255, 1});
        else
            paint(c, std::hypot(x - cx, y - 82) - 1.3, {150.0 / 255, 162.0 / 255, 176.0 / 255, 1});
    }
    paint(c, rounded_box(x, y, 124, 92, 318, 94, 1), {214.0 / 255, 220.0 / 255, 228.0 / 255, 1});
    return c;
}

void put_u32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "resources/logo.bgra";
    std::vector<unsigned char> out;
    put_u32(out, WIDTH);
    put_u32(out, HEIGHT);
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            Colour sum = {0, 0, 0, 0};
            for (int sy = 0; sy < SAMPLES; ++sy) {
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    // Colours are premultiplied as they are summed.
                    const Colour c = sample(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES);
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            }
            const double n = SAMPLES * SAMPLES;
            for (double v : {sum.b / n, sum.g / n, sum.r / n, sum.a / n})
                out.push_back(static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255)));
        }
    }
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr || std::fwrite(out.data(), 1, out.size(), file) != out.size()) {
        std::fprintf(stderr, "gen_logo: cannot write %s\n", path);
        if (file != nullptr) std::fclose(file);
        return 1;
    }
    return std::fclose(file) == 0 ? 0 : 1;
}
