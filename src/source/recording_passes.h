#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "source/streamed_recording.h"

namespace source {

// Passes over recording files, read in pieces of a fixed size whatever the file's; null when the
// file does not open.

// The teletext stream pid of a transport stream, with its time stamps; untimedSpacing, for a
// stream whose time stamps do not move, spaces its packets evenly instead.
std::unique_ptr<RecordingPass> OpenTsPass(const std::filesystem::path& path, int pid,
                                          std::optional<std::chrono::nanoseconds> untimedSpacing);

// A T42 recording, one packet every spacing; a last packet cut short is left out.
std::unique_ptr<RecordingPass> OpenT42Pass(const std::filesystem::path& path,
                                           std::chrono::nanoseconds spacing);

}  // namespace source
