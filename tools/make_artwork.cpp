// Draws the program's own raster artwork and writes it as PNG files for the build to embed: the product
// mark and the three image atlases. Everything is computed from fixed numbers and one fixed seed, and the
// files carry no time stamp, so two runs write identical bytes.
//
// Usage: make_artwork OUTPUT_DIR   (writes mark.png, orbit.png, ink.png and sleeves.png there)

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kAtlasSide = 1254;
constexpr int kMarkSide = 128;
constexpr int kOrbitRows = 338;  // the band the program keeps of the orbit atlas
constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    double r, g, b;  // 0 … 1
};

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// 1 inside a line of half width `half`, 0 beyond it, one pixel of soft edge between.
double coverage(double distance, double half) { return clamp01(half + 0.5 - std::abs(distance)); }

// A hue on the colour wheel at full saturation and the given lightness-like value.
Rgb hue(double turns, double value) {
    const auto channel = [&](double offset) {
        return value * (0.5 + 0.5 * std::cos(2.0 * kPi * (turns - offset)));
    };
    return {channel(0.0), channel(1.0 / 3.0), channel(2.0 / 3.0)};
}

// splitmix64: a small generator whose sequence is the same on every machine.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

private:
    uint64_t state_;
};

class Image {
public:
    Image(int width, int height, int channels)
        : width_(width), height_(height), channels_(channels), bytes_(size_t(width) * height * channels) {}
    int width() const { return width_; }
    int height() const { return height_; }
    void set(int x, int y, Rgb colour, double alpha = 1.0) {
        uint8_t* p = &bytes_[(size_t(y) * width_ + x) * channels_];
        p[0] = byte(colour.r);
        p[1] = byte(colour.g);
        p[2] = byte(colour.b);
        if (channels_ == 4) p[3] = byte(alpha);
    }
    bool write(const std::string& path) const;

private:
    static uint8_t byte(double v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0)); }

    int width_, height_, channels_;
    std::vector<uint8_t> bytes_;
};

bool Image::write(const std::string& path) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_compression_level(png, 6);
        png_set_IHDR(png, info, width_, height_, 8, channels_ == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height_; ++y) png_write_row(png, &bytes_[size_t(y) * width_ * channels_]);
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && written;
}

// The mark's waveform, `along` 0 … 1 from its left end to its right, in pixels from the middle.
double waveform(double along) { return 26.0 * std::sin(kPi * clamp01(along)) * std::sin(2.0 * kPi * 2.5 * along); }

// The mark: a disc shading from teal to violet under a white waveform, with a soft translucent halo, so its
// alpha takes every value from 0 to 255.
Image draw_mark() {
    Image image(kMarkSide, kMarkSide, 4);
    const double centre = kMarkSide / 2.0;
    for (int y = 0; y < kMarkSide; ++y) {
        for (int x = 0; x < kMarkSide; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double radius = std::hypot(px - centre, py - centre);
            const double disc = clamp01(52.5 - radius);
            const double halo = radius > 52.0 ? 0.45 * clamp01((62.0 - radius) / 10.0) : 0.0;
            const double along = (px - 18.0) / 92.0;
            const double wave = centre + waveform(along), slope = (waveform(along + 0.001) - waveform(along)) / 0.092;
            // The vertical distance over the slope's length gives the distance across the stroke.
            const double across = (py - wave) / std::sqrt(1.0 + slope * slope);
            const double stroke = along > 0.0 && along < 1.0 ? coverage(across, 3.0) : 0.0;
            Rgb colour = mix({0.10, 0.72, 0.78}, {0.46, 0.28, 0.86}, py / kMarkSide);
            colour = mix(colour, {1.0, 1.0, 1.0}, stroke);
            image.set(x, y, colour, std::max(disc, halo));
        }
    }
    return image;
}

// The orbit band: a night sky with tilted orbits and stars in its top rows, a plain dark ground below.
// The card shows the band from its left edge, 965 to 1246 texels of it, and writes its title over its right
// half: the sun sits in the left part (within 0.45 of the narrowest crop, its glow included), so no title in
// any language covers it.
constexpr double kSunX = 330.0;
constexpr double kSunY = 170.0;

Image draw_orbit() {
    Image image(kAtlasSide, kAtlasSide, 3);
    Random random(0x6F72626974ull);
    std::vector<std::array<double, 3>> stars(420);
    for (auto& star : stars) star = {random.unit() * kAtlasSide, random.unit() * kOrbitRows, 0.4 + random.unit()};
    std::vector<double> glow(size_t(kAtlasSide) * kOrbitRows, 0.0);
    for (const auto& [sx, sy, size] : stars) {
        for (int y = std::max(0, int(sy) - 3); y < std::min(kOrbitRows, int(sy) + 4); ++y)
            for (int x = std::max(0, int(sx) - 3); x < std::min(kAtlasSide, int(sx) + 4); ++x)
                glow[size_t(y) * kAtlasSide + x] += clamp01(size - std::hypot(x + 0.5 - sx, y + 0.5 - sy));
    }
    const Rgb deep{0.03, 0.04, 0.12}, dusk{0.18, 0.10, 0.34};
    for (int y = 0; y < kAtlasSide; ++y) {
        for (int x = 0; x < kAtlasSide; ++x) {
            if (y >= kOrbitRows) {
                image.set(x, y, {0.02, 0.02, 0.05});
                continue;
            }
            const double px = x + 0.5, py = y + 0.5;
            Rgb colour = mix(deep, dusk, std::pow(px / kAtlasSide, 1.5) * (1.0 - 0.5 * py / kOrbitRows));
            // Three ellipses around the sun, each ring a different hue.
            for (int ring = 0; ring < 3; ++ring) {
                const double a = 260.0 + 170.0 * ring, b = 70.0 + 42.0 * ring;
                const double dx = (px - kSunX) / a, dy = (py - kSunY) / b;
                const double distance = (std::sqrt(dx * dx + dy * dy) - 1.0) * std::min(a, b);
                colour = mix(colour, hue(0.55 + 0.12 * ring, 0.95), 0.85 * coverage(distance, 1.4));
            }
            const double planet = coverage(std::hypot(px - kSunX, py - kSunY) - 26.0, 26.0);
            colour = mix(colour, mix({1.0, 0.78, 0.42}, {0.92, 0.42, 0.22}, py / kOrbitRows), planet);
            colour = mix(colour, {1.0, 1.0, 1.0}, clamp01(glow[size_t(y) * kAtlasSide + x]));
            image.set(x, y, colour);
        }
    }
    return image;
}

// The ink strip: eight stacked cells, each a brush stroke of its own hue on pale paper with as many dots
// as its number, so a wrong cell shows at a glance.
Image draw_ink() {
    Image image(kAtlasSide, kAtlasSide, 3);
    const double cell_height = kAtlasSide / 8.0;
    for (int y = 0; y < kAtlasSide; ++y) {
        const int cell = std::min(7, static_cast<int>((y + 0.5) / cell_height));
        const double cy = (y + 0.5 - cell * cell_height) / cell_height;  // 0 … 1 within the cell
        const Rgb ink = hue(cell / 8.0, 0.85);
        for (int x = 0; x < kAtlasSide; ++x) {
            const double u = (x + 0.5) / kAtlasSide;
            const double centre = 0.5 + 0.18 * std::sin(2.0 * kPi * (u * (1.0 + 0.25 * cell) + 0.1 * cell));
            const double half = 0.08 + 0.14 * std::sin(kPi * u);
            const double stroke = clamp01((half - std::abs(cy - centre)) * cell_height + 0.5);
            Rgb colour = mix({0.96, 0.94, 0.89}, ink, stroke * (0.75 + 0.25 * std::sin(40.0 * u)));
            // The cell's number as dots along its lower edge.
            for (int dot = 0; dot <= cell; ++dot) {
                const double dx = (x + 0.5) - (40.0 + 34.0 * dot), dy = (cy - 0.84) * cell_height;
                colour = mix(colour, {0.12, 0.12, 0.14}, coverage(std::hypot(dx, dy), 8.0));
            }
            image.set(x, y, colour);
        }
    }
    return image;
}

// How much of sleeve `index`'s ink covers the point (u, v) from the sleeve's middle, 0 … 1.
double sleeve_pattern(int index, double u, double v) {
    const double radius = std::hypot(u, v);
    switch (index) {
        case 0: {  // grooves around a label
            const double grooves = radius > 60.0 && radius < 250.0 ? coverage(std::remainder(radius, 9.0), 1.2) : 0.0;
            return std::max(grooves, coverage(radius - 40.0, 20.0));
        }
        case 1:  // diagonal stripes
            return coverage(std::remainder(u + v, 60.0), 12.0);
        case 2:  // a grid
            return std::max(coverage(std::remainder(u, 48.0), 2.0), coverage(std::remainder(v, 48.0), 2.0));
        default: {  // a sunburst of 24 rays
            const double ray = std::remainder(std::atan2(v, u) / (2.0 * kPi) * 24.0, 1.0);
            return coverage(ray * radius / 4.0, radius / 16.0) * clamp01(radius / 40.0);
        }
    }
}

// Four record sleeves in a 2 × 2 grid: grooves, stripes, a grid and a sunburst, each on its own colour.
Image draw_sleeves() {
    Image image(kAtlasSide, kAtlasSide, 3);
    const int cell = kAtlasSide / 2;
    const Rgb grounds[4] = {{0.12, 0.12, 0.16}, {0.86, 0.34, 0.22}, {0.16, 0.46, 0.40}, {0.94, 0.78, 0.30}};
    const Rgb inks[4] = {{0.55, 0.55, 0.62}, {0.98, 0.90, 0.78}, {0.88, 0.96, 0.92}, {0.40, 0.12, 0.30}};
    for (int y = 0; y < kAtlasSide; ++y) {
        for (int x = 0; x < kAtlasSide; ++x) {
            const int index = (y / cell) * 2 + x / cell;
            const double u = (x % cell) + 0.5 - cell / 2.0, v = (y % cell) + 0.5 - cell / 2.0;
            const double pattern = sleeve_pattern(index, u, v);
            // A thin light frame keeps the sleeves' edges apart.
            const double edge = std::min(cell / 2.0 - std::abs(u), cell / 2.0 - std::abs(v));
            const double frame = coverage(edge - 14.0, 1.5);
            image.set(x, y, mix(mix(grounds[index], inks[index], pattern), {1.0, 1.0, 1.0}, 0.6 * frame));
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_artwork OUTPUT_DIR\n");
        return 2;
    }
    const std::string folder = argv[1];
    const struct {
        const char* file;
        Image image;
    } outputs[] = {
        {"mark.png", draw_mark()},
        {"orbit.png", draw_orbit()},
        {"ink.png", draw_ink()},
        {"sleeves.png", draw_sleeves()},
    };
    for (const auto& output : outputs) {
        if (!output.image.write(folder + "/" + output.file)) {
            std::fprintf(stderr, "make_artwork: cannot write %s/%s\n", folder.c_str(), output.file);
            return 1;
        }
    }
    return 0;
}
