#pragma once

#include <string>

#include "view/picture.h"

namespace tools {

// Writes the picture as a PNG file, each pixel enlarged to scale x scale. False when it cannot
// be written.
bool WritePng(const view::Picture& picture, int scale, const std::string& path);

// The scale given on the command line: a whole number from 1 to 8, or 0 when it is not one.
int ParseScale(const char* text);

}  // namespace tools
