#pragma once

#include <string>

#include "view/picture.h"

namespace tools {

// Writes the picture as a PNG file, each pixel enlarged to scale x scale (1-8). False when it
// cannot be written, or has more colours than a palette holds.
bool WritePng(const view::Picture& picture, int scale, const std::string& path);

// The scale given on the command line: a whole number from 1 to 8, or 0 when it is not one.
int ParseScale(const char* text);

}  // namespace tools
