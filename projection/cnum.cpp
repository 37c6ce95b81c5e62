// Locale-independent number reading and diagnostic printing for the description reader.
#include "projection/cnum.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace tv::cnum {

namespace {

// Every read and print below goes through this one C-locale object, so a program running with a
// comma-decimal locale still reads "3.5" as three and a half and prints it with a '.'.
locale_t c_locale()
{
    // Made once and kept for the life of the process.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

}  // namespace

bool read_double(const char *text, double *value, const char **end)
{
    if (text == nullptr)
        return false;
    char *stop = nullptr;
    int saved = errno;
    double v = strtod_l(text, &stop, c_locale());
    // Overflow and underflow still deliver a value, as scanf does; the caller's
    // conversions look at errno only around the projection formulas.
    errno = saved;
    // stop equals text when nothing converted, e.g. for "abc" or an empty string; *value and *end
    // are then left as they were.
    if (stop == text)
        return false;
    *value = v;
    if (end)
        *end = stop;
    return true;
}

bool read_float(const char *text, float *value, const char **end)
{
    if (text == nullptr)
        return false;
    char *stop = nullptr;
    int saved = errno;
    float v = strtof_l(text, &stop, c_locale());
    errno = saved;
    if (stop == text)
        return false;
    *value = v;
    if (end)
        *end = stop;
    return true;
}

bool read_int(const char *text, int *value, const char **end)
{
    if (text == nullptr)
        return false;
    char *stop = nullptr;
    int saved = errno;
    // errno is cleared so that ERANGE afterwards can only come from this call; where long is 64
    // bits, 3000000000 converts without ERANGE, and the INT_MIN/INT_MAX comparison is what refuses
    // it.
    errno = 0;
    long v = strtol_l(text, &stop, 10, c_locale());
    bool range = errno == ERANGE || v < INT_MIN || v > INT_MAX;
    errno = saved;
    if (stop == text || range)
        return false;
    *value = static_cast<int>(v);
    if (end)
        *end = stop;
    return true;
}

bool scan_one(const char *text, const char *format, void *target)
{
    if (text == nullptr || format == nullptr)
        return false;
    // uselocale switches only this thread's locale and returns the previous one, which is put back
    // right after the sscanf.
    locale_t old = uselocale(c_locale());
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int n = std::sscanf(text, format, target);
#pragma GCC diagnostic pop
    uselocale(old);
    return n == 1;
}

std::string format_double(double value)
{
    char buf[64];
    // to_chars without a format gives the shortest form that reads back to the same double and
    // ignores the locale; 64 bytes hold any such form, so res.ptr marks its end.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

void eprintf(const char *format, ...)
{
    locale_t old = uselocale(c_locale());
    va_list ap;
    va_start(ap, format);
    std::vfprintf(stderr, format, ap);
    va_end(ap);
    uselocale(old);
}

void report_errno(const char *text)
{
    // errno is copied first because the printing may change it, and put back at the end so the
    // caller can still look at the error just reported.
    int err = errno;
    locale_t old = uselocale(c_locale());
    std::fprintf(stderr, "%s: %s\n", text ? text : "", std::strerror(err));
    uselocale(old);
    errno = err;
}

}  // namespace tv::cnum
