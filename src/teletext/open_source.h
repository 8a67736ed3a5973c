#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "teletext/packet_source.h"
#include "teletext/t42_reader.h"

namespace teletext {

// A source, or why the file cannot be one: error names the file and says why, and is empty on
// success.
struct OpenedSource {
  std::unique_ptr<PacketSource> source;
  std::string error;
};

// Opens a recording, recognising its format from its content whatever its name. Sources that
// carry no timing of their own (T42 recordings, TTI pages) go out at packetsPerSecond.
OpenedSource OpenSource(const std::filesystem::path& path,
                        int packetsPerSecond = kDefaultPacketsPerSecond);

}  // namespace teletext
