#include "teletext/ts_file.h"

#include <algorithm>
#include <fstream>
#include <span>

#include "teletext/file_messages.h"

namespace teletext {
namespace {

constexpr std::uintmax_t kChunk = 1024 * 1024;
constexpr std::uintmax_t kSmallestChunk = 4096;

}  // namespace

TsFile ReadTsFile(const std::filesystem::path& path) {
  TsFile file;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  if (error || !in) {
    file.error = CannotRead(path, "le fichier ne s'ouvre pas en lecture");
    return file;
  }
  TsTeletextReader reader;
  // No larger than the file: a short recording is not worth a whole piece of memory.
  std::vector<std::uint8_t> chunk(
      static_cast<std::size_t>(std::clamp<std::uintmax_t>(size, kSmallestChunk, kChunk)));
  while (in) {
    in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
    reader.Feed(std::span(chunk.data(), static_cast<std::size_t>(in.gcount())));
  }
  if (in.bad()) {
    file.error = CannotRead(path, "la lecture s'est arrêtée avant la fin du fichier");
    return file;
  }
  reader.Finish();
  file.streams = reader.Streams();
  file.transportPackets = reader.transportPackets();
  file.syncLosses = reader.syncLosses();
  file.damagedPackets = reader.damagedPackets();
  file.continuityErrors = reader.continuityErrors();
  return file;
}

}  // namespace teletext
