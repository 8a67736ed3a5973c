#include "ui/page_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLocale>
#include <QTest>

namespace {

struct TypingCase {
  const char* name;
  const char* typed;
  const char* shown;       // text in the box after typing
  int readBeforeLeaving;   // what a handler reads while the box still has the focus
  const char* shownAfter;  // text once the box has been left
};

void PrintTo(const TypingCase& c, std::ostream* os) {
  *os << c.name;
}

class PageBoxTyping : public testing::TestWithParam<TypingCase> {};

void Leave(ui::PageBox& box) {
  QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&box, &focusOut);
}

TEST_P(PageBoxTyping, TypedTextReadsAndClamps) {
  const TypingCase& c = GetParam();
  ui::PageBox box;
  box.setLocale(QLocale::c());
  box.clear();
  QTest::keyClicks(&box, QString::fromUtf8(c.typed));
  EXPECT_EQ(box.text(), QString::fromUtf8(c.shown));
  EXPECT_EQ(box.Value(), c.readBeforeLeaving);
  Leave(box);
  EXPECT_EQ(box.text(), QString::fromUtf8(c.shownAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageBoxTyping,
    testing::Values(TypingCase{"InRange", "123", "123", 123, "123"},
                    TypingCase{"AboveClampsTo899", "950", "950", 899, "899"},
                    TypingCase{"NegativeClampsTo100", "-5", "-5", 100, "100"},
                    TypingCase{"BelowClampsTo100", "42", "42", 100, "100"},
                    TypingCase{"EmptyReads100", "", "", 100, "100"},
                    TypingCase{"SignOnlyReads100", "+", "+", 100, "100"},
                    TypingCase{"PlusSignAccepted", "+25", "+25", 100, "100"},
                    TypingCase{"DecimalSeparatorAcceptedButNotANumber", "1.5", "1.5", 100, "100"},
                    TypingCase{"LettersRefused", "1a2b3", "123", 123, "123"},
                    TypingCase{"SpaceRefused", "2 5 0", "250", 250, "250"},
                    TypingCase{"AtMostThreeCharacters", "45678", "456", 456, "456"}),
    [](const testing::TestParamInfo<TypingCase>& row) { return std::string(row.param.name); });

TEST(PageBox, EnterIsRefusedAndLeavesTheText) {
  ui::PageBox box;
  box.clear();
  QTest::keyClicks(&box, "950");
  QTest::keyClick(&box, Qt::Key_Return);
  QTest::keyClick(&box, Qt::Key_Enter);
  EXPECT_EQ(box.text(), "950");
}

TEST(PageBox, ArrowsStepByOneWithinTheRange) {
  ui::PageBox box;
  box.SetValue(898);
  QTest::keyClick(&box, Qt::Key_Up);
  EXPECT_EQ(box.Value(), 899);
  QTest::keyClick(&box, Qt::Key_Up);
  EXPECT_EQ(box.text(), "899");
  box.SetValue(101);
  QTest::keyClick(&box, Qt::Key_Down);
  QTest::keyClick(&box, Qt::Key_Down);
  EXPECT_EQ(box.text(), "100");
}

TEST(PageBox, WritingClampsAndShows) {
  ui::PageBox box;
  EXPECT_EQ(box.text(), "100");
  for (const auto& [written, shown] :
       {std::pair{1000, "899"}, {5, "100"}, {-7, "100"}, {555, "555"}}) {
    box.SetValue(written);
    EXPECT_EQ(box.text(), shown) << written;
  }
}

TEST(PageBox, AHexadecimalPageShownReadsAs100AndCanBeDeletedButNotTyped) {
  ui::PageBox box;
  box.ShowPageName("1F0");
  EXPECT_EQ(box.text(), "1F0");
  EXPECT_EQ(box.Value(), 100);
  QTest::keyClick(&box, Qt::Key_End);
  QTest::keyClick(&box, Qt::Key_Backspace);
  EXPECT_EQ(box.text(), "1F");
  QTest::keyClick(&box, Qt::Key_Backspace);
  QTest::keyClicks(&box, "F2");
  EXPECT_EQ(box.text(), "12");
}

}  // namespace
