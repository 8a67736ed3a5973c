#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace support {

using Bytes = std::vector<std::uint8_t>;

// The whole content of a file; empty when it cannot be read.
Bytes ReadAll(const std::filesystem::path& path);

// Creates or truncates the file with exactly these bytes.
void WriteAll(const std::filesystem::path& path, const Bytes& bytes);

}  // namespace support
