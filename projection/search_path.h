// Opening a file by name, or else in the folders of a search-path environment
// variable.
#pragma once

#include <cstdio>
#include <string>

// Tries `path` as given; failing that, each folder of the environment variable
// `variable` (separated by ':' or ' ') joined by '/' to the base name of `path` (the
// part after its last '/'). On success `path` holds the path that opened; after a
// failed folder search it holds the last path tried.
std::FILE *search_path_fopen(std::string &path, const char *variable, const char *mode);
