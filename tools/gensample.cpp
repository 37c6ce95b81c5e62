// Writes Tessaview's sample data files into a folder (default "samples"):
//   terrain.raw      4000 x 3000 16-bit signed big-endian heights (metres) behind a 512-byte text header
//   terrain_rgb.raw  4000 x 3000 8-bit RGB hypsometric tint of the same terrain, no header
//                    (a mapping file for the 3D view)
//   float_nan.raw    1024 x 768 32-bit little-endian IEEE floats, no header, with a few NaN samples
//   terrain.mpp      the map projection the terrain is drawn in: a Lambert azimuthal equal-area
//                    map centred on 46.5 N, 8 E, in kilometres, 100 m to the pixel, the image's
//                    centre on the projection's centre (corners -200, 150 and 200, -150 km)
//   terrain.seed     the description the run script stores for terrain.raw, as the arguments
//                    of tv_seed_settings, one a line
// The output depends only on this program: the same bytes at every run.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

constexpr int TerrainWidth = 4000;
constexpr int TerrainHeight = 3000;
constexpr int TerrainHeader = 512;
constexpr int FloatWidth = 1024;
constexpr int FloatHeight = 768;

uint64_t Mix(uint64_t z)
{
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Pseudo-random lattice value in [-1, 1].
double Lattice(int64_t x, int64_t y, uint64_t seed)
{
    uint64_t h = Mix(
        seed ^ Mix(static_cast<uint64_t>(x) * 0x100000001B3ull ^ Mix(static_cast<uint64_t>(y))));
    return static_cast<double>(h >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

double Smooth(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

// Value noise at (x, y) in lattice units.
double Noise(double x, double y, uint64_t seed)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const int64_t ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
    const double tx = Smooth(x - fx), ty = Smooth(y - fy);
    const double a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
    const double c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
    const double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double Fractal(double x, double y, int octaves, uint64_t seed)
{
    double sum = 0, amplitude = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * Noise(x, y, seed + static_cast<uint64_t>(o) * 7919u);
        norm += amplitude;
        amplitude *= 0.5;
        x *= 2.03;
        y *= 2.03;
    }
    return sum / norm;
}

// Height in metres of the terrain at pixel (x, y).
double TerrainHeight_(int x, int y)
{
    const double u = x / 900.0, v = y / 900.0;
    // Rolling land with a smooth rise from the south-west to the north-east.
    double h = 600.0 + 900.0 * Fractal(u, v, 8, 11) + 0.25 * (x - 2000) - 0.2 * (y - 1500);
    // A mountain range: ridged noise, strongest in the north.
    const double ridge = 1.0 - std::fabs(Fractal(u * 1.7 + 3.1, v * 1.7 - 1.3, 6, 23));
    const double north = std::exp(-std::pow((y - 700.0) / 650.0, 2.0));
    h += 2600.0 * ridge * ridge * ridge * north;
    // Two round hills and a crater-like valley.
    const struct {
        double cx, cy, r, height;
    } bumps[] = {{3100, 2200, 260, 900}, {800, 1100, 340, 700}, {2300, 1900, 220, -650}};
    for (const auto &b : bumps) {
        const double d2 = ((x - b.cx) * (x - b.cx) + (y - b.cy) * (y - b.cy)) / (b.r * b.r);
        h += b.height * std::exp(-d2);
    }
    // A river valley winding from west to east, falling below sea level at the coast.
    const double river = 1650.0 + 320.0 * std::sin(x / 520.0) + 90.0 * std::sin(x / 170.0 + 1.0);
    const double dist = std::fabs(y - river);
    h -= 700.0 * std::exp(-(dist * dist) / (2.0 * 120.0 * 120.0));
    // The sea in the south-west corner.
    const double coast = (x + (TerrainHeight - y) * 1.2) / 900.0;
    if (coast < 1.0)
        h -= 1200.0 * (1.0 - coast) * (1.0 - coast);
    return h;
}

int16_t ClampHeight(double h)
{
    if (!(h >= -32768.0))
        return -32768;
    if (!(h <= 32767.0))
        return 32767;
    return static_cast<int16_t>(std::lround(h));
}

// Hypsometric tint: colour by height, with a little hill shading.
void Tint(double h, double shade, unsigned char rgb[3])
{
    struct Stop {
        double h;
        double r, g, b;
    };
    static const Stop stops[] = {
        {-1500, 8, 24, 88},    {-200, 30, 80, 160},   {0, 90, 150, 210},    {1, 60, 130, 70},
        {300, 110, 170, 80},   {800, 200, 200, 110},  {1500, 170, 120, 70}, {2300, 130, 100, 90},
        {3000, 235, 235, 240}, {5000, 255, 255, 255},
    };
    const size_t n = sizeof stops / sizeof stops[0];
    double r = stops[0].r, g = stops[0].g, b = stops[0].b;
    if (h >= stops[n - 1].h) {
        r = stops[n - 1].r, g = stops[n - 1].g, b = stops[n - 1].b;
    } else {
        for (size_t i = 0; i + 1 < n; ++i)
            if (h >= stops[i].h && h < stops[i + 1].h) {
                const double t = (h - stops[i].h) / (stops[i + 1].h - stops[i].h);
                r = stops[i].r + t * (stops[i + 1].r - stops[i].r);
                g = stops[i].g + t * (stops[i + 1].g - stops[i].g);
                b = stops[i].b + t * (stops[i + 1].b - stops[i].b);
                break;
            }
    }
    const double k = h < 0 ? 1.0 : shade;
    const double c[3] = {r * k, g * k, b * k};
    for (int i = 0; i < 3; ++i)
        rgb[i] = static_cast<unsigned char>(c[i] < 0 ? 0 : c[i] > 255 ? 255 : std::lround(c[i]));
}

bool WriteFile(const std::string &path, const std::vector<unsigned char> &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "tv_gensample: cannot create %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "tv_gensample: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool WriteTerrain(const std::string &folder)
{
    std::vector<int16_t> heights(static_cast<size_t>(TerrainWidth) * TerrainHeight);
    for (int y = 0; y < TerrainHeight; ++y)
        for (int x = 0; x < TerrainWidth; ++x)
            heights[static_cast<size_t>(y) * TerrainWidth + x] = ClampHeight(TerrainHeight_(x, y));

    std::vector<unsigned char> raw(TerrainHeader + heights.size() * 2, 0);
    const char header[] =
        "Tessaview sample terrain\n"
        "width 4000\nheight 3000\nheader 512 bytes\n"
        "samples 16-bit signed big-endian, metres\n"
        "open with: pixel mode 16-bit grey, header skip 512, swapped, signed, scaling\n";
    std::memcpy(raw.data(), header, sizeof header - 1);
    for (size_t i = 0; i < heights.size(); ++i) {
        const uint16_t w = static_cast<uint16_t>(heights[i]);
        raw[TerrainHeader + 2 * i] = static_cast<unsigned char>(w >> 8);
        raw[TerrainHeader + 2 * i + 1] = static_cast<unsigned char>(w & 0xFF);
    }
    if (!WriteFile(folder + "/terrain.raw", raw))
        return false;

    std::vector<unsigned char> rgb(heights.size() * 3);
    for (int y = 0; y < TerrainHeight; ++y)
        for (int x = 0; x < TerrainWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * TerrainWidth + x;
            // Light from the north-west: the slope towards it brightens.
            const int xl = x > 0 ? x - 1 : x, yl = y > 0 ? y - 1 : y;
            const double slope = heights[i] - heights[static_cast<size_t>(yl) * TerrainWidth + xl];
            double shade = 1.0 + slope / 60.0;
            shade = shade < 0.55 ? 0.55 : shade > 1.25 ? 1.25 : shade;
            Tint(heights[i], shade, &rgb[3 * i]);
        }
    return WriteFile(folder + "/terrain_rgb.raw", rgb);
}

// The terrain's projection, in the key/value form of the projection descriptions.
bool WriteProjection(const std::string &folder)
{
    const char text[] =
        "; The map projection of terrain.raw: 4000 x 3000 pixels of 100 m, the image's\n"
        "; centre on the projection's centre. Image corners (km, Y negated as the\n"
        "; viewer stores them): upper left -200, -150; lower right 200, 150.\n"
        "Map Projection: Azimuthal Equal-Area\n"
        "Map Reference Latitude: 46.5\n"
        "Map Reference Longitude: 8.0\n"
        "Map Scale: 1.0\n"
        "Map Equatorial Radius: 6371.228\n";
    return WriteFile(folder + "/terrain.mpp",
                     std::vector<unsigned char>(text, text + sizeof text - 1));
}

// The sample's description, stored by the run script unless the user has stored one of their
// own for it: 16-bit signed big-endian heights in metres behind the header. Likewise its corners
// in the map of terrain.mpp (km, Y negated) and a grid for that map every half degree around the
// terrain (44 to 49 N, 4 to 12 E: the grid of the whole globe would cost every view build five
// million projections), so that loading terrain.mpp in File > Grid shows the grid. And its colour
// rendering as its mapping file: written red, green, blue (so swapped, a 24-bit mapping pixel's
// first byte being blue), mapped pixel for pixel.
bool WriteDescription(const std::string &folder)
{
    // The image's half sides in km, 100 m to the pixel.
    const std::string halfWidth = std::to_string(TerrainWidth / 20);
    const std::string halfHeight = std::to_string(TerrainHeight / 20);
    const std::string width = std::to_string(TerrainWidth);
    const std::string height = std::to_string(TerrainHeight);
    const std::pair<const char *, std::string> arguments[] = {
        {"--mode", "16"},
        {"--width", width},
        {"--height", height},
        {"--skip", std::to_string(TerrainHeader)},
        {"--swapped", "1"},
        {"--signed", "1"},
        {"--scaling", "1"},
        {"--vert-unit", "m"},
        {"--up-left-x", "-" + halfWidth},
        {"--up-left-y", "-" + halfHeight},
        {"--low-right-x", halfWidth},
        {"--low-right-y", halfHeight},
        {"--grid-file", "terrain.mpp"},
        {"--lat-interval", "0.5"},
        {"--lon-interval", "0.5"},
        {"--lat-pref", "46.5"},
        {"--lon-pref", "8"},
        {"--lat-min", "44"},
        {"--lat-max", "49"},
        {"--lon-min", "4"},
        {"--lon-max", "12"},
        {"--map-file", "terrain_rgb.raw"},
        {"--map-depth", "24"},
        {"--map-width", width},
        {"--map-height", height},
        {"--map-skip", "0"},
        {"--map-swapped", "1"},
        {"--map-xx", "1"},
        {"--map-xy", "0"},
        {"--map-yx", "0"},
        {"--map-yy", "1"},
        {"--map-x-offset", "0"},
        {"--map-y-offset", "0"},
    };
    std::string text;
    for (const auto &[name, value] : arguments)
        text += std::string(name) + "\n" + value + "\n";
    return WriteFile(folder + "/terrain.seed",
                     std::vector<unsigned char>(text.begin(), text.end()));
}

bool WriteFloat(const std::string &folder)
{
    std::vector<unsigned char> raw(static_cast<size_t>(FloatWidth) * FloatHeight * 4);
    for (int y = 0; y < FloatHeight; ++y)
        for (int x = 0; x < FloatWidth; ++x) {
            const double dx = (x - 512.0) / 90.0, dy = (y - 384.0) / 90.0;
            const double r = std::sqrt(dx * dx + dy * dy);
            float v = static_cast<float>(std::cos(r * 2.0) * std::exp(-r / 5.0) * 100.0 + x * 0.05
                                         - y * 0.02);
            // A few NaN samples: a scattered dozen and one small block.
            const bool scattered = (x * 7 + y * 13) % 9973 == 0 && x % 3 == 0;
            const bool block = x >= 900 && x < 904 && y >= 100 && y < 103;
            if (scattered || block)
                v = std::nanf("");
            std::memcpy(&raw[(static_cast<size_t>(y) * FloatWidth + x) * 4], &v, 4);
        }
    return WriteFile(folder + "/float_nan.raw", raw);
}

}  // namespace

int main(int argc, char *argv[])
{
    const std::string folder = argc > 1 ? argv[1] : "samples";
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "tv_gensample: cannot create the folder %s: %s\n", folder.c_str(),
                     std::strerror(errno));
        return 1;
    }
    if (!WriteTerrain(folder) || !WriteProjection(folder) || !WriteDescription(folder)
        || !WriteFloat(folder))
        return 1;
    return 0;
}
