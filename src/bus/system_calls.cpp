#include "bus/system_calls.h"

#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace bus {
namespace {

int ResultOf(int result) {
  return result < 0 ? -errno : result;
}

}  // namespace

int LinuxSystemCalls::Open(const std::string& path) {
  // Non-blocking and no controlling terminal: a wrong path (a serial port, a FIFO) must not
  // hang the program at start-up. i2c-dev itself ignores both flags.
  return ResultOf(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
}

int LinuxSystemCalls::Close(int fd) {
  return ResultOf(::close(fd));
}

int LinuxSystemCalls::GetFunctions(int fd, unsigned long& functions) {
  return ResultOf(::ioctl(fd, I2C_FUNCS, &functions));
}

int LinuxSystemCalls::SetTimeout(int fd, int tenMilliseconds) {
  return ResultOf(::ioctl(fd, I2C_TIMEOUT, static_cast<unsigned long>(tenMilliseconds)));
}

int LinuxSystemCalls::Transfer(int fd, std::span<i2c_msg> messages) {
  i2c_rdwr_ioctl_data data{messages.data(), static_cast<__u32>(messages.size())};
  return ResultOf(::ioctl(fd, I2C_RDWR, &data));
}

int LinuxSystemCalls::TryLock(int fd) {
  return ResultOf(::flock(fd, LOCK_EX | LOCK_NB));
}

int LinuxSystemCalls::Unlock(int fd) {
  return ResultOf(::flock(fd, LOCK_UN));
}

std::optional<std::string> LinuxSystemCalls::ReadTextFile(const std::string& path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace bus
