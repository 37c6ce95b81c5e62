#pragma once
// Texts cut to a number of bytes without splitting a UTF-8 character: the 255 bytes that a text
// control or a stored setting holds, a waypoint's label.

#include <cstddef>
#include <string>
#include <string_view>

// The longest text the program keeps in a control or a stored setting, in bytes.
constexpr std::size_t TextLimit = 255;

// Where a cut falls when the bytes around the limit are not all well-formed UTF-8.
enum class Utf8Cut {
    // Before the nearest byte at or before the limit that continues no character (is not
    // 10xxxxxx): every continuation byte at the limit goes with the byte before them, well-formed
    // or not. The texts of the controls and the settings are cut so.
    Continuations,
    // Before a well-formed character (a lead byte and all its continuation bytes) that would
    // reach past the limit; any other bytes are cut at the limit itself. Waypoint labels, which
    // may be Windows-1252 text, are cut so.
    WellFormed,
};

// The text cut to at most `limit` bytes, a character whose bytes would reach past the limit left
// out whole (see Utf8Cut). A text that fits comes back unchanged.
std::string CutText(std::string_view text, std::size_t limit = TextLimit,
                    Utf8Cut rule = Utf8Cut::Continuations);
