#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "source/packet_source.h"
#include "support/held_texts.h"

namespace support {

// Bytes wrong in the pages the engine cached, their receptions merged, and in the latest reading
// of each alone, at the same moments: the end of each service cycle from the first counted one on.
struct MergedReadings {
  long long mergedWrong = 0;
  long long readWrong = 0;
  long long pages = 0;
  // The same of the pages still at their first version and read three times at least: where a
  // majority can outvote a wrong byte.
  long long thriceMergedWrong = 0;
  long long thriceReadWrong = 0;
  long long thricePages = 0;
  long long misnumbered = 0;  // pages cached under a number the service lacks
  long long corrected = 0;    // the cache's corrected bytes at the end
  long long versions = 0;     // of every page cached, at the end

  MergedReadings& operator+=(const MergedReadings& other);
  // Wrong bytes once merged over wrong bytes read.
  double Share() const;
  double ThriceShare() const;
};

struct MergeTrial {
  std::function<std::unique_ptr<source::PacketSource>()> open;
  std::chrono::nanoseconds cycle{};
  const std::map<PageAndSubcode, std::set<std::string>>* texts = nullptr;
  double corrupt = 0.01;
  int cycles = 10;
  int firstCounted = 5;
};

// The engine on the emulated chip behind a bus that flips bits (chip::BusFaults::corrupt),
// stepped every 20 ms as the window's timer does.
MergedReadings MeasureMerging(const MergeTrial& trial, std::uint32_t seed);

}  // namespace support
