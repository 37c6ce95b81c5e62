// Locale-independent number reading and diagnostic printing for the projection
// description reader. Description files always write numbers with a '.' decimal
// point, and the diagnostics must read the same whatever locale the program runs in.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace tv::cnum {

// scanf-"%lf"-style reading in the C locale: leading white space is skipped and the
// number ends where the text stops being one. Returns false (and leaves *value
// untouched) when the text does not begin with a number. *end receives the position
// just after the number.
bool read_double(const char *text, double *value, const char **end = nullptr);

// The same for "%f".
bool read_float(const char *text, float *value, const char **end = nullptr);

// scanf-"%d"-style reading with a range check: a number that does not fit a 32-bit
// int converts nothing.
bool read_int(const char *text, int *value, const char **end = nullptr);

// sscanf(text, format, target) in the C locale; true when exactly one item converted.
// The format is the program's own, never text from a file.
bool scan_one(const char *text, const char *format, void *target);

// Shortest text that reads back as the same double, '.' as decimal point.
std::string format_double(double value);

// printf onto stderr with the C locale's number formatting.
void eprintf(const char *format, ...) __attribute__((format(printf, 1, 2)));

// perror in the C library's own form: "text: system message".
void report_errno(const char *text);

}  // namespace tv::cnum
