#pragma once

#include <filesystem>
#include <optional>

namespace support {

// The folder of recorded teletext: $TELETEXTE_DATA_DIR, or the build's default
// (../shared/data/teletext beside the project). Empty when it does not exist, so a test that
// needs it can skip, saying why.
std::optional<std::filesystem::path> TeletextDataDir();

// The message a test gives when it skips for want of the data.
const char* MissingDataReason();

}  // namespace support
