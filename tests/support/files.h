#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace support {

using Bytes = std::vector<std::uint8_t>;

// The whole content of a file; empty when it cannot be read.
Bytes ReadAll(const std::filesystem::path& path);

// Creates or truncates the file with exactly these bytes.
void WriteAll(const std::filesystem::path& path, const Bytes& bytes);

// The names of everything in a folder, hidden files included.
std::set<std::string> NamesIn(const std::filesystem::path& folder);

}  // namespace support
