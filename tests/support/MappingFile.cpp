// The tests' own mapping files.

#include "support/MappingFile.h"

#include <fstream>

#include "view3d/Mapping.h"

// Writes the bytes inside their own block, so the stream is flushed and closed before OpenMapFile
// opens the file. The map globals are set only after a successful open, and GetMapTotSize is
// called last, after all of them.
bool OpenDescribedMapping(const std::string &path, const std::string &bytes, int depth,
                          uint32_t width, uint32_t height)
{
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out.good())
            return false;
    }
    if (!OpenMapFile(path))
        return false;
    MapSize = static_cast<uint32_t>(bytes.size());
    MapPixDepth = depth;
    MapWidth = width;
    MapHeight = height;
    MapYXScale = 0.0;
    GetMapTotSize();
    return true;
}
