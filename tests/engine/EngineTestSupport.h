#pragma once
// Shared helpers of the engine tests: a clean reading description and raw files built byte by byte.

#include "engine/Decoder.h"
#include "engine/Geometry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

inline void ResetGeometry()
{
    ResetDataFile();
    RawPositionedRead = SystemPositionedRead;
    ScaleMin = 0.0;
    ScaleMax = 0.0;
}

// Writes bytes to a fresh file in the test's temporary folder and returns its path.
inline std::string WriteRawFile(const std::string &name, const std::vector<unsigned char> &bytes)
{
    std::string path = testing::TempDir() + "/" + name;
    FILE *f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr) << path;
    if (f) {
        if (!bytes.empty()) {
            EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        }
        std::fclose(f);
    }
    return path;
}
