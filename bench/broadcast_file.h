#pragma once

#include <cstdint>
#include <filesystem>

namespace bench {

// A DVB-T service as a recording holds it, written to path: per 40 ms frame, 90 video and 8
// audio packets of filler and one teletext PES of 7 packets (175 a second, in two TS packets),
// so teletext is about 2 % of the stream; PAT and PMT every 10 frames; time stamps move on by a
// frame each. Stops at the first frame past bytes; false when the file cannot be written.
bool WriteBroadcastFile(const std::filesystem::path& path, std::uintmax_t bytes);

}  // namespace bench
