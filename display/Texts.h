#pragma once
// The texts the thumbnail, the view and the dialogs keep: cut to the 255 bytes a text control
// or a stored text holds (CutText, engine/Text.h), and the value range in the file's vertical
// unit.

#include <string>

#include "engine/Text.h"

// "<what> Min/Max: " followed by low and high, each printed in the mode's value format
// (FormatSampleValue) and followed by VertUnit, the two joined by "/"; cut to TextLimit.
// `what` is "Thumbnail" or "View".
std::string MinMaxText(const char *what, double low, double high);
