#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "teletext/ts_reader.h"

namespace teletext {

// A transport stream file read through in pieces: its teletext streams (as the reader gives
// them) and what the reader met on the way.
struct TsFile {
  std::vector<TsTeletextStream> streams;
  long long transportPackets = 0;
  long long syncLosses = 0;
  long long damagedPackets = 0;
  long long continuityErrors = 0;
  std::string error;  // why the file could not be read through (see CannotRead); empty when read
};

TsFile ReadTsFile(const std::filesystem::path& path);

}  // namespace teletext
