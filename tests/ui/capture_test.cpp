#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <vector>

#include "chip/clock.h"
#include "chip/emulated_driver.h"
#include "support/fake_driver.h"
#include "teletext/demo_service.h"
#include "ui/page_box.h"
#include "window_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;
using uitest::Find;

Bytes ReadAll(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray content = file.readAll();
  return Bytes(content.begin(), content.end());
}

// The automatic capture on a scripted decoder: each poll is told whether the page has arrived.
class RangeCapture : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    uitest::Queue(driver, uitest::PageBytes(100, false, 0x20));
    window.Start(driver);
  }

  ui::TForm1& form() { return *window.form; }
  ui::PageBox& pageBox() { return *Find<ui::PageBox>(form(), "SpinEdit1"); }
  QPushButton& autoButton() { return *Find<QPushButton>(form(), "Button3"); }
  bool Active() { return Find<QTimer>(form(), "Timer1")->isActive(); }
  QString Prefix() const { return folder.filePath("tlx_"); }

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

  QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

  QTemporaryDir folder;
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

  EXPECT_EQ(Files(), (QStringList{"tlx_100.btx", "tlx_101.btx", "tlx_102.btx"}));
  EXPECT_EQ(ReadAll(Prefix() + "101.btx"), uitest::PageBytes(101, true, 0x62));
  EXPECT_EQ(ReadAll(Prefix() + "102.btx"), uitest::PageBytes(102, true, 0x63));
}

TEST_F(RangeCapture, AMissingPageIsSkippedOnTheSeventhFailedPoll) {
  Start(150, 151, Prefix());
  for (int poll = 1; poll <= 6; ++poll) {
    const Lines calls = Poll(150, false);
    EXPECT_EQ(calls.size(), 6u) << "poll " << poll << " only reads the status row";
    EXPECT_EQ(pageBox().Value(), 150);
  }
  EXPECT_TRUE(EndsWith(Poll(150, false), uitest::RequestLines(151)));
  EXPECT_EQ(pageBox().Value(), 151);
  EXPECT_TRUE(Active());
  Poll(151, true);
  EXPECT_FALSE(Active());
  EXPECT_EQ(Files(), QStringList{"tlx_151.btx"});
}

TEST_F(RangeCapture, StartEqualToEndCapturesOnePage) {
  Start(300, 300, Prefix());
  Poll(300, true);
  EXPECT_FALSE(Active());
  EXPECT_EQ(Files(), QStringList{"tlx_300.btx"});
}

TEST_F(RangeCapture, StartAfterEndStillPollsOnce) {
  Start(300, 200, Prefix());
  EXPECT_TRUE(Active());
  Poll(300, false);
  EXPECT_FALSE(Active());
  EXPECT_EQ(pageBox().Value(), 300);
  EXPECT_TRUE(Files().isEmpty());
}

TEST_F(RangeCapture, AnEmptyPrefixNamesFilesByNumberInTheCurrentFolder) {
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  Start(100, 100, "");
  Poll(100, true);
  QDir::setCurrent(previous);
  EXPECT_EQ(Files(), QStringList{"100.btx"});
}

TEST_F(RangeCapture, AFileErrorIsShownAndTheCaptureStaysOnThePage) {
  Start(100, 101, folder.filePath("missing/tlx_"));
  for (int poll = 1; poll <= 2; ++poll) {
    const Lines calls = Poll(100, true);
    EXPECT_EQ(window.dialogs.errors.size(), static_cast<std::size_t>(poll));
    EXPECT_EQ(calls.size(), 12u) << "status and page read, no request after a failed save";
    EXPECT_EQ(pageBox().Value(), 100);
    EXPECT_TRUE(Active());
  }
  EXPECT_TRUE(window.dialogs.errors.back().contains("tlx_100.btx"));
  EXPECT_TRUE(QDir(folder.path()).isEmpty());

  const std::size_t before = driver.transcript.size();
  autoButton().click();
  EXPECT_FALSE(Active());
  EXPECT_EQ(autoButton().text(), "Auto");
  EXPECT_EQ(driver.transcript.size(), before) << "stopping sends nothing";
}

TEST_F(RangeCapture, TicksWhileTheErrorBoxIsOpenOpenNoFurtherBox) {
  Start(100, 101, folder.filePath("missing/tlx_"));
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

TEST_F(RangeCapture, AFileErrorDoesNotResetTheMissCount) {
  Start(100, 100, folder.filePath("missing/tlx_"));
  for (int poll = 1; poll <= 5; ++poll) Poll(100, false);
  Poll(100, true);   // found, but the save fails
  Poll(100, false);  // the sixth miss
  EXPECT_TRUE(Active());
  EXPECT_TRUE(EndsWith(Poll(100, false), uitest::RequestLines(101)));
  EXPECT_FALSE(Active());
}

TEST_F(RangeCapture, EndPage899EndsOnceItIsSavedOrSkipped) {
  Start(898, 899, Prefix());
  Poll(898, true);
  EXPECT_EQ(pageBox().Value(), 899);
  Poll(899, true);
  EXPECT_FALSE(Active());
  EXPECT_EQ(Files(), (QStringList{"tlx_898.btx", "tlx_899.btx"}));

  Start(899, 899, Prefix());
  for (int poll = 1; poll <= 7; ++poll) Poll(899, false);
  EXPECT_FALSE(Active());
  EXPECT_EQ(pageBox().Value(), 899);
}

TEST_F(RangeCapture, AManualRequestBetweenPollsChangesThePageCaptured) {
  Start(100, 102, Prefix());
  pageBox().SetValue(200);
  Find<QPushButton>(form(), "Button1")->click();
  Poll(200, true);
  EXPECT_EQ(Files(), QStringList{"tlx_200.btx"});
  EXPECT_FALSE(Active()) << "201 is past the end page";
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
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  chip::ManualClock clock;
  chip::EmulatedDriver driver(teletext::MakeDemoService(), clock);
  uitest::Window window;
  window.Start(driver);
  ui::TForm1& form = *window.form;
  Find<ui::PageBox>(form, "SpinEdit2")->SetValue(100);
  Find<ui::PageBox>(form, "SpinEdit3")->SetValue(103);  // 103 is not broadcast
  Find<QLineEdit>(form, "Edit1")->setText(folder.filePath("tlx_"));
  Find<QPushButton>(form, "Button3")->click();

  QTimer* timer1 = Find<QTimer>(form, "Timer1");
  for (int poll = 0; poll < 40 && timer1->isActive(); ++poll) {
    const int pageNumber = Find<ui::PageBox>(form, "SpinEdit1")->Value();
    clock.Advance(std::chrono::seconds(5));
    uitest::Fire(form, "Timer1");
    const QString saved = folder.filePath(QStringLiteral("tlx_%1.btx").arg(pageNumber));
    if (!QFile::exists(saved)) continue;
    const Bytes bytes = ReadAll(saved);
    ASSERT_EQ(bytes.size(), 960u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), window.state.PageBuffer.begin()));
    EXPECT_EQ(bytes[7], 0x07);
    const std::string number = std::to_string(pageNumber);
    EXPECT_TRUE(std::equal(number.begin(), number.end(), bytes.begin() + 2));
  }
  EXPECT_FALSE(timer1->isActive());
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
            (QStringList{"tlx_100.btx", "tlx_101.btx", "tlx_102.btx"}));
}

}  // namespace
