#pragma once
// A mapping file of the test's own bytes, opened and described for the mapping pass.

#include <cstdint>
#include <string>

// Writes the bytes to `path`, opens it as the mapping file and describes it as width x height
// pixels of depth bits, mapped pixel for pixel (MapSize the bytes' count); false when the file
// cannot be written or opened.
bool OpenDescribedMapping(const std::string &path, const std::string &bytes, int depth,
                          uint32_t width, uint32_t height);
