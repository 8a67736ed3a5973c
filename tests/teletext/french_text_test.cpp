#include "teletext/french_text.h"

#include <gtest/gtest.h>

namespace {

TEST(FrenchText, PutsTheThirteenNationalCharactersAtTheirPositions) {
  EXPECT_EQ(teletext::FrenchText("éïàëêùî#èâôûç"),
            "\x23\x24\x40\x5B\x5C\x5D\x5E\x5F\x60\x7B\x7C\x7D\x7E");
}

TEST(FrenchText, KeepsPlainTextAndControlCodes) {
  EXPECT_EQ(teletext::FrenchText("\x03Page 100 : OK"), "\x03Page 100 : OK");
}

TEST(FrenchText, DropsAccentsTheSubsetLacksAndMarksTheRest) {
  EXPECT_EQ(teletext::FrenchText("ÉTÉ À Ça"), "ETE A Ca");
  // The subset gives '@' and '$' to à and ï; other scripts have no place at all.
  EXPECT_EQ(teletext::FrenchText("@$ß€"), "????");
}

TEST(FrenchText, SurvivesACutMultibyteCharacter) {
  EXPECT_EQ(teletext::FrenchText("a\xC3"), "a?");
}

}  // namespace
