// Key/value text reader beneath the map projection description files (".mpp",
// ".gpd"): a description is loaded whole into one label text with its comments
// blanked, then any number of "Key: value" fields are looked up in it.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// The value an optional "%lf" field holds when the file did not give it: the largest
// single-precision value, widened to double.
inline constexpr double KEYVAL_NOT_GIVEN = 3.40282346638528859811704183484516925440e+38;
inline constexpr const char *KEYVAL_UNINITIALIZED = "KEYVAL_UNINITIALIZED";

// The longest description text that is loaded, in characters: a description holds a few hundred,
// so a longer file is no description and is refused without being read.
inline constexpr long KEYVAL_MAX_LABEL = 1L << 20;

// Loads `length` characters (0: the whole file) from `stream`, or from the file at
// `path` when no stream is given, into a label text: CR-LF line ends become single
// newlines, and every character from a ';' or '#' to the end of its line, the mark
// itself excepted, becomes a blank. A stream that the caller passed stays open and
// where the reading left it. Only a regular file is opened by its path, and more than
// KEYVAL_MAX_LABEL characters are never loaded: such a file or length is a failure.
// Failures are reported on stderr and give no text.
std::optional<std::string> get_label_keyval(const char *path, std::FILE *stream, long length);

// The value of the first "key:" field of `text` (letters in any case), leading blanks,
// tabs and newlines skipped, up to the next ';', '#' or newline. An absent key gives a
// copy of `default_text`, or, without default, a "not found" line on stderr and no value.
std::optional<std::string> get_field_keyval(std::string_view text, const char *key,
                                            const char *default_text);

// Looks the key up and converts its value by `format` into `target`:
//   "%lat" double (hemisphere letters N/S), "%lon" double (E/W), "%bool" int,
//   "%lf" double, "%f" float, "%d" int (range-checked); any other format is a
//   scanf conversion in the C locale into the target type that format names.
// Returns 1 when exactly one value converted; 0 otherwise (the target is then left
// as it was, and a "can't retrieve value" line goes to stderr).
int get_value_keyval(std::string_view text, const char *key, const char *format, void *target,
                     const char *default_text);

// "Y", "ON", "YES", "TRUE" -> 1; "N", "NO", "OFF", "FALSE" -> 0 (any case, whole
// value). Returns 1 when the value was one of those words, else 0 with *target untouched.
int boolean_keyval(const char *value, int *target);

// The number standing next to the first of the hemisphere letters `designators`
// ("NSns" or "EWew"), negated for S or W. Returns 1 on success, else 0 with *target
// untouched.
int lat_lon_keyval(const char *value, const char *designators, double *target);
