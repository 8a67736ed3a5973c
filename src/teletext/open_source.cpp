#include "teletext/open_source.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "teletext/recorded_source.h"
#include "teletext/t42_reader.h"

namespace teletext {
namespace {

// Far beyond any teletext recording (a day of T42 is under 700 MB at a full service's rate,
// an hour of a typical one about 26 MB); a file this large is refused before it fills memory.
constexpr std::uintmax_t kLargestRecording = 1024ull * 1024 * 1024;

// A T42 file is taken when at least half its packet addresses decode and it holds at least
// one page header; random data decodes about a third of them.
constexpr double kLeastReadableShare = 0.5;

std::string Quoted(const std::filesystem::path& path) {
  return "« " + path.string() + " »";
}

OpenedSource Failure(const std::filesystem::path& path, const std::string& why) {
  return {nullptr, "Impossible de lire " + Quoted(path) + " : " + why + "."};
}

std::string Seconds(std::chrono::nanoseconds duration) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", std::chrono::duration<double>(duration).count());
  return text;
}

OpenedSource OpenT42(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() % kPacketBytes != 0)
    return Failure(path, "ce n'est pas du télétexte reconnu : sa taille (" +
                             std::to_string(bytes.size()) +
                             " octets) n'est pas un nombre entier de paquets T42 de 42 octets");
  const auto spacing = PacketSpacing(kDefaultPacketsPerSecond);
  std::vector<Packet> packets = ReadT42(bytes, spacing);
  const T42Census census = CountT42(packets);
  if (census.readableAddresses < kLeastReadableShare * static_cast<double>(census.packets) ||
      census.headers == 0)
    return Failure(path, "ce n'est pas du télétexte : " + std::to_string(census.readableAddresses) +
                             " adresses de paquet lisibles sur " + std::to_string(census.packets) +
                             " et " + std::to_string(census.headers) + " en-tête de page");
  const auto cycle = spacing * static_cast<std::int64_t>(packets.size());
  std::string description = "enregistrement T42 " + Quoted(path.filename()) + " : " +
                            std::to_string(packets.size()) + " paquets à " +
                            std::to_string(kDefaultPacketsPerSecond) + " paquets/s, boucle de " +
                            Seconds(cycle);
  return {std::make_unique<RecordedSource>(std::move(packets), cycle, std::move(description)), {}};
}

}  // namespace

OpenedSource OpenSource(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status)) return Failure(path, "le fichier n'existe pas");
  if (std::filesystem::is_directory(status))
    return Failure(path, "c'est un dossier, pas un enregistrement de télétexte");
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return Failure(path, "sa taille est illisible (" + error.message() + ")");
  if (size == 0) return Failure(path, "le fichier est vide");
  if (size > kLargestRecording)
    return Failure(path, "le fichier est trop gros pour un enregistrement de télétexte (" +
                             std::to_string(size / (1024 * 1024)) + " Mo)");
  std::ifstream file(path, std::ios::binary);
  if (!file) return Failure(path, "le fichier ne s'ouvre pas en lecture");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (file.gcount() != static_cast<std::streamsize>(bytes.size()))
    return Failure(path, "la lecture s'est arrêtée avant la fin du fichier");
  return OpenT42(path, bytes);
}

}  // namespace teletext
