// The transport stream reader fed in pieces cut where the input says; the result must be the
// same as when the whole stream is fed at once.
#include <cstdlib>

#include "fuzz_input.h"
#include "source/ts_reader.h"

namespace {

struct Outcome {
  std::vector<source::TsTeletextStream> streams;
  long long transportPackets, syncLosses, damagedPackets, continuityErrors;

  bool operator==(const Outcome& other) const {
    if (streams.size() != other.streams.size()) return false;
    for (std::size_t i = 0; i < streams.size(); ++i) {
      const auto& a = streams[i];
      const auto& b = other.streams[i];
      if (a.pid != b.pid || a.languages != b.languages || a.packets.size() != b.packets.size()) {
        return false;
      }
      for (std::size_t p = 0; p < a.packets.size(); ++p) {
        if (a.packets[p].bytes != b.packets[p].bytes || a.packets[p].at != b.packets[p].at) {
          return false;
        }
      }
    }
    return transportPackets == other.transportPackets && syncLosses == other.syncLosses &&
           damagedPackets == other.damagedPackets && continuityErrors == other.continuityErrors;
  }
};

Outcome OutcomeOf(const source::TsTeletextReader& reader) {
  return {reader.Streams(), reader.transportPackets(), reader.syncLosses(), reader.damagedPackets(),
          reader.continuityErrors()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  // Up to eight piece sizes, used in turn: 1-256 bytes each.
  std::uint8_t cuts[8];
  const int cutCount = 1 + input.Byte() % 8;
  for (int i = 0; i < cutCount; ++i) cuts[i] = input.Byte();
  const std::span<const std::uint8_t> stream = input.Rest();

  source::TsTeletextReader whole;
  whole.Feed(stream);
  whole.Finish();

  source::TsTeletextReader pieces;
  std::size_t position = 0;
  for (int turn = 0; position < stream.size(); ++turn) {
    const std::size_t piece =
        std::min<std::size_t>(cuts[turn % cutCount] + 1u, stream.size() - position);
    pieces.Feed(stream.subspan(position, piece));
    position += piece;
  }
  pieces.Finish();

  if (!(OutcomeOf(whole) == OutcomeOf(pieces))) std::abort();
  source::LooksLikeTransportStream(stream);
  return 0;
}
