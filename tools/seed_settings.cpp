// Stores a description for a data file name in the settings store, unless the store already
// holds one for that name: the run script gives the bundled sample its description this way,
// so that the first start shows it ready for OK. It writes through the program's own per-file
// settings routines, never into the store file itself. Likewise, and each on its own, the image's
// corners for the Grid dialog (unless corners are stored for the name) and the grid values of a
// projection file (unless values are stored for that projection file's name), and the mapping
// description of a pair of this data file and a mapping file (unless one is stored for the pair).
//
//   tv_seed_settings NAME --mode M --width W --height H [--skip S] [--align32 0|1]
//                    [--swapped 0|1] [--signed 0|1] [--scaling 0|1] [--effect E]
//                    [--unit U --units-per-pixel F] [--vert-unit V]
//                    [--up-left-x X --up-left-y Y --low-right-x X --low-right-y Y]
//                    [--grid-file PROJECTION [--lat-interval D] [--lon-interval D]
//                     [--lat-min D] [--lat-max D] [--lon-min D] [--lon-max D]
//                     [--lat-pref D] [--lon-pref D]]
//                    [--map-file MAPPING --map-depth 8|24|32 --map-width W --map-height H
//                     [--map-skip S] [--map-align32 0|1] [--map-swapped 0|1] [--map-effect E]
//                     [--map-xx D] [--map-xy D] [--map-yx D] [--map-yy D]
//                     [--map-x-offset D] [--map-y-offset D]]
//
// The corners are map coordinates with the Y values negated, as the Grid dialog takes them; grid
// values not given keep the dialog's start values; so do the transform values not given (note
// that the start value of Syx is 1). Exit status 0 when everything was stored or
// existed already, 2 on a usage error.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/FileSettings.h"
#include "app/GridDialog.h"
#include "app/MappingDialog.h"
#include "app/PropertiesDialog.h"
#include "display/Units.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "geo/Grid.h"
#include "projection/cnum.h"
#include "view3d/Mapping.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: tv_seed_settings NAME --mode M --width W --height H [--skip S] "
                         "[--align32 0|1] [--swapped 0|1] [--signed 0|1] [--scaling 0|1] "
                         "[--effect E] [--unit U] [--units-per-pixel F] [--vert-unit V] "
                         "[--up-left-x X --up-left-y Y --low-right-x X --low-right-y Y] "
                         "[--grid-file PROJECTION [--lat-interval D] [--lon-interval D] "
                         "[--lat-min D] [--lat-max D] [--lon-min D] [--lon-max D] "
                         "[--lat-pref D] [--lon-pref D]] "
                         "[--map-file MAPPING --map-depth 8|24|32 --map-width W --map-height H "
                         "[--map-skip S] [--map-align32 0|1] [--map-swapped 0|1] [--map-effect E] "
                         "[--map-xx D] [--map-xy D] [--map-yx D] [--map-yy D] "
                         "[--map-x-offset D] [--map-y-offset D]]\n");
    return 2;
}

bool Number(const char *text, unsigned long &value)
{
    char *end = nullptr;
    value = std::strtoul(text, &end, 10);
    return end && end != text && *end == '\0';
}

// A number in the C locale's form, nothing after it.
bool Real(const char *text, double &value)
{
    const char *end = nullptr;
    return tv::cnum::read_double(text, &value, &end) && end && *end == '\0';
}

// Whether the key holds a binary value of the name.
bool Stored(const RegKeyPath &key, const char *name)
{
    double value = 0;
    return WT_RegReadBinary(HKEY_CURRENT_USER, key, name, &value, sizeof value) == WT_REG_OK;
}

// Whether the key holds a number of the name.
bool StoredDword(const RegKeyPath &key, const char *name)
{
    std::uint32_t value = 0;
    return RegReadDword(HKEY_CURRENT_USER, key, name, value, 1) == WT_REG_OK;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc < 2 || argv[1][0] == '-')
        return Usage();
    FileName = argv[1];
    int mode = 0;
    bool haveWidth = false, haveHeight = false;
    int corners = 0;  // how many of the four corners were given
    std::string gridFile;
    bool gridValues = false;
    struct RealOption {
        const char *name;
        double *variable;
        int *count;
    };
    int gridCount = 0, mapCount = 0;
    int mapDepth = 0;
    bool haveMapWidth = false, haveMapHeight = false;
    const RealOption realOptions[] = {
        {"--up-left-x", &UpLeftX, &corners},          {"--up-left-y", &UpLeftY, &corners},
        {"--low-right-x", &LowRightX, &corners},      {"--low-right-y", &LowRightY, &corners},
        {"--lat-interval", &LatInterval, &gridCount}, {"--lon-interval", &LonInterval, &gridCount},
        {"--lat-min", &LatMin, &gridCount},           {"--lat-max", &LatMax, &gridCount},
        {"--lon-min", &LonMin, &gridCount},           {"--lon-max", &LonMax, &gridCount},
        {"--lat-pref", &LatPref, &gridCount},         {"--lon-pref", &LonPref, &gridCount},
        {"--map-xx", &MapXXScale, &mapCount},         {"--map-xy", &MapXYScale, &mapCount},
        {"--map-yx", &MapYXScale, &mapCount},         {"--map-yy", &MapYYScale, &mapCount},
        {"--map-x-offset", &MapXOffset, &mapCount},   {"--map-y-offset", &MapYOffset, &mapCount},
    };
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc)
            return Usage();
        const std::string option = argv[i];
        const char *text = argv[i + 1];
        unsigned long n = 0;
        if (option == "--unit") {
            Unit = text;
            continue;
        }
        if (option == "--vert-unit") {
            VertUnit = text;
            continue;
        }
        if (option == "--units-per-pixel") {
            UnitsPerPixel = std::strtof(text, nullptr);
            continue;
        }
        if (option == "--grid-file") {
            gridFile = text;
            continue;
        }
        if (option == "--map-file") {
            MapFileName = text;
            continue;
        }
        bool real = false;
        for (const RealOption &r : realOptions) {
            if (option != r.name)
                continue;
            if (!Real(text, *r.variable))
                return Usage();
            ++*r.count;
            real = true;
        }
        if (real)
            continue;
        if (!Number(text, n) || n > 0xFFFFFFFFul)
            return Usage();
        const auto value = static_cast<uint32_t>(n);
        if (option == "--mode")
            mode = static_cast<int>(value);
        else if (option == "--width")
            Width = value, haveWidth = true;
        else if (option == "--height")
            Height = value, haveHeight = true;
        else if (option == "--skip")
            Skip = value;
        else if (option == "--align32")
            Align32 = value != 0;
        else if (option == "--swapped")
            Swapped = value != 0;
        else if (option == "--signed")
            Signed = value != 0;
        else if (option == "--scaling")
            UseScaling = value != 0;
        else if (option == "--effect")
            Effect = static_cast<int>(value & 3);
        else if (option == "--map-depth")
            mapDepth = static_cast<int>(value), ++mapCount;
        else if (option == "--map-width")
            MapWidth = value, haveMapWidth = true, ++mapCount;
        else if (option == "--map-height")
            MapHeight = value, haveMapHeight = true, ++mapCount;
        else if (option == "--map-skip")
            MapSkip = value, ++mapCount;
        else if (option == "--map-align32")
            MapAlign32 = value != 0, ++mapCount;
        else if (option == "--map-swapped")
            MapSwapped = value != 0, ++mapCount;
        else if (option == "--map-effect")
            MapEffect = static_cast<int>(value & 3), ++mapCount;
        else
            return Usage();
    }
    gridValues = gridCount > 0;
    if (!FindPixelMode(mode) || !haveWidth || !haveHeight || (corners != 0 && corners != 4)
        || (gridValues && gridFile.empty()))
        return Usage();
    const bool mapping = !MapFileName.empty();
    if ((mapCount > 0 && !mapping)
        || (mapping
            && (!haveMapWidth || !haveMapHeight
                || (mapDepth != 8 && mapDepth != 24 && mapDepth != 32))))
        return Usage();
    if (mapping) {
        MapPixDepth = mapDepth;
        if (MapPixDepth == 8)
            MapSwapped = 0;  // one byte has no order, as the dialog's depth ring has it
    }

    // What the user has stored stays: the description, the corners, the projection's values.
    if (!StoredDword(FileSettingsKey(FileName), "PixDepth"))
        WriteFileSettings(mode, 0);
    if (corners == 4 && !Stored(FileSettingsKey(FileName), "UpLeftX"))
        WriteSettings(FileSettingsKey(FileName), FileCornerSettings());
    if (!gridFile.empty() && !Stored(GridSettingsKey(gridFile), "LatInterval"))
        WriteSettings(GridSettingsKey(gridFile), GridSettings());
    // The size list's choice is "Manual": width, height and skip are read after it.
    if (mapping && !StoredDword(MappingPairKey(FileName, MapFileName), "MapPixDepth"))
        WriteMappingPairSettings(MapPixDepth, 0);
    return 0;
}
