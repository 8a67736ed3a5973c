// The window on a bus that fails: the failure is said once under the buttons, nothing read in a
// failed exchange is shown or saved, and the window comes back by itself with the bus.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "chip/board_factory.h"
#include "chip/bus_faults.h"
#include "chip/clock.h"
#include "support/fake_driver.h"
#include "support/files.h"
#include "support/scratch_folder.h"
#include "ui/page_box.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using uitest::Find;
using uitest::Fire;
using uitest::Trigger;

const QString kSaid = QStringLiteral("Bus I2C en échec");

QString BusLine(ui::TForm1& form) {
  return Find<QLabel>(form, "Label4")->text();
}

std::vector<std::uint32_t> Pixels(const ui::TForm1& form) {
  const view::Picture& picture = form.ShownPicture();
  return {picture.Data(), picture.Data() + 480 * 250};
}

struct FailingWindow : testing::Test {
  void SetUp() override {
    driver.readData = uitest::PageBytes(100, false, 0x20);
    window.Start(driver);
  }
  ui::TForm1& form() { return *window.form; }
  bool NoBox() const {
    return window.dialogs.warnings.empty() && window.dialogs.errors.empty() &&
           window.dialogs.informations.empty();
  }

  support::FakeDriver driver;
  uitest::Window window;
};

TEST_F(FailingWindow, RefreshThatFailsDrawsNothingSaysSoOnceAndComesBack) {
  EXPECT_EQ(BusLine(form()), "");
  const auto display = window.state.DisplayBuffer;
  const auto pixels = Pixels(form());
  Trigger(form(), "MAJauto1");
  driver.transfersFail = true;
  uitest::Queue(driver, uitest::PageBytes(321, true, 0x42));
  for (int tick = 0; tick < 3; ++tick) {
    Fire(form(), "Timer2");
    EXPECT_EQ(BusLine(form()), kSaid);
  }
  EXPECT_EQ(window.state.DisplayBuffer, display);
  EXPECT_EQ(Pixels(form()), pixels);
  EXPECT_TRUE(NoBox());

  driver.transfersFail = false;
  uitest::Queue(driver, uitest::PageBytes(322, true, 0x43));
  Fire(form(), "Timer2");
  EXPECT_EQ(BusLine(form()), "");
  EXPECT_EQ(window.state.DisplayBuffer[959], 0x43);
  EXPECT_TRUE(Find<QTimer>(form(), "Timer2")->isActive());

  // Said again at the next failure.
  driver.transfersFail = true;
  Find<QPushButton>(form(), "Button1")->click();
  EXPECT_EQ(BusLine(form()), kSaid);
}

TEST_F(FailingWindow, EveryCommandThatReachesTheDecoderSaysItFailed) {
  struct Case {
    const char* command;
    std::function<void(ui::TForm1&)> run;
  };
  const Case cases[] = {
      {"Chercher", [](ui::TForm1& f) { Find<QPushButton>(f, "Button1")->click(); }},
      {"100", [](ui::TForm1& f) { Find<QPushButton>(f, "Button4")->click(); }},
      {"Capture", [](ui::TForm1& f) { Find<QPushButton>(f, "Button2")->click(); }},
      {"Auto", [](ui::TForm1& f) { Find<QPushButton>(f, "Button3")->click(); }},
      {"Texte", [](ui::TForm1& f) { Trigger(f, "Texte1"); }},
      {"Fond", [](ui::TForm1& f) { Trigger(f, "Fond1"); }},
      {"Image (S.T.)", [](ui::TForm1& f) { Trigger(f, "ImageST1"); }},
  };
  for (const Case& c : cases) {
    driver.transfersFail = false;
    Find<QPushButton>(form(), "Button2")->click();
    ASSERT_EQ(BusLine(form()), "") << c.command;
    driver.transfersFail = true;
    c.run(form());
    EXPECT_EQ(BusLine(form()), kSaid) << c.command;
  }
  EXPECT_TRUE(NoBox());
}

TEST_F(FailingWindow, RangeCaptureWaitsThroughFailedPollsAndSavesOnlyWholePages) {
  support::ScratchFolder folder;
  Find<ui::PageBox>(form(), "SpinEdit2")->SetValue(100);
  Find<ui::PageBox>(form(), "SpinEdit3")->SetValue(100);
  Find<QLineEdit>(form(), "Edit1")->setText(uitest::NameOf(folder / "tlx_"));
  Find<QPushButton>(form(), "Button3")->click();

  // More failed polls than a page gets before it is skipped: the decoder holds the page, but no
  // read of it goes through.
  for (int poll = 0; poll < 10; ++poll) {
    driver.failingTransactions.insert(driver.transactions() + 1);
    uitest::Queue(driver, uitest::StatusBytes(100, true));
    Fire(form(), "Timer1");
  }
  EXPECT_TRUE(support::NamesIn(folder.Path()).empty());
  EXPECT_TRUE(Find<QTimer>(form(), "Timer1")->isActive());
  EXPECT_EQ(Find<ui::PageBox>(form(), "SpinEdit1")->Value(), 100);
  EXPECT_EQ(BusLine(form()), kSaid);
  EXPECT_TRUE(NoBox());

  uitest::Queue(driver, uitest::StatusBytes(100, true));
  uitest::Queue(driver, uitest::PageBytes(100, true, 0x61));
  Fire(form(), "Timer1");
  EXPECT_FALSE(Find<QTimer>(form(), "Timer1")->isActive());
  EXPECT_EQ(support::ReadAll(folder / "tlx_100.btx"), uitest::PageBytes(100, true, 0x61));
  EXPECT_EQ(BusLine(form()), "");
}

TEST(BusFailureWithoutDecoder, TheWarningSaysItAllAndARefreshDrawsNothing) {
  chip::ManualClock clock;
  const chip::BuiltBoard built = chip::BuildBoard(chip::NoBoard{}, {}, clock, std::cerr);
  uitest::Window window;
  window.Start(built.board->Driver());
  ui::TForm1& form = *window.form;
  const auto black = Pixels(form);
  Trigger(form, "Texte1");
  Trigger(form, "MAJauto1");
  Fire(form, "Timer2");
  EXPECT_EQ(BusLine(form), "");
  EXPECT_EQ(Pixels(form), black);
  EXPECT_EQ(window.dialogs.warnings.size(), 1u);
}

// The demo service on the emulated chip behind a board unplugged from 20 s to 30 s, from 50 s to
// 60 s and so on, with time moved by hand.
TEST(BusFailureOnTheEmulatedChip, RangeCaptureAndRefreshComeBackWithTheBoard) {
  support::ScratchFolder folder;
  chip::ManualClock clock;
  chip::BoardShape shape = chip::StartingAs(chip::BoardStart::kCold);
  shape.faults = chip::ParseBusFaults("unplug=20+10,seed=1").faults.value();
  shape.hold = [&clock](std::chrono::nanoseconds d) { clock.Advance(d); };
  const chip::BuiltBoard built = chip::BuildBoard(chip::DemoBoard{}, shape, clock, std::cerr);
  uitest::Window window;
  window.Start(built.board->Driver());
  ui::TForm1& form = *window.form;

  clock.Advance(std::chrono::seconds(21));
  const auto pixels = Pixels(form);
  Trigger(form, "MAJauto1");
  Fire(form, "Timer2");
  EXPECT_EQ(Pixels(form), pixels);
  EXPECT_EQ(BusLine(form), kSaid);

  Find<ui::PageBox>(form, "SpinEdit2")->SetValue(100);
  Find<ui::PageBox>(form, "SpinEdit3")->SetValue(102);
  Find<QLineEdit>(form, "Edit1")->setText(uitest::NameOf(folder / "tlx_"));
  Find<QPushButton>(form, "Button3")->click();
  QTimer* timer1 = Find<QTimer>(form, "Timer1");
  for (int poll = 0; poll < 60 && timer1->isActive(); ++poll) {
    clock.Advance(std::chrono::seconds(5));
    Fire(form, "Timer1");
  }
  EXPECT_FALSE(timer1->isActive());
  EXPECT_EQ(support::NamesIn(folder.Path()),
            (std::set<std::string>{"tlx_100.btx", "tlx_101.btx", "tlx_102.btx"}));
  for (const int pageNumber : {100, 101, 102}) {
    const support::Bytes bytes =
        support::ReadAll(folder / ("tlx_" + std::to_string(pageNumber) + ".btx"));
    ASSERT_EQ(bytes.size(), 960u);
    EXPECT_EQ(bytes[7], 0x07) << pageNumber;
    const std::string number = std::to_string(pageNumber);
    EXPECT_TRUE(std::equal(number.begin(), number.end(), bytes.begin() + 2)) << pageNumber;
  }

  // Back to a time the board answers: the refresh draws again and the line clears.
  const auto phase = clock.Now() % std::chrono::seconds(30);
  clock.Advance(std::chrono::seconds(30) - phase);
  Fire(form, "Timer2");
  EXPECT_EQ(BusLine(form), "");
  EXPECT_NE(Pixels(form), pixels);
  EXPECT_TRUE(window.dialogs.warnings.empty());
}

}  // namespace
