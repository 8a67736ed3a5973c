// The program's default decoder: the chip fed by the built-in service.
#include <gtest/gtest.h>

#include <set>

#include "decoder/registers.h"
#include "source/demo_service.h"
#include "support/board.h"
#include "teletext/french_text.h"

namespace {

using chiptest::Board;
using std::chrono::milliseconds;
using std::chrono::seconds;

std::unique_ptr<source::PacketSource> Demo() {
  return source::MakeDemoService([] { return std::chrono::system_clock::from_time_t(1727119964); });
}

TEST(DemoServiceChip, EveryIndexedPageArrivesWithinACycle) {
  Board board(Demo());
  for (const int page : {100, 101, 102, 200, 300, 450, 500, 800}) {
    board.decoder.RequestPage(page);
    board.At(board.clock.Now() + seconds(1));  // past the next header
    EXPECT_TRUE(board.ArrivesWithin(seconds(26))) << page;
    EXPECT_EQ(chiptest::Row(board.Capture(), 0).substr(8, 3), std::to_string(page));
  }
}

TEST(DemoServiceChip, IndexPageShowsItsTitle) {
  Board board(Demo());
  board.decoder.RequestPage(100);
  board.At(seconds(1));
  ASSERT_TRUE(board.ArrivesWithin(seconds(26)));
  board.At(board.clock.Now() + seconds(1));
  EXPECT_NE(chiptest::Row(board.Capture(), 1).find(teletext::FrenchText("TÉLÉ-DÉMO  Sommaire")),
            std::string::npos);
}

TEST(DemoServiceChip, AbsentPageNeverArrives) {
  Board board(Demo());
  board.decoder.RequestPage(103);
  board.At(seconds(1));
  EXPECT_FALSE(board.ArrivesWithin(seconds(60)));
}

TEST(DemoServiceChip, WeatherPageRotatesItsSubpages) {
  Board board(Demo());
  board.decoder.RequestPage(102);
  std::set<std::string> titles;
  for (int step = 0; step < 4 * 48; ++step) {
    board.At(board.clock.Now() + milliseconds(500));
    titles.insert(chiptest::Row(board.Capture(), 1));
  }
  EXPECT_EQ(titles.size(), 4u);  // the three subpages, and the spaces before the first came
}

TEST(DemoServiceChip, SteadyClockDriverAnswersAtOnce) {
  chip::EmulatedDriver driver(source::MakeDemoService());
  page::PageState state;
  decoder::Decoder program(driver, state);
  ASSERT_TRUE(program.ProbeDecoder());
  program.InitialiseDecoder();
  program.RequestPage(100);
  EXPECT_TRUE(program.CapturePage());
  EXPECT_EQ(state.PageBuffer[2], '1');  // the program's own header digits
  EXPECT_NE(driver.I2C_Info().find("démonstration"), std::string::npos);
}

}  // namespace
