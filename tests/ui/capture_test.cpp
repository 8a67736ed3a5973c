#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "chip/board_factory.h"
#include "chip/clock.h"
#include "support/fake_driver.h"
#include "support/files.h"
#include "support/scratch_folder.h"
#include "ui/page_box.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using support::NamesIn;
using support::ReadAll;
using uitest::Find;

// The handlers of the automatic capture on a scripted decoder: each poll is told whether the page
// has arrived. The capture's rules are tested below the window.
class RangeCapture : public testing::Test {
 protected:
  void SetUp() override {
    uitest::Queue(driver, uitest::PageBytes(100, false, 0x20));
    window.Start(driver);
  }

  ui::TForm1& form() { return *window.form; }
  ui::PageBox& pageBox() { return *Find<ui::PageBox>(form(), "SpinEdit1"); }
  QPushButton& autoButton() { return *Find<QPushButton>(form(), "Button3"); }
  bool Active() { return Find<QTimer>(form(), "Timer1")->isActive(); }
  QString Prefix() const { return uitest::NameOf(folder / "tlx_"); }

  void Start(int startPage, int endPage, const QString& prefix) {
    Find<ui::PageBox>(form(), "SpinEdit2")->SetValue(startPage);
    Find<ui::PageBox>(form(), "SpinEdit3")->SetValue(endPage);
    Find<QLineEdit>(form(), "Edit1")->setText(prefix);
    autoButton().click();
  }

  // One tick of Timer1; the page in the decoder is pageNumber, filled with fill when it has
  // arrived. Returns the driver calls the poll made.
  Lines Poll(int pageNumber, bool arrived, std::uint8_t fill = 0x41) {
    uitest::Queue(driver, uitest::StatusBytes(pageNumber, arrived));
    if (arrived) uitest::Queue(driver, uitest::PageBytes(pageNumber, true, fill));
    const std::size_t before = driver.transcript.size();
    uitest::Fire(form(), "Timer1");
    return Lines(driver.transcript.begin() + before, driver.transcript.end());
  }

  std::set<std::string> Files() const { return NamesIn(folder.Path()); }

  support::ScratchFolder folder;
  support::FakeDriver driver;
  uitest::Window window;
};

bool EndsWith(const Lines& lines, const Lines& tail) {
  return lines.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), lines.rbegin());
}

TEST_F(RangeCapture, SavesEachPageOfTheRangeThenStops) {
  const std::size_t before = driver.transcript.size();
  Start(100, 102, Prefix());
  EXPECT_EQ(Lines(driver.transcript.begin() + before, driver.transcript.end()),
            uitest::RequestLines(100));
  EXPECT_EQ(autoButton().text(), "Stop");
  EXPECT_TRUE(Active());
  EXPECT_EQ(Find<QTimer>(form(), "Timer1")->interval(), 5000);

  // Boxes changed during the capture do not change it.
  Find<ui::PageBox>(form(), "SpinEdit3")->SetValue(899);
  Find<QLineEdit>(form(), "Edit1")->setText("other_");

  const Lines first = Poll(100, true, 0x61);
  EXPECT_TRUE(EndsWith(first, uitest::RequestLines(101)));
  EXPECT_EQ(pageBox().Value(), 101);
  Poll(101, true, 0x62);
  EXPECT_TRUE(Active());
  const Lines last = Poll(102, true, 0x63);
  EXPECT_TRUE(EndsWith(last, uitest::RequestLines(103)));
  EXPECT_FALSE(Active());
  EXPECT_EQ(autoButton().text(), "Auto");

  EXPECT_EQ(Files(), (std::set<std::string>{"tlx_100.btx", "tlx_101.btx", "tlx_102.btx"}));
  EXPECT_EQ(ReadAll(folder / "tlx_101.btx"), uitest::PageBytes(101, true, 0x62));
  EXPECT_EQ(ReadAll(folder / "tlx_102.btx"), uitest::PageBytes(102, true, 0x63));
}

TEST_F(RangeCapture, AFileErrorIsShownAndTheCaptureStaysOnThePage) {
  Start(100, 101, uitest::NameOf(folder / "missing/tlx_"));
  for (int poll = 1; poll <= 2; ++poll) {
    const Lines calls = Poll(100, true);
    EXPECT_EQ(window.dialogs.errors.size(), static_cast<std::size_t>(poll));
    EXPECT_EQ(calls.size(), 12u) << "status and page read, no request after a failed save";
    EXPECT_EQ(pageBox().Value(), 100);
    EXPECT_TRUE(Active());
  }
  EXPECT_TRUE(window.dialogs.errors.back().contains("tlx_100.btx"));
  EXPECT_TRUE(Files().empty());

  const std::size_t before = driver.transcript.size();
  autoButton().click();
  EXPECT_FALSE(Active());
  EXPECT_EQ(autoButton().text(), "Auto");
  EXPECT_EQ(driver.transcript.size(), before) << "stopping sends nothing";
}

TEST_F(RangeCapture, TicksWhileTheErrorBoxIsOpenOpenNoFurtherBox) {
  Start(100, 101, uitest::NameOf(folder / "missing/tlx_"));
  std::size_t callsDuringTheBox = 0;
  int boxesOpen = 0;
  window.dialogs.whileErrorShown = [&] {
    if (++boxesOpen == 1) {  // a box opened inside the box is counted, not run again
      const std::size_t before = driver.transcript.size();
      for (int tick = 0; tick < 3; ++tick) uitest::Fire(form(), "Timer1");
      callsDuringTheBox += driver.transcript.size() - before;
    }
    --boxesOpen;
  };
  Poll(100, true);
  EXPECT_EQ(window.dialogs.errors.size(), 1u);
  EXPECT_EQ(callsDuringTheBox, 0u);

  // Once the box is closed, the next poll tries again.
  Poll(100, true);
  EXPECT_EQ(window.dialogs.errors.size(), 2u);
  EXPECT_TRUE(Active());
}

// Nothing but the capture may change the page it works on: otherwise a page asked for by hand
// would end the capture without saving the page and without a word.
TEST_F(RangeCapture, LocksThePageChoiceAndSaysItsProgressInTheTitle) {
  Start(100, 102, Prefix());
  for (const char* name : {"SpinEdit1", "Button1", "Button4"})
    EXPECT_FALSE(Find<QWidget>(form(), name)->isEnabled()) << name;
  EXPECT_EQ(form().windowTitle(), "Décodeur Télétexte — capture 100 → 102");
  const std::size_t before = driver.transcript.size();
  QTest::mouseClick(Find<QWidget>(form(), "Image1"), Qt::LeftButton, {}, QPoint(30, 15));
  EXPECT_EQ(driver.transcript.size(), before) << "a click on the header's 100 asks for nothing";

  Poll(100, true);
  EXPECT_EQ(form().windowTitle(), "Décodeur Télétexte — capture 101 → 102");
  for (int i = 0; i < 7; ++i) Poll(101, false);
  Poll(102, true);
  EXPECT_FALSE(Active());
  EXPECT_EQ(Files(), (std::set<std::string>{"tlx_100.btx", "tlx_102.btx"}));
  EXPECT_EQ(form().windowTitle(),
            "Décodeur Télétexte — capture terminée : 2 pages enregistrées, 1 sautée");
  for (const char* name : {"SpinEdit1", "Button1", "Button4"})
    EXPECT_TRUE(Find<QWidget>(form(), name)->isEnabled()) << name;

  Find<QPushButton>(form(), "Button1")->click();
  EXPECT_EQ(form().windowTitle(), "Décodeur Télétexte") << "said until the next page is asked for";
}

TEST_F(RangeCapture, TheCaptureNeverDraws) {
  const view::Picture before = form().ShownPicture();
  const auto display = window.state.DisplayBuffer;
  Start(100, 101, Prefix());
  Poll(100, true);
  EXPECT_EQ(window.state.DisplayBuffer, display);
  EXPECT_TRUE(std::equal(before.Data(), before.Data() + 480 * 250, form().ShownPicture().Data()));
}

// The demo service on the emulated chip, with time moved by hand five seconds per poll.
TEST(RangeCaptureOnTheDemoService, SavesWhatTheChipHolds) {
  support::ScratchFolder folder;
  chip::ManualClock clock;
  const chip::BuiltBoard built = chip::BuildBoard(
      chip::DemoBoard{}, chip::StartingAs(chip::BoardStart::kCold), clock, std::cerr);
  uitest::Window window;
  window.Start(built.board->Driver());
  ui::TForm1& form = *window.form;
  Find<ui::PageBox>(form, "SpinEdit2")->SetValue(100);
  Find<ui::PageBox>(form, "SpinEdit3")->SetValue(103);  // 103 is not broadcast
  Find<QLineEdit>(form, "Edit1")->setText(uitest::NameOf(folder / "tlx_"));
  Find<QPushButton>(form, "Button3")->click();

  QTimer* timer1 = Find<QTimer>(form, "Timer1");
  for (int poll = 0; poll < 40 && timer1->isActive(); ++poll) {
    const int pageNumber = Find<ui::PageBox>(form, "SpinEdit1")->Value();
    clock.Advance(std::chrono::seconds(5));
    uitest::Fire(form, "Timer1");
    const fs::path saved = folder / ("tlx_" + std::to_string(pageNumber) + ".btx");
    if (!fs::exists(saved)) continue;
    const support::Bytes bytes = ReadAll(saved);
    ASSERT_EQ(bytes.size(), 960u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), window.state.PageBuffer.begin()));
    EXPECT_EQ(bytes[7], 0x07);
    const std::string number = std::to_string(pageNumber);
    EXPECT_TRUE(std::equal(number.begin(), number.end(), bytes.begin() + 2));
  }
  EXPECT_FALSE(timer1->isActive());
  EXPECT_EQ(NamesIn(folder.Path()),
            (std::set<std::string>{"tlx_100.btx", "tlx_101.btx", "tlx_102.btx"}));
}

}  // namespace
