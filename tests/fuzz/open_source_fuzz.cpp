// Any file given as --source: recognised, opened and played for a while; arrival times never go
// back.
#include <cstdlib>

#include "memory_file.h"
#include "source/open_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::MemoryFile file({data, size});
  const source::OpenedSource opened = source::OpenSource(file.Path());
  if (!opened.source) {
    if (opened.error.empty()) std::abort();
    return 0;
  }
  opened.source->Description();
  std::chrono::nanoseconds last{-1};
  for (int i = 0; i < 100; ++i) {
    const teletext::Packet packet = opened.source->Next();
    if (packet.at < last) std::abort();
    last = packet.at;
  }
  return 0;
}
