// Opening a file by its path or else by its base name in the folders of a search path.
#include "projection/search_path.h"

#include <cstdlib>
#include <string_view>

std::FILE *search_path_fopen(std::string &path, const char *variable, const char *mode)
{
    if (std::FILE *fp = std::fopen(path.c_str(), mode))
        return fp;
    if (variable == nullptr)
        return nullptr;
    const char *value = std::getenv(variable);
    if (value == nullptr)
        return nullptr;

    const std::string folders(value);
    const std::size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);

    std::size_t pos = 0;
    while (true) {
        pos = folders.find_first_not_of(": ", pos);
        if (pos == std::string::npos)
            break;
        std::size_t stop = folders.find_first_of(": ", pos);
        if (stop == std::string::npos)
            stop = folders.size();
        path = folders.substr(pos, stop - pos) + "/" + base;
        if (std::FILE *fp = std::fopen(path.c_str(), mode))
            return fp;
        pos = stop;
    }
    return nullptr;
}
