#pragma once

#include <string>

namespace cli {

// Help is laid out in characters, not bytes: the French texts have accents. Text that is not
// UTF-8 is read a byte a character.
std::u32string DecodeUtf8(const std::string& text);
std::string EncodeUtf8(const std::u32string& text);

}  // namespace cli
