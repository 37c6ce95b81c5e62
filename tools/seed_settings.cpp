// Stores a description for a data file name in the settings store, unless the store already
// holds one for that name: the run script gives the bundled sample its description this way,
// so that the first start shows it ready for OK. It writes through the program's own per-file
// settings routine, never into the store file itself.
//
//   tv_seed_settings NAME --mode M --width W --height H [--skip S] [--align32 0|1]
//                    [--swapped 0|1] [--signed 0|1] [--scaling 0|1] [--effect E]
//                    [--unit U --units-per-pixel F] [--vert-unit V]
//
// Exit status 0 when the description was stored or one existed already, 2 on a usage error.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/FileSettings.h"
#include "display/Units.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: tv_seed_settings NAME --mode M --width W --height H [--skip S] "
                         "[--align32 0|1] [--swapped 0|1] [--signed 0|1] [--scaling 0|1] "
                         "[--effect E] [--unit U] [--units-per-pixel F] [--vert-unit V]\n");
    return 2;
}

bool Number(const char *text, unsigned long &value)
{
    char *end = nullptr;
    value = std::strtoul(text, &end, 10);
    return end && end != text && *end == '\0';
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc < 2 || argv[1][0] == '-')
        return Usage();
    FileName = argv[1];
    int mode = 0;
    bool haveWidth = false, haveHeight = false;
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
        else
            return Usage();
    }
    if (!FindPixelMode(mode) || !haveWidth || !haveHeight)
        return Usage();

    std::uint32_t stored = 0;
    if (RegReadDword(HKEY_CURRENT_USER, FileSettingsKey(FileName), "PixDepth", stored, 1)
        == WT_REG_OK)
        return 0;  // the user's own description stays
    WriteFileSettings(mode, 0);
    return 0;
}
