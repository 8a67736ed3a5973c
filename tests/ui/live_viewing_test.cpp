// "Pages en direct": the window polls the decoder, draws the page as it arrives, and takes the
// remote-control keys on the picture.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "chip/board_factory.h"
#include "chip/clock.h"
#include "chip/emulated_driver.h"
#include "support/board.h"
#include "support/fake_driver.h"
#include "ui/page_box.h"
#include "window_fixture.h"

namespace {

using Lines = std::vector<std::string>;
using std::chrono::milliseconds;
using uitest::Find;
using uitest::Fire;

const QString kTitle = QStringLiteral("Décodeur Télétexte");

// The window in live viewing on the emulated chip fed by the demo service, on a manual clock
// that the service's own clock follows.
class LiveOnChip : public testing::Test {
 protected:
  void SetUp() override { window.Start(chip, {.live = true}); }

  // One poll, a quarter of a second on.
  void Tick() {
    clock.Advance(milliseconds(250));
    Fire(form(), "LiveTimer");
  }
  // Ticks until the title is `title`, at most `polls` times; true when it is.
  bool TickUntilTitle(const QString& title, int polls = 4 * 60) {
    for (int i = 0; i < polls && form().windowTitle() != title; ++i) Tick();
    return form().windowTitle() == title;
  }
  std::string Row(int row) const {
    std::string text;
    for (int c = 0; c < 40; ++c)
      text += static_cast<char>(window.state.DisplayBuffer[40 * row + c] & 0x7F);
    return text;
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Find<QWidget>(form(), "Image1"), static_cast<Qt::Key>(key), modifiers);
  }
  ui::TForm1& form() { return *window.form; }

  chip::ManualClock clock;
  const std::unique_ptr<chip::Board> board = chiptest::ColdDemoBoard(clock);
  chip::EmulatedDriver& chip = *board->Emulated();
  uitest::Window window;
};

TEST_F(LiveOnChip, RollsTheHeaderThenDrawsThePageWithoutCapture) {
  EXPECT_TRUE(Find<QTimer>(form(), "LiveTimer")->isActive());
  EXPECT_EQ(form().windowTitle(), kTitle + " — recherche 100");
  for (int key : {Qt::Key_3, Qt::Key_0, Qt::Key_0}) Key(key);
  EXPECT_EQ(form().windowTitle(), kTitle + " — recherche 300");
  std::set<std::string> headers;
  for (int i = 0; i < 4 * 30 && form().windowTitle() != kTitle + " — 300"; ++i) {
    Tick();
    if (form().windowTitle() == kTitle + " — 300") break;
    EXPECT_EQ(Row(0)[7], '\x02') << "column 7 green while looking";
    headers.insert(Row(0));
  }
  EXPECT_GE(headers.size(), 3u) << "the header rolls while the page is looked for";
  ASSERT_EQ(form().windowTitle(), kTitle + " — 300");
  EXPECT_NE(Row(1).find("MIRE"), std::string::npos);
  const view::Picture& shown = form().ShownPicture();
  EXPECT_NE(shown.Pixel(100, 25), shown.Pixel(100, 5)) << "the page is drawn";
}

TEST_F(LiveOnChip, SubpagesAreCountedChosenWithPageDownAndHeld) {
  for (int key : {Qt::Key_1, Qt::Key_0, Qt::Key_2}) Key(key);
  EXPECT_EQ(Find<ui::PageBox>(form(), "SpinEdit1")->Value(), 102);
  ASSERT_TRUE(TickUntilTitle(kTitle + " — 102 3/3", 4 * 90));

  Key(Qt::Key_PageDown);  // after the third: the first
  ASSERT_TRUE(TickUntilTitle(kTitle + " — 102 1/3", 4 * 90));
  for (int i = 0; i < 4 * 60; ++i) {
    Tick();
    ASSERT_NE(form().windowTitle(), kTitle + " — 102 2/3") << "only the chosen subpage comes";
  }

  Key(Qt::Key_H);
  EXPECT_EQ(form().windowTitle(), kTitle + " — 102 1/3 (figée)");
  const std::string held = Row(0);
  for (int i = 0; i < 8; ++i) Tick();
  EXPECT_EQ(Row(0), held) << "a held page does not change, clock included";
  Key(Qt::Key_H);
  EXPECT_EQ(form().windowTitle(), kTitle + " — 102 1/3");
}

TEST_F(LiveOnChip, ANewPageIsNotTitledOverThePageBeforeAndItsSubpagesCountAsATelevisionDoes) {
  ASSERT_TRUE(TickUntilTitle(kTitle + " — 100"));
  for (int i = 0; i < 4 * 40; ++i) Tick();
  for (int key : {Qt::Key_1, Qt::Key_0, Qt::Key_2}) Key(key);
  Fire(form(), "LiveTimer");  // before a header has come since the request
  EXPECT_EQ(form().windowTitle(), kTitle + " — recherche 102");

  // "— 102 n/m": this subpage's number of those known, never more than it, never past three.
  const QString counted = kTitle + " — 102 ";
  std::set<QString> counters;
  for (int i = 0; i < 4 * 90; ++i) {
    Tick();
    if (!form().windowTitle().startsWith(counted)) continue;
    const QStringList counter = form().windowTitle().mid(counted.size()).split(u'/');
    ASSERT_EQ(counter.size(), 2) << form().windowTitle().toStdString();
    EXPECT_LE(counter[0].toInt(), counter[1].toInt()) << form().windowTitle().toStdString();
    EXPECT_LE(counter[1].toInt(), 3) << form().windowTitle().toStdString();
    counters.insert(form().windowTitle().mid(counted.size()));
  }
  EXPECT_TRUE(counters.contains("1/3") && counters.contains("2/3") && counters.contains("3/3"));
}

// The keys on a scripted decoder: what each sequence asks for.
struct KeyCase {
  const char* name;
  std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
  int page;  // the page box afterwards
  std::vector<int> requested;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

class RemoteKeysTest : public testing::TestWithParam<KeyCase> {};

TEST_P(RemoteKeysTest, AskForThePages) {
  support::FakeDriver driver;
  uitest::Window window;
  uitest::Queue(driver, uitest::PageBytes(100, false, 0x20));
  window.Start(driver, {.live = true});
  const std::size_t before = driver.transcript.size();
  for (const auto& [key, modifiers] : GetParam().keys)
    QTest::keyClick(Find<QWidget>(*window.form, "Image1"), static_cast<Qt::Key>(key), modifiers);
  EXPECT_EQ(Find<ui::PageBox>(*window.form, "SpinEdit1")->Value(), GetParam().page);
  Lines expected;
  for (const int page : GetParam().requested) {
    const Lines request = uitest::RequestLines(page);
    expected.insert(expected.end(), request.begin(), request.end());
  }
  EXPECT_EQ(Lines(driver.transcript.begin() + before, driver.transcript.end()), expected);
}

constexpr auto kNo = Qt::NoModifier;
constexpr auto kAlt = Qt::AltModifier;

INSTANTIATE_TEST_SUITE_P(
    Keys, RemoteKeysTest,
    testing::Values(
        KeyCase{"ThreeDigits", {{Qt::Key_3, kNo}, {Qt::Key_0, kNo}, {Qt::Key_1, kNo}}, 301, {301}},
        KeyCase{"AFirstDigitNoPageStartsWithIsIgnored",
                {{Qt::Key_9, kNo},
                 {Qt::Key_0, kNo},
                 {Qt::Key_1, kNo},
                 {Qt::Key_2, kNo},
                 {Qt::Key_3, kNo}},
                123,
                {123}},
        KeyCase{"PlusAndUpGoOnMinusComesBackAndWraps",
                {{Qt::Key_Plus, kNo},
                 {Qt::Key_Up, kNo},
                 {Qt::Key_Minus, kNo},
                 {Qt::Key_Down, kNo},
                 {Qt::Key_Down, kNo}},
                899,
                {101, 102, 101, 100, 899}},
        KeyCase{"BackAndForwardThroughThePagesViewed",
                {{Qt::Key_1, kNo},
                 {Qt::Key_2, kNo},
                 {Qt::Key_3, kNo},
                 {Qt::Key_Plus, kNo},
                 {Qt::Key_Left, kAlt},
                 {Qt::Key_Backspace, kNo},
                 {Qt::Key_Backspace, kNo},
                 {Qt::Key_Right, kAlt}},
                123,
                {123, 124, 123, 100, 123}},
        KeyCase{"LeftWithoutAltAndOtherKeysDoNothing",
                {{Qt::Key_Left, kNo}, {Qt::Key_X, kNo}, {Qt::Key_Backspace, kNo}},
                100,
                {}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(LiveViewing, WaitsWhileARangeCaptureDrivesTheDecoderAndNotInClassicMode) {
  support::FakeDriver driver;
  uitest::Window window;
  uitest::Queue(driver, uitest::PageBytes(100, false, 0x20));
  window.Start(driver);
  EXPECT_FALSE(Find<QTimer>(*window.form, "LiveTimer")->isActive());
  EXPECT_EQ(window.form->windowTitle(), kTitle);
  QTest::keyClick(Find<QWidget>(*window.form, "Image1"), Qt::Key_Plus);
  EXPECT_EQ(Find<ui::PageBox>(*window.form, "SpinEdit1")->Value(), 100) << "no keys in classic";

  uitest::Trigger(*window.form, "Pagesendirect1");
  EXPECT_TRUE(Find<QTimer>(*window.form, "LiveTimer")->isActive());
  Find<QPushButton>(*window.form, "Button3")->click();  // "Auto"
  const std::size_t before = driver.transcript.size();
  Fire(*window.form, "LiveTimer");
  EXPECT_EQ(driver.transcript.size(), before);

  uitest::Trigger(*window.form, "Pagesendirect1");
  EXPECT_FALSE(Find<QTimer>(*window.form, "LiveTimer")->isActive());
  EXPECT_EQ(window.form->windowTitle(), kTitle);
}

TEST(LiveViewing, AFailingBusIsSaidOnceAndForgottenWhenItWorksAgain) {
  support::FakeDriver driver;
  uitest::Window window;
  uitest::Queue(driver, uitest::PageBytes(100, false, 0x20));
  window.Start(driver, {.live = true});
  QLabel* label = Find<QLabel>(*window.form, "Label4");
  driver.transfersFail = true;
  for (int i = 0; i < 3; ++i) Fire(*window.form, "LiveTimer");
  EXPECT_EQ(label->text(), "Bus I2C en échec");
  EXPECT_TRUE(window.dialogs.errors.empty() && window.dialogs.warnings.empty()) << "no box";
  driver.transfersFail = false;
  uitest::Queue(driver, uitest::StatusBytes(100, false));
  Fire(*window.form, "LiveTimer");
  EXPECT_EQ(label->text(), "");
  EXPECT_EQ(window.form->windowTitle(), kTitle + " — recherche 100");
}

}  // namespace
