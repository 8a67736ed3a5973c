#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "source/ts_reader.h"

// The teletext streams of a DVB recording, to choose the one to watch.
namespace source {

// One teletext stream of a transport stream.
struct TeletextStreamInfo {
  int pid = 0;
  // What the PMT's teletext descriptor says of it, in its order (a language may come once per
  // kind of page); empty when the PMT says nothing and the stream was found by its content.
  std::vector<TeletextLanguage> languages;
  // The decimal page numbers (100-899) whose headers the stream carries in the file's first
  // minute (ScanTsFile), ascending, each once.
  std::vector<int> pages;
  bool hasPage100 = false;
};

// The streams of a file, or why it cannot be listed.
struct TeletextStreamList {
  // The streams that carry teletext, in the reader's order (those of the PMT first); empty for
  // a transport stream without teletext.
  std::vector<TeletextStreamInfo> streams;
  std::string error;  // names the file and says why; empty when the file was read
};

// Lists the teletext streams of a .ts or .m2ts file from its PMT and the scan of its start
// (ScanTsFile): the time it takes does not grow with the file.
TeletextStreamList ListTeletextStreams(const std::filesystem::path& path);

// The same, for streams already read.
std::vector<TeletextStreamInfo> DescribeTeletextStreams(
    const std::vector<TsTeletextStream>& streams);

// The stream to show when none is asked for, as an index into streams: the one carrying page 100
// (the index every viewer starts on), else the one with the most pages; ties go to the lowest
// PID. Nothing for an empty list.
std::optional<std::size_t> DefaultStream(const std::vector<TeletextStreamInfo>& streams);

}  // namespace source
