#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "source/packet_source.h"
#include "source/ts_reader.h"
#include "support/files.h"

namespace tstest {

inline constexpr int kPmtPid = 0x100;

// A teletext stream as the PMT lists it: by default French, initial page 100.
struct PmtStream {
  PmtStream(int pidIn) : pid(pidIn) {}  // implicit: a bare PID is the usual stream
  PmtStream(int pidIn, std::vector<source::TeletextLanguage> languagesIn)
      : pid(pidIn), languages(std::move(languagesIn)) {}

  int pid;
  std::vector<source::TeletextLanguage> languages = {
      {"fra", source::TeletextType::kInitialPage, 100}};
};

// A small transport stream built in code: PAT, PMT, then PES of teletext data units.
class TsBuilder {
 public:
  explicit TsBuilder(std::size_t stride = 188) : stride_(stride) {}

  void Pat();
  // A PMT listing these streams, each with a teletext descriptor of its languages.
  void Pmt(const std::vector<PmtStream>& teletext);
  // One PES at a PTS (90 kHz ticks) with these packets; returns the TS packet count it took.
  int Pes(int pid, long long pts, const std::vector<teletext::Packet>& packets);

  support::Bytes bytes;

 private:
  void Section(int pid, support::Bytes section);
  int Payload(int pid, const support::Bytes& payload);

  std::size_t stride_;
  std::map<int, std::uint8_t> continuity_;
};

}  // namespace tstest
