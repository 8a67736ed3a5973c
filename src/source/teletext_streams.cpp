#include "source/teletext_streams.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <tuple>

#include "source/file_messages.h"
#include "source/ts_file.h"
#include "teletext/page_number.h"
#include "teletext/t42_packet.h"

namespace source {
namespace {

namespace fs = std::filesystem;

// Enough of the start of a file to recognise a transport stream.
constexpr std::size_t kHeadBytes = 4096;

// The page number of a header whose digits are decimal and readable.
std::optional<int> HeaderDecimalPage(const teletext::Packet& packet) {
  const auto address = teletext::DecodeAddress(packet);
  if (!address || address->row != 0) return std::nullopt;
  const teletext::DecodedHeader header = teletext::DecodeHeader(packet);
  if (!header.Valid(teletext::kPageTens) || !header.Valid(teletext::kPageUnits))
    return std::nullopt;
  return teletext::DecimalPage(address->magazine << 8 | header.fields.page);
}

}  // namespace

std::vector<TeletextStreamInfo> DescribeTeletextStreams(
    const std::vector<TsTeletextStream>& streams) {
  std::vector<TeletextStreamInfo> infos;
  for (const TsTeletextStream& stream : streams) {
    std::set<int> pages;
    for (const teletext::Packet& packet : stream.packets)
      if (const auto page = HeaderDecimalPage(packet)) pages.insert(*page);
    infos.push_back(
        {stream.pid, stream.languages, {pages.begin(), pages.end()}, pages.contains(100)});
  }
  return infos;
}

std::optional<std::size_t> DefaultStream(const std::vector<TeletextStreamInfo>& streams) {
  if (streams.empty()) return std::nullopt;
  const auto rank = [](const TeletextStreamInfo& s) {
    return std::tuple(s.hasPage100, s.pages.size(), -s.pid);
  };
  const auto best = std::max_element(
      streams.begin(), streams.end(),
      [&](const TeletextStreamInfo& a, const TeletextStreamInfo& b) { return rank(a) < rank(b); });
  return static_cast<std::size_t>(best - streams.begin());
}

TeletextStreamList ListTeletextStreams(const fs::path& path) {
  std::error_code error;
  if (!fs::exists(path, error)) return {{}, CannotRead(path, "le fichier n'existe pas")};
  if (!fs::is_regular_file(path, error)) return {{}, CannotRead(path, "ce n'est pas un fichier")};
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> head(kHeadBytes);
  file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(file.gcount()));
  if (head.empty()) return {{}, CannotRead(path, "le fichier est vide")};
  if (!LooksLikeTransportStream(head))
    return {{}, CannotRead(path, "ce n'est pas un flux de transport DVB")};
  TsFile read = ScanTsFile(path);
  if (!read.error.empty()) return {{}, read.error};
  return {DescribeTeletextStreams(read.streams), {}};
}

}  // namespace source
