#pragma once

#include <sys/resource.h>

#include <csignal>

namespace support {

// Lowers this process's file-size limit, so that the kernel itself refuses a write past it
// (EFBIG) as a full disk would refuse it halfway; the limit and the SIGXFSZ handling are put
// back when the object goes, even when an assertion ended the test first.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // False when the limit could not be set (the test should fail, saying so).
  bool Active() const { return active_; }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = SIG_DFL;
  bool active_ = false;
};

}  // namespace support
