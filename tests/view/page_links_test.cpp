#include "view/page_links.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "view/afficher.h"

namespace view {
namespace {

struct LinkCase {
  std::string name;
  int row;
  std::string text;  // bytes from column 0; '~' stands for a mosaic-colour code (0x11)
  std::string nextRow;
  int pressColumn;
  std::optional<int> page;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
  *os << c.name;
}

class PageLinkTest : public ::testing::TestWithParam<LinkCase> {};

void PutText(page::PageState& state, int row, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    state.DisplayBuffer[40 * row + i] = text[i] == '~' ? 0x11 : static_cast<std::uint8_t>(text[i]);
  }
}

TEST_P(PageLinkTest, FollowsTheNumberUnderThePress) {
  const LinkCase& c = GetParam();
  page::PageState state;
  PutText(state, c.row, c.text);
  if (c.row < 24) PutText(state, c.row + 1, c.nextRow);
  Picture picture;
  Afficher(state, picture);  // marks the mosaic cells as the window's picture would have them
  // Every pixel of the pressed cell gives the same answer.
  const int top = 10 + 10 * c.row;
  for (const auto& [x, y] :
       {std::pair{12 * c.pressColumn, top}, std::pair{12 * c.pressColumn + 11, top + 9},
        std::pair{12 * c.pressColumn + 6, top + 5}}) {
    EXPECT_EQ(PageLinkAt(state, x, y), c.page) << "press at " << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Presses, PageLinkTest,
    ::testing::Values(
        LinkCase{"FirstDigitOfP123", 4, "voir p123 ici", "", 6, 123},
        LinkCase{"MiddleDigitOfP123", 4, "voir p123 ici", "", 7, 123},
        LinkCase{"LastDigitOfP123", 4, "voir p123 ici", "", 8, 123},
        LinkCase{"FourDigitsAreAYear", 4, "en 1995 deja", "", 4, std::nullopt},
        LinkCase{"LastDigitOfAYear", 4, "en 1995 deja", "", 6, std::nullopt},
        LinkCase{"TwoDigits", 4, "les 12 pages", "", 4, std::nullopt},
        LinkCase{"BelowTheFirstPage", 4, "page 099", "", 6, std::nullopt},
        LinkCase{"AboveTheLastPage", 4, "page 900", "", 6, std::nullopt},
        LinkCase{"LastPage", 4, "page 899", "", 7, 899},
        LinkCase{"SpaceBeforeTheNumber", 4, "page 123", "", 4, std::nullopt},
        LinkCase{"OneLetterBetweenDigits", 4, " 1x23 ", "", 2, 822},
        LinkCase{"MosaicDigitsAreNoLinks", 4, "~123 ", "", 2, std::nullopt},
        LinkCase{"TextAfterMosaicsIsALink", 4, "~12\x07 456", "", 6, 456},
        LinkCase{"NumberEndingTheRow", 4, std::string(37, ' ') + "321", "suite", 38, 321},
        LinkCase{"NumberRunningIntoADigitOnTheNextRow", 4, std::string(37, ' ') + "321", "4", 39,
                 std::nullopt},
        LinkCase{"NumberSplitOverTwoRows", 4, std::string(38, ' ') + "32", "1 ", 38, 321},
        LinkCase{"NoDigitsBackOverTheRowStart", 5, "45 page", "", 0, std::nullopt},
        LinkCase{"HeaderRow", 0, "   P100", "", 4, 100},
        LinkCase{"LastRowLastCells", 24, std::string(37, ' ') + "777", "", 39, 777}),
    [](const ::testing::TestParamInfo<LinkCase>& param) { return param.param.name; });

TEST(PageLinkTest, TopBandCountsAsRowZero) {
  page::PageState state;
  PutText(state, 0, "P100");
  EXPECT_EQ(PageLinkAt(state, 12, 0), 100);
  EXPECT_EQ(PageLinkAt(state, 12, 19), 100);
  EXPECT_EQ(PageLinkAt(state, 12, 20), std::nullopt);
}

TEST(PageLinkTest, PressesOutsideTheCellsLinkNowhere) {
  page::PageState state;
  PutText(state, 3, std::string(37, ' ') + "555");
  PutText(state, 24, std::string(37, ' ') + "666");
  PutText(state, 0, "777");
  EXPECT_EQ(PageLinkAt(state, 479, 49), 555);
  EXPECT_EQ(PageLinkAt(state, 480, 49), std::nullopt) << "right of column 39";
  EXPECT_EQ(PageLinkAt(state, 5000, 49), std::nullopt);
  EXPECT_EQ(PageLinkAt(state, 479, 259), 666);
  EXPECT_EQ(PageLinkAt(state, 479, 260), std::nullopt) << "below row 24";
  EXPECT_EQ(PageLinkAt(state, 1 << 30, 1 << 30), std::nullopt);
  EXPECT_EQ(PageLinkAt(state, -7, -30), 777) << "left and above count as the first cell";
}

}  // namespace
}  // namespace view
