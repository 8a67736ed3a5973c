#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <optional>
#include <string>

#include "support/fake_driver.h"
#include "ui/page_box.h"
#include "window_fixture.h"

namespace {

using Lines = std::vector<std::string>;

struct LinkCase {
  const char* name;
  int row;
  int column;         // where the cells start
  std::string cells;  // bytes placed there (may run on into the next row)
  int pressedColumn;  // the press lands in this column
  int pressedY;       // at this height in the picture
  std::optional<int> requested;
};

// A height inside row 5 (y 60-69).
constexpr int kInRow5 = 64;

void PrintTo(const LinkCase& c, std::ostream* os) {
  *os << c.name;
}

class PageLinks : public testing::TestWithParam<LinkCase> {};

TEST_P(PageLinks, APressOnAPageNumberRequestsIt) {
  const LinkCase& c = GetParam();
  support::FakeDriver driver;
  uitest::Window window;
  uitest::Queue(driver, uitest::PageBytes(100, true, 0x20));
  window.Start(driver);
  ui::TForm1& form = *window.form;

  std::vector<std::uint8_t> page = uitest::PageBytes(100, true, 0x20);
  std::copy(c.cells.begin(), c.cells.end(), page.begin() + 40 * c.row + c.column);
  uitest::Queue(driver, page);
  uitest::Find<QPushButton>(form, "Button2")->click();

  ui::PageBox* box = uitest::Find<ui::PageBox>(form, "SpinEdit1");
  box->SetValue(456);
  const std::size_t before = driver.transcript.size();
  QTest::mouseClick(uitest::Find<QWidget>(form, "Image1"), Qt::LeftButton, {},
                    QPoint(12 * c.pressedColumn + 6, c.pressedY));
  const Lines calls(driver.transcript.begin() + before, driver.transcript.end());
  if (c.requested) {
    EXPECT_EQ(box->Value(), *c.requested);
    EXPECT_EQ(calls, uitest::RequestLines(*c.requested)) << "a request, no capture";
  } else {
    EXPECT_EQ(box->Value(), 456);
    EXPECT_TRUE(calls.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageLinks,
    testing::Values(LinkCase{"FirstDigitOfP123", 5, 10, "p123 ", 11, kInRow5, 123},
                    LinkCase{"MiddleDigitOfP123", 5, 10, "p123 ", 12, kInRow5, 123},
                    LinkCase{"LastDigitOfP123", 5, 10, "p123 ", 13, kInRow5, 123},
                    LinkCase{"FourDigits", 5, 10, " 1995 ", 12, kInRow5, std::nullopt},
                    LinkCase{"TwoDigits", 5, 10, " 12 ", 11, kInRow5, std::nullopt},
                    LinkCase{"Below100", 5, 10, " 099 ", 12, kInRow5, std::nullopt},
                    LinkCase{"Above899", 5, 10, " 900 ", 12, kInRow5, std::nullopt},
                    LinkCase{"SpaceBeforeTheDigits", 5, 10, " 123 ", 10, kInRow5, std::nullopt},
                    LinkCase{"OneXTwoThree", 5, 10, " 1x23 ", 12, kInRow5, 822},
                    LinkCase{"MosaicDigitsAreNoLinks", 5, 10, "\x11 123 ", 13, kInRow5,
                             std::nullopt},
                    LinkCase{"NumberAtTheEndOfARow", 5, 36, " 345 ", 38, kInRow5, 345},
                    LinkCase{"TheBandAboveRow0CountsAsRow0", 0, 20, " 777 ", 21, 4, 777}),
    [](const testing::TestParamInfo<LinkCase>& row) { return std::string(row.param.name); });

}  // namespace
