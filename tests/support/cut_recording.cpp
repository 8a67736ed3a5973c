#include "support/cut_recording.h"

#include <algorithm>
#include <cstdio>

#include "support/files.h"
#include "support/ts_builder.h"
#include "teletext/t42_packet.h"

namespace support {
namespace {

constexpr int kLastRow = 23;
constexpr int kPid = 0x42C;
constexpr int kLabelLength = 8;  // "p103 t04"
constexpr int kRowBytes = 40;
constexpr int kFieldsPerSecond = 50;
constexpr long long kTicksPerFrame = 3600;  // 90 kHz

// Printed, not concatenated: GCC 12 at -O3 misreads the concatenation as an overlapping copy.
std::string Label(int page, int transmission) {
  char label[kLabelLength + 8];
  std::snprintf(label, sizeof label, "p%d t%02d", page, transmission);
  return label;
}

// page: as RequestPage takes it (100-899); firstRow 0 sends the header.
void Transmit(std::vector<teletext::Packet>& out, int page, int transmission, int firstRow,
              int lastRow) {
  const std::string label = Label(page, transmission);
  const int magazine = page / 100;
  if (firstRow == 0) {
    const teletext::HeaderFields header{.magazine = magazine,
                                        .page = (page / 10 % 10) << 4 | page % 10,
                                        .erase = true,
                                        .serial = false};
    out.push_back(teletext::MakeHeader(header, label));
    firstRow = 1;
  }
  for (int row = firstRow; row <= lastRow; ++row)
    out.push_back(teletext::MakeRow(magazine, row, label + " rangee " + std::to_string(row)));
}

// The transmission the recording ends in.
constexpr int kLastTransmission = 8;

}  // namespace

std::vector<teletext::Packet> CutRecording() {
  std::vector<teletext::Packet> packets;
  int transmission = 0;
  Transmit(packets, 105, transmission++, 12, kLastRow);
  // Another magazine's page, which in parallel transmission does not end magazine 1's: the rows
  // at the start reach further than one PES of a dense transport stream.
  Transmit(packets, 200, transmission++, 0, kLastRow);
  for (int page = 100; page <= 105; ++page) Transmit(packets, page, transmission++, 0, kLastRow);
  Transmit(packets, kCutEndPage, transmission, 0, kCutEndRows);
  return packets;
}

std::string CutEndLabel() {
  return Label(kCutEndPage, kLastTransmission);
}

std::set<std::string> TransmissionsIn(std::span<const std::uint8_t> rows) {
  std::set<std::string> labels;
  for (int row = 1; row <= kLastRow && (row + 1) * kRowBytes <= static_cast<int>(rows.size());
       ++row) {
    std::string text(kLabelLength, ' ');
    std::transform(rows.begin() + row * kRowBytes, rows.begin() + row * kRowBytes + kLabelLength,
                   text.begin(), [](std::uint8_t byte) { return static_cast<char>(byte & 0x7F); });
    if (text != std::string(kLabelLength, ' ')) labels.insert(text);
  }
  return labels;
}

int PacketsPerSecond(int packetsPerField) {
  return packetsPerField * kFieldsPerSecond;
}

std::filesystem::path WriteRecording(const std::filesystem::path& folder, RecordingFormat format,
                                     const std::vector<teletext::Packet>& packets,
                                     int packetsPerField) {
  if (format == RecordingFormat::kT42) {
    Bytes bytes;
    for (const teletext::Packet& packet : packets)
      bytes.insert(bytes.end(), packet.bytes.begin(), packet.bytes.end());
    std::filesystem::path path = folder / "enregistrement.t42";
    WriteAll(path, bytes);
    return path;
  }
  tstest::TsBuilder ts;
  ts.Pat();
  ts.Pmt({kPid});
  const std::size_t perFrame = 2 * static_cast<std::size_t>(packetsPerField);
  for (std::size_t first = 0; first < packets.size(); first += perFrame) {
    const auto end =
        packets.begin() + static_cast<std::ptrdiff_t>(std::min(first + perFrame, packets.size()));
    ts.Pes(kPid, static_cast<long long>(first / perFrame) * kTicksPerFrame,
           {packets.begin() + static_cast<std::ptrdiff_t>(first), end});
  }
  std::filesystem::path path = folder / "enregistrement.ts";
  WriteAll(path, ts.bytes);
  return path;
}

source::OpenedSource OpenCutRecording(const std::filesystem::path& folder,
                                      const CutRecordingPlay& play) {
  return source::OpenSource(
      WriteRecording(folder, play.format, CutRecording(), play.packetsPerField),
      PacketsPerSecond(play.packetsPerField));
}

}  // namespace support
