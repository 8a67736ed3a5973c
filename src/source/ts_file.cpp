#include "source/ts_file.h"

#include <algorithm>
#include <fstream>
#include <span>

#include "source/file_messages.h"

namespace source {
namespace {

// Small pieces: the scan stops soon after its span is reached.
constexpr std::uintmax_t kChunk = 64 * 1024;
constexpr std::uintmax_t kSmallestChunk = 4096;

}  // namespace

TsFile ScanTsFile(const std::filesystem::path& path) {
  TsFile file;
  std::error_code error;
  file.size = std::filesystem::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  if (error || !in) {
    file.error = CannotRead(path, "le fichier ne s'ouvre pas en lecture");
    return file;
  }
  TsTeletextReader reader;
  // No larger than the file: a short recording is not worth a whole piece of memory.
  std::vector<std::uint8_t> chunk(
      static_cast<std::size_t>(std::clamp<std::uintmax_t>(file.size, kSmallestChunk, kChunk)));
  std::uintmax_t read = 0;
  while (in && reader.latestTime() < kScanSpan && read < kScanBytes) {
    in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    read += got;
    reader.Feed(std::span(chunk.data(), got));
  }
  if (in.bad()) {
    file.error = CannotRead(path, "la lecture s'est arrêtée avant la fin du fichier");
    return file;
  }
  // At the end of the file, a last packet cut short is used as far as it is whole; within it, the
  // next piece would complete it.
  file.wholeFile = !in || in.peek() == std::char_traits<char>::eof();
  if (file.wholeFile) reader.Finish();
  file.streams = reader.Streams();
  for (const auto& stream : file.streams)
    if (reader.Untimed(stream.pid)) file.untimedPids.push_back(stream.pid);
  file.transportPackets = reader.transportPackets();
  file.syncLosses = reader.syncLosses();
  file.damagedPackets = reader.damagedPackets();
  file.continuityErrors = reader.continuityErrors();
  return file;
}

}  // namespace source
