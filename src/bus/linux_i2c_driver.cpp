#include "bus/linux_i2c_driver.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace bus {
namespace {

// The kernel refuses longer messages (and i2c_msg counts in 16 bits).
constexpr int kMaxMessageBytes = 8192;

bool AllDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

// The adapter number of an i2c-dev node named i2c-N, or nothing.
std::string AdapterNumber(const std::string& devicePath) {
  const std::size_t slash = devicePath.find_last_of('/');
  const std::string name = slash == std::string::npos ? devicePath : devicePath.substr(slash + 1);
  const std::string prefix = "i2c-";
  if (name.rfind(prefix, 0) != 0 || !AllDigits(name.substr(prefix.size()))) return {};
  return name.substr(prefix.size());
}

std::string Capabilities(unsigned long functions) {
  struct Capability {
    unsigned long bit;
    const char* name;
  };
  // The names i2cdetect -F prints, so users can compare.
  static constexpr Capability kCapabilities[] = {
      {I2C_FUNC_I2C, "I2C"},
      {I2C_FUNC_SMBUS_QUICK, "SMBus Quick Command"},
      {I2C_FUNC_SMBUS_READ_BYTE, "SMBus Receive Byte"},
      {I2C_FUNC_10BIT_ADDR, "10-bit addressing"},
      {I2C_FUNC_NOSTART, "Repeated start skipping"},
      {I2C_FUNC_PROTOCOL_MANGLING, "Protocol mangling"},
  };
  std::string text;
  for (const Capability& capability : kCapabilities) {
    if ((functions & capability.bit) == 0) continue;
    if (!text.empty()) text += ", ";
    text += capability.name;
  }
  return text.empty() ? "aucune" : text;
}

}  // namespace

std::string BusDevicePath(const std::string& option) {
  if (!AllDigits(option)) return option;
  const std::size_t firstNonZero = option.find_first_not_of('0');
  return "/dev/i2c-" + (firstNonZero == std::string::npos ? "0" : option.substr(firstNonZero));
}

LinuxI2cDriver::LinuxI2cDriver(std::string devicePath, std::ostream& diagnostics,
                               std::string program)
    : LinuxI2cDriver(std::move(devicePath), diagnostics, ownCalls_) {
  program_ = std::move(program);
}

LinuxI2cDriver::LinuxI2cDriver(std::string devicePath, std::ostream& diagnostics,
                               SystemCalls& system)
    : system_(system), devicePath_(std::move(devicePath)), diagnostics_(diagnostics) {}

LinuxI2cDriver::~LinuxI2cDriver() {
  EndTransaction();
  CloseDevice();
}

void LinuxI2cDriver::Diagnose(const std::string& line) {
  diagnostics_ << program_ << ": " << line << std::endl;
}

void LinuxI2cDriver::CloseDevice() {
  if (fd_ >= 0) system_.Close(fd_);
  fd_ = -1;
  functions_ = 0;
  probePending_ = false;
}

void LinuxI2cDriver::I2C_Init() {
  EndTransaction();
  CloseDevice();
  const int fd = system_.Open(devicePath_);
  if (fd < 0) {
    const int error = -fd;
    if (error == ENOENT || error == ENODEV || error == ENXIO) {
      Diagnose("l'adaptateur I2C " + devicePath_ +
               " n'existe pas (« i2cdetect -l » liste les adaptateurs ; « sudo modprobe i2c-dev »"
               " crée les /dev/i2c-N).");
    } else if (error == EACCES || error == EPERM) {
      Diagnose("accès refusé à " + devicePath_ +
               " (ajoutez votre compte au groupe du périphérique, souvent i2c : « sudo usermod -aG"
               " i2c $USER », puis reconnectez-vous ; ou donnez l'accès par une règle udev).");
    } else {
      Diagnose("impossible d'ouvrir " + devicePath_ + " : " + ErrorText(error) + ".");
    }
    return;
  }
  fd_ = fd;
  const int functionsResult = system_.GetFunctions(fd_, functions_);
  if (functionsResult < 0) {
    Diagnose(devicePath_ + " n'est pas un adaptateur I2C (" + ErrorText(-functionsResult) + ").");
    CloseDevice();
    return;
  }
  if ((functions_ & I2C_FUNC_I2C) == 0) {
    Diagnose("l'adaptateur " + devicePath_ +
             " ne fait que du SMBus ; le décodeur a besoin d'un adaptateur I2C complet (transferts"
             " avec start répété).");
    CloseDevice();
    return;
  }
  // The kernel's default is bounded too; this only makes the bound ours.
  system_.SetTimeout(fd_, kTimeoutTenMilliseconds);
  probePending_ = true;
}

int LinuxI2cDriver::I2C_Start() {
  EndTransaction();
  transactionFailed_ = true;
  if (fd_ < 0) return kBusUnavailable;
  const int lockResult = system_.TryLock(fd_);
  if (lockResult == -EWOULDBLOCK) return kBusInUse;
  transactionFailed_ = false;
  // A file system without locks must not make the bus unusable: go on unlocked.
  locked_ = lockResult == 0;
  inTransaction_ = true;
  ++transactions_;
  return kAcknowledged;
}

int LinuxI2cDriver::I2C_Address(int address) {
  if (!inTransaction_ || address < 0 || address > 0xFF) {
    transactionFailed_ = true;
    return kNotAcknowledged;
  }
  const bool firstSegment = !haveSegment_;
  QueueCurrentWrite();
  current_ = Segment{static_cast<std::uint16_t>(address >> 1), (address & 1) != 0, {}};
  haveSegment_ = true;
  if (firstSegment && probePending_) {
    probePending_ = false;
    deviceAnswered_ = Probe(current_.address);
  }
  return deviceAnswered_ ? kAcknowledged : kNotAcknowledged;
}

bool LinuxI2cDriver::Probe(std::uint16_t address) {
  std::uint8_t byte = 0;
  i2c_msg message{};
  message.addr = address;
  if ((functions_ & I2C_FUNC_SMBUS_QUICK) == 0) {
    message.flags = I2C_M_RD;
    message.len = 1;
    message.buf = &byte;
  }
  ++transfers_;
  const int result = system_.Transfer(fd_, std::span(&message, 1));
  if (result == 1) return true;
  ++failedTransfers_;
  transactionFailed_ = true;
  lastError_ = result < 0 ? -result : EIO;
  return false;
}

void LinuxI2cDriver::I2C_Send(int count, const std::uint8_t* bytes) {
  if (!haveSegment_ || current_.read || count <= 0 || bytes == nullptr) return;
  current_.bytes.insert(current_.bytes.end(), bytes, bytes + count);
}

void LinuxI2cDriver::I2C_Read(int count, std::uint8_t* buffer) {
  if (!haveSegment_ || !current_.read || count <= 0 || buffer == nullptr) return;
  Transfer(&current_, buffer, count);
}

void LinuxI2cDriver::I2C_Stop() {
  EndTransaction();
}

void LinuxI2cDriver::QueueCurrentWrite() {
  if (haveSegment_ && !current_.read && !current_.bytes.empty()) {
    pendingWrites_.push_back(std::move(current_));
  }
  current_ = Segment{};
  haveSegment_ = false;
}

void LinuxI2cDriver::Transfer(const Segment* read, std::uint8_t* buffer, int count) {
  std::vector<i2c_msg> messages;
  bool fits = count <= kMaxMessageBytes;
  for (Segment& write : pendingWrites_) {
    fits = fits && write.bytes.size() <= static_cast<std::size_t>(kMaxMessageBytes);
    messages.push_back(
        i2c_msg{write.address, 0, static_cast<__u16>(write.bytes.size()), write.bytes.data()});
  }
  if (read != nullptr) {
    messages.push_back(i2c_msg{read->address, I2C_M_RD, static_cast<__u16>(count), buffer});
  }
  if (messages.empty()) return;

  ++transfers_;
  const int result = fits ? system_.Transfer(fd_, messages) : -EINVAL;
  if (result == static_cast<int>(messages.size())) {
    for (const Segment& write : pendingWrites_) bytesSent_ += static_cast<long>(write.bytes.size());
    if (read != nullptr) bytesRead_ += count;
    deviceAnswered_ = true;
  } else {
    ++failedTransfers_;
    transactionFailed_ = true;
    lastError_ = result < 0 ? -result : EIO;
    deviceAnswered_ = false;
  }
  pendingWrites_.clear();
}

void LinuxI2cDriver::EndTransaction() {
  if (!inTransaction_) return;
  QueueCurrentWrite();
  Transfer(nullptr, nullptr, 0);
  if (locked_) system_.Unlock(fd_);
  locked_ = false;
  inTransaction_ = false;
}

std::string LinuxI2cDriver::I2C_Info() {
  std::string adapter = "inconnu";
  const std::string number = AdapterNumber(devicePath_);
  if (!number.empty()) {
    if (auto name = system_.ReadTextFile("/sys/class/i2c-dev/i2c-" + number + "/name")) {
      name->erase(name->find_last_not_of(" \t\r\n") + 1);
      if (!name->empty()) adapter = *name;
    }
  }
  std::string info = "Pilote : Linux i2c-dev\n";
  info += "Périphérique : " + devicePath_ + (fd_ < 0 ? " (non utilisable)" : "") + "\n";
  info += "Adaptateur : " + adapter + "\n";
  info += "Possibilités : " + Capabilities(functions_) + "\n";
  info += "Transactions : " + std::to_string(transactions_) + "\n";
  info += "Octets envoyés : " + std::to_string(bytesSent_) + "\n";
  info += "Octets lus : " + std::to_string(bytesRead_) + "\n";
  info += "Transferts : " + std::to_string(transfers_) +
          ", dont échoués : " + std::to_string(failedTransfers_);
  if (failedTransfers_ > 0) info += " (dernière erreur : " + ErrorText(lastError_) + ")";
  return info + "\n";
}

}  // namespace bus
