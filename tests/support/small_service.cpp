#include "support/small_service.h"

#include <cstdio>
#include <utility>

#include "source/tti_reader.h"
#include "source/tti_source.h"

namespace support {

std::unique_ptr<source::PacketSource> SmallService(const std::vector<SmallPage>& pages,
                                                   std::string headerTemplate,
                                                   source::WallClock wallClock,
                                                   std::chrono::nanoseconds spacing) {
  std::string tti;
  for (const SmallPage& page : pages) {
    char number[16];
    std::snprintf(number, sizeof number, "%03X00", static_cast<unsigned>(page.number));
    tti += "PN," + std::string(number) + "\r\nSC,0000\r\nPS,8000\r\nOL,1," + page.text + "\r\n";
  }
  return source::MakeTtiSource(source::ParseTti(tti).pages, std::move(headerTemplate), "essai",
                               std::move(wallClock), spacing);
}

}  // namespace support
