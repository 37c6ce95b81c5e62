#pragma once
// The texts the thumbnail, the view and the dialogs keep: cut to the 255 bytes a text control
// or a stored text holds, and the value range in the file's vertical unit.

#include <cstddef>
#include <string>

// The longest text the program keeps in a control or a stored setting, in bytes.
constexpr std::size_t TextLimit = 255;

// The text cut to at most `limit` bytes at a boundary of its UTF-8 characters: a character whose
// bytes would reach past the limit is left out whole. A text that fits comes back unchanged.
std::string CutText(std::string text, std::size_t limit = TextLimit);

// "<what> Min/Max: " followed by low and high, each printed in the mode's value format
// (FormatSampleValue) and followed by VertUnit, the two joined by "/"; cut to TextLimit.
// `what` is "Thumbnail" or "View".
std::string MinMaxText(const char *what, double low, double high);
