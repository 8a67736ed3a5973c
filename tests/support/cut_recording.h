#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "source/open_source.h"
#include "source/packet_source.h"

namespace support {

// A recording cut where it happened to start and stop, as most are: its first rows end a page
// whose header went out before the recording began, and it stops a few rows into the page it
// ends on. Looped, the last page's rows would run on into the rows at the start, a page never
// broadcast, unless the loop is taken as the break in reception it is. Pages 100-105 of magazine
// 1 and page 200, in parallel transmission, each transmission erasing its page; every row of a
// transmission, header included, carries its label ("p103 t04": page and transmission), so that
// a page made of two transmissions shows two labels.
std::vector<teletext::Packet> CutRecording();
// The page the recording ends in, as Decoder::RequestPage takes it, and the part of it the
// recording holds: its header's label, rows 1 to kCutEndRows.
inline constexpr int kCutEndPage = 100;
inline constexpr int kCutEndRows = 8;
std::string CutEndLabel();

// The labels of the transmissions whose rows a page holds in rows 1-23 (40 bytes a row from
// row 0, as read from the chip or kept in a .btx file).
std::set<std::string> TransmissionsIn(std::span<const std::uint8_t> rows);

enum class RecordingFormat { kT42, kTransportStream };

// Packets a second of a T42 recording played at this many packets a field (50 fields a second).
int PacketsPerSecond(int packetsPerField);

// Packets written as a recording file in folder: a T42 file, to play at
// PacketsPerSecond(packetsPerField), or a transport stream that carries its own timing, one PES of
// two fields' packets a frame.
std::filesystem::path WriteRecording(const std::filesystem::path& folder, RecordingFormat format,
                                     const std::vector<teletext::Packet>& packets,
                                     int packetsPerField);

// A way of playing the cut recording: its format and how many packets a field it carries.
struct CutRecordingPlay {
  const char* name;
  RecordingFormat format;
  int packetsPerField;
};
// Dense and slow, as T42 and as a transport stream: what the loop tests play it as.
inline constexpr CutRecordingPlay kCutRecordingPlays[] = {
    {"T42, dense", RecordingFormat::kT42, 14},
    {"T42, slow", RecordingFormat::kT42, 2},
    {"transport stream, dense", RecordingFormat::kTransportStream, 16},
    {"transport stream, slow", RecordingFormat::kTransportStream, 2},
};
// The cut recording written in folder as the play says, opened as the program opens a source.
source::OpenedSource OpenCutRecording(const std::filesystem::path& folder,
                                      const CutRecordingPlay& play);

}  // namespace support
