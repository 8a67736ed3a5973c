// The boards the programs build: what each choice gives, what refuses to be built, and the order
// of the wrappers around the decoder.
#include "chip/board_factory.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "decoder/decoder.h"
#include "page/page_state.h"
#include "support/files.h"
#include "support/scratch_folder.h"

namespace {

struct ChoiceCase {
  const char* name;
  chip::BoardChoice choice;
  bool emulated;
  bool answers;  // the decoder answers the probe
  const char* description;
};

class BoardChoices : public testing::TestWithParam<ChoiceCase> {};

TEST_P(BoardChoices, GiveTheirDecoderAndSayWhatItIs) {
  const ChoiceCase& c = GetParam();
  chip::ManualClock clock;
  std::ostringstream diagnostics;
  const chip::BuiltBoard built =
      chip::BuildBoard(c.choice, chip::StartingAs(chip::BoardStart::kCold), clock, diagnostics);
  ASSERT_TRUE(built.board) << built.error;
  EXPECT_EQ(built.board->Description(), c.description);
  EXPECT_EQ(built.board->Emulated() != nullptr, c.emulated);
  EXPECT_EQ(built.board->Source() != nullptr, c.emulated);
  page::PageState state;
  decoder::Decoder decoder(built.board->Driver(), state);
  EXPECT_EQ(decoder.ProbeDecoder(), c.answers);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoardChoices,
    testing::Values(ChoiceCase{"Demo", chip::DemoBoard{}, true, true, "service de démonstration"},
                    ChoiceCase{"NoDecoder", chip::NoBoard{}, false, false, "aucun décodeur"},
                    ChoiceCase{"AbsentAdapter", chip::AdapterBoard{"/dev/i2c-absent"}, false, false,
                               "décodeur sur /dev/i2c-absent"}),
    [](const testing::TestParamInfo<ChoiceCase>& row) { return std::string(row.param.name); });

TEST(BoardFactory, SaysWhyABoardCannotBeBuilt) {
  support::ScratchFolder folder;
  chip::ManualClock clock;
  std::ostringstream diagnostics;
  const chip::BuiltBoard missing =
      chip::BuildBoard(chip::RecordingBoard{folder.Path() / "absent.t42"}, {}, clock, diagnostics);
  EXPECT_FALSE(missing.board);
  EXPECT_EQ(missing.error,
            chip::OpenBoardSource(chip::RecordingBoard{folder.Path() / "absent.t42"}, {}).error);
  EXPECT_NE(missing.error.find("absent.t42"), std::string::npos);

  chip::BoardShape shape;
  shape.trace = folder.Path() / "absent" / "trace.log";
  const chip::BuiltBoard untraced = chip::BuildBoard(chip::NoBoard{}, shape, clock, diagnostics);
  EXPECT_FALSE(untraced.board);
  EXPECT_EQ(untraced.error,
            "Impossible d'écrire le fichier de trace « " + shape.trace->string() + " ».");
}

// The trace sees every call the program makes, even those the faults then refuse on the wire.
TEST(BoardFactory, TracesTheProgramsCallsOutsideTheFaults) {
  support::ScratchFolder folder;
  chip::ManualClock clock;
  std::ostringstream diagnostics;
  chip::BoardShape shape = chip::StartingAs(chip::BoardStart::kCold);
  shape.faults = chip::ParseBusFaults("nack=1,seed=3").faults;
  shape.trace = folder.Path() / "trace.log";
  {
    const chip::BuiltBoard built = chip::BuildBoard(chip::DemoBoard{}, shape, clock, diagnostics);
    ASSERT_TRUE(built.board) << built.error;
    page::PageState state;
    decoder::Decoder decoder(built.board->Driver(), state);
    EXPECT_FALSE(decoder.ProbeDecoder());
  }
  const support::Bytes bytes = support::ReadAll(*shape.trace);
  const std::string trace(bytes.begin(), bytes.end());
  EXPECT_NE(trace.find("I2C_Address 0x22 -> 1\n"), std::string::npos) << trace;
}

}  // namespace
