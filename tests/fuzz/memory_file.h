#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace fuzz {

// A file that lives in memory only (memfd), for harnesses of code that opens files by name: its
// name is /proc/self/fd/N, and no disk is touched whatever the input.
class MemoryFile {
 public:
  explicit MemoryFile(std::span<const std::uint8_t> bytes);
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  std::filesystem::path Path() const;

 private:
  int fd_ = -1;
};

}  // namespace fuzz
