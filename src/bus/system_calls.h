#pragma once

#include <linux/i2c.h>

#include <optional>
#include <span>
#include <string>

namespace bus {

// The few system calls the i2c-dev backend makes, behind one seam so that tests can play the
// kernel. Every call returns 0 (or a count or descriptor) on success and -errno on failure.
class SystemCalls {
 public:
  virtual ~SystemCalls() = default;

  // Opens a device for reading and writing; a file descriptor, or -errno.
  virtual int Open(const std::string& path) = 0;
  virtual int Close(int fd) = 0;
  // I2C_FUNCS: what the adapter can do.
  virtual int GetFunctions(int fd, unsigned long& functions) = 0;
  // I2C_TIMEOUT, in units of 10 ms: how long the kernel waits for the bus before giving up.
  virtual int SetTimeout(int fd, int tenMilliseconds) = 0;
  // I2C_RDWR: the messages as one transfer (repeated starts between them, one stop at the end);
  // the number of messages done, or -errno. Read messages fill their buffers.
  virtual int Transfer(int fd, std::span<i2c_msg> messages) = 0;
  // An exclusive advisory lock without waiting: -EWOULDBLOCK while another program holds it.
  virtual int TryLock(int fd) = 0;
  virtual int Unlock(int fd) = 0;
  // A small text file (sysfs attributes); nothing when it cannot be read.
  virtual std::optional<std::string> ReadTextFile(const std::string& path) = 0;
};

// The real calls, straight to the kernel.
class LinuxSystemCalls : public SystemCalls {
 public:
  int Open(const std::string& path) override;
  int Close(int fd) override;
  int GetFunctions(int fd, unsigned long& functions) override;
  int SetTimeout(int fd, int tenMilliseconds) override;
  int Transfer(int fd, std::span<i2c_msg> messages) override;
  int TryLock(int fd) override;
  int Unlock(int fd) override;
  std::optional<std::string> ReadTextFile(const std::string& path) override;
};

}  // namespace bus
