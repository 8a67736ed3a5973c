#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "source/calendar_names.h"
#include "source/packet_source.h"
#include "source/wall_clock.h"

namespace source {

// The 32 header characters from a service's header template, as inserters of TTI pages write
// it (vbit2's header_template): %%# the page number, %%a and %%b the day and month names,
// %d %e %m %y %H %M %S the date and time; other characters stay as they are.
std::string ExpandHeaderTemplate(std::string_view pattern, int pageNumber,
                                 std::chrono::system_clock::time_point now,
                                 const CalendarNames& names = kEnglishNames);

// Writes the live header text into header packets as they go out, as a service's inserter does.
class HeaderStamper {
 public:
  // The template of a page's header; pageNumber as the header gives it: magazine * 0x100 + page.
  using TemplateOf = std::function<std::string_view(int pageNumber)>;

  HeaderStamper(TemplateOf templateOf, const CalendarNames& names, WallClock wallClock);

  // Rows pass unchanged.
  void Stamp(teletext::Packet& packet) const;

 private:
  TemplateOf templateOf_;
  const CalendarNames& names_;
  WallClock wallClock_;
};

}  // namespace source
