#include "support/test_data.h"

#include <cstdlib>

namespace support {

std::optional<std::filesystem::path> TeletextDataDir() {
  const char* fromEnvironment = std::getenv("TELETEXTE_DATA_DIR");
  std::filesystem::path dir = fromEnvironment != nullptr && *fromEnvironment != '\0'
                                  ? std::filesystem::path(fromEnvironment)
                                  : std::filesystem::path(TELETEXTE_DEFAULT_DATA_DIR);
  std::error_code error;
  if (!std::filesystem::is_directory(dir, error)) return std::nullopt;
  return dir;
}

const char* MissingDataReason() {
  return "recorded teletext not found: set TELETEXTE_DATA_DIR or configure with "
         "-DTELETEXTE_DATA_DIR=<folder> (default ../shared/data/teletext)";
}

}  // namespace support
