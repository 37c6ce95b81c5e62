#pragma once
// The palette files (".pal") that 8-bit pictures can be shown through instead of the grey ramp:
// read from their bytes, as text.
//
// A palette file holds three header lines, the third of which gives the number of colours, 256
// (its leading blanks, a sign and decimal digits are read, anything after them ignored: "0256"
// and " +256 colours" are 256), then 256 entries of three decimal integers, red, green and blue,
// separated by any white space, line ends included. Each header read takes at most 255
// characters, so a longer line counts as two or more. CR-LF line ends are taken as line ends.
// Components are held within 0..255; a number too large for 32 bits makes the file invalid.

#include <array>
#include <optional>
#include <string_view>

// The 256 colours (0x00RRGGBB, index = pixel byte) of a valid palette file, or none.
std::optional<std::array<int, 256>> ParsePalette(std::string_view bytes);
