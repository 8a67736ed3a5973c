#pragma once

#include <filesystem>

namespace support {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes, even when an assertion ended the test first. Folders a test made read-only are
// made writable again so that they can be removed.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace support
