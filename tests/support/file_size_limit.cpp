#include "support/file_size_limit.h"

namespace support {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  if (::getrlimit(RLIMIT_FSIZE, &previous_) != 0) return;
  // Without this the kernel kills the process instead of failing the write.
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous_;
  small.rlim_cur = bytes;
  active_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &previous_);
  std::signal(SIGXFSZ, previousHandler_);
}

}  // namespace support
