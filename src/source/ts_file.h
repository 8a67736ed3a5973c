#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "source/ts_reader.h"

namespace source {

// The start of a transport stream file, read in pieces until its teletext spans kScanSpan, or
// kScanBytes at most (a stream without time stamps): enough to list its teletext streams and
// their pages without reading a recording of hours. A shorter file is read whole.
inline constexpr std::chrono::nanoseconds kScanSpan = std::chrono::minutes(1);
inline constexpr std::uintmax_t kScanBytes = 128ull * 1024 * 1024;

// What the scan found: the teletext streams (as the reader gives them, packets of the scanned
// part), and what the reader met on the way.
struct TsFile {
  std::vector<TsTeletextStream> streams;
  long long transportPackets = 0;
  long long syncLosses = 0;
  long long damagedPackets = 0;
  long long continuityErrors = 0;
  std::vector<int> untimedPids;  // streams without time stamps in the scanned part (Untimed)
  bool wholeFile = false;        // the scan reached the end of the file
  std::uintmax_t size = 0;       // the file's, when it was opened
  std::string error;  // why the file could not be read through (see CannotRead); empty when read
};

TsFile ScanTsFile(const std::filesystem::path& path);

}  // namespace source
