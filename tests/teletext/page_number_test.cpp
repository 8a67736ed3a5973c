#include "teletext/page_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(PageNumber, DecimalPagesGoBothWaysThroughTheHeaderForm) {
  struct Case {
    int decimal, header;
    const char* name;
  };
  for (const Case c : {Case{100, 0x100, "100"}, Case{123, 0x123, "123"}, Case{199, 0x199, "199"},
                       Case{200, 0x200, "200"}, Case{809, 0x809, "809"}, Case{899, 0x899, "899"}}) {
    EXPECT_EQ(teletext::HeaderPage(c.decimal), c.header) << c.decimal;
    EXPECT_EQ(teletext::DecimalPage(c.header), c.decimal) << c.name;
    EXPECT_EQ(teletext::PageName(c.header), c.name) << c.decimal;
    EXPECT_EQ(teletext::ParsePageName(c.name), c.header) << c.name;
    EXPECT_TRUE(teletext::HasDecimalDigits(c.header)) << c.name;
  }
}

TEST(PageNumber, HexadecimalPagesHaveANameButNoDecimalNumber) {
  for (const int page : {0x1F0, 0x10A, 0x1A0, 0x8FF, 0x7FE}) {
    EXPECT_FALSE(teletext::HasDecimalDigits(page)) << page;
    EXPECT_EQ(teletext::DecimalPage(page), std::nullopt) << page;
    const std::string name = teletext::PageName(page);
    EXPECT_EQ(teletext::ParsePageName(name), page) << name;
  }
  EXPECT_EQ(teletext::PageName(0x1F0), "1F0");
  EXPECT_EQ(teletext::ParsePageName("1f0"), 0x1F0);
}

TEST(PageNumber, MagazinesOneToEightOnly) {
  struct Case {
    int page;
    bool valid;
  };
  for (const Case c : {Case{0x0FF, false}, Case{0x100, true}, Case{0x8FF, true}, Case{0x900, false},
                       Case{0, false}, Case{-0x100, false}})
    EXPECT_EQ(teletext::IsHeaderPage(c.page), c.valid) << c.page;
}

TEST(PageNumber, RejectsWhatIsNotThreeDigitsOfAPage) {
  for (const char* name :
       {"", "10", "1000", "099", "900", "0100", "-FF", "+10", "1 0", "1G0", "10 ", " 100", "abc"}) {
    EXPECT_EQ(teletext::ParsePageName(name), std::nullopt) << '"' << name << '"';
  }
}

}  // namespace
