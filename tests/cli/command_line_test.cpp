// Reading a command line against a table of options: what is taken, and the exact mistakes.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/shared_options.h"

namespace {

const cli::OptionTable& Table() {
  static const cli::OptionTable table = {
      cli::HelpOption(),
      cli::VersionOption(),
      cli::SourceOption(),
      {"cold", 0, "", "Froid.", {}},
      {"rate", 'r', "N", "Cadence.", cli::WholeNumberCheck(1, 100, "--rate : de 1 à 100.")},
      {"zoom", 0, "N", "Zoom.", cli::WholeNumberCheck(1, 4, "--zoom : de 1 à 4.")},
      cli::FaultsOption(),
  };
  return table;
}

// The options as read, "name=value" in order, then the operands after "|".
std::string Taken(const cli::CommandLine& line) {
  std::string taken;
  for (const cli::GivenOption& given : line.given)
    taken += (taken.empty() ? "" : " ") + given.option->name +
             (given.option->TakesValue() ? "=" + given.value : "");
  for (const std::string& operand : line.operands) taken += " | " + operand;
  return taken;
}

struct ReadCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* taken;  // when the line is read without a mistake
  const char* error;  // else exactly this
};

class ReadCommandLine : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadCommandLine, TakesOptionsOrSaysExactlyWhatIsWrong) {
  const ReadCase& c = GetParam();
  const cli::CommandLine line = cli::ReadCommandLine(Table(), c.arguments);
  EXPECT_EQ(line.error, c.error);
  if (line.error.empty()) {
    EXPECT_EQ(Taken(line), c.taken);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadCommandLine,
    testing::Values(
        ReadCase{"Nothing", {}, "", ""},
        ReadCase{"ValueApart", {"--source", "a.t42"}, "source=a.t42", ""},
        ReadCase{"ValueJoined", {"--source=a=b.t42"}, "source=a=b.t42", ""},
        ReadCase{"EmptyValueJoined", {"--source="}, "source=", ""},
        // A value is taken as it comes, even when it looks like an option.
        ReadCase{"ValueLikeAnOption", {"--source", "--cold"}, "source=--cold", ""},
        ReadCase{"LettersRunTogether", {"-hv"}, "help version", ""},
        ReadCase{"LetterThenItsValue", {"-hr50"}, "help rate=50", ""},
        ReadCase{"LetterThenEqualsValue", {"-r=50"}, "rate=50", ""},
        ReadCase{"LetterThenValueApart", {"-hr", "50"}, "help rate=50", ""},
        ReadCase{"OperandsKeptInOrder", {"a", "--cold", "-", "b"}, "cold | a | - | b", ""},
        ReadCase{"DoubleDashEndsOptions", {"--", "--cold"}, " | --cold", ""},
        ReadCase{"Repeated", {"--rate", "5", "--rate=6"}, "rate=5 rate=6", ""},
        ReadCase{"UnknownWord", {"--bogus"}, "", "Option inconnue : --bogus."},
        ReadCase{"UnknownWithValue", {"--bogus=1"}, "", "Option inconnue : --bogus."},
        ReadCase{"UnknownLetter", {"-x"}, "", "Option inconnue : -x."},
        // Every unknown name, each once, in the order met.
        ReadCase{"SeveralUnknown",
                 {"--bogus", "-x", "--bogus", "--cold"},
                 "",
                 "Options inconnues : --bogus, -x."},
        ReadCase{"UnknownAmongLetters", {"-hqv"}, "", "Option inconnue : -q."},
        ReadCase{
            "UnknownBeforeValueMistake", {"--cold=1", "--bogus"}, "", "Option inconnue : --bogus."},
        ReadCase{"MissingValue", {"--cold", "--rate"}, "", "Valeur manquante après --rate."},
        ReadCase{"MissingValueOfALetter", {"-r"}, "", "Valeur manquante après -r."},
        ReadCase{"ValueOfASwitch", {"--cold=yes"}, "", "--cold ne prend pas de valeur."},
        ReadCase{"ValueOfALetterSwitch", {"-h=1"}, "", "-h ne prend pas de valeur."},
        ReadCase{"FirstValueMistakeCounts",
                 {"--cold=1", "--rate"},
                 "",
                 "--cold ne prend pas de valeur."}),
    [](const testing::TestParamInfo<ReadCase>& row) { return std::string(row.param.name); });

struct CheckCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* firstGiven;  // FirstRefusedValue
  const char* lastOfEach;  // FirstRefusedLastValue
};

class CheckValues : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckValues, RefusesWhatTheTableRefuses) {
  const CheckCase& c = GetParam();
  const cli::CommandLine line = cli::ReadCommandLine(Table(), c.arguments);
  ASSERT_EQ(line.error, "");
  EXPECT_EQ(line.FirstRefusedValue(), c.firstGiven);
  EXPECT_EQ(line.FirstRefusedLastValue(Table()), c.lastOfEach);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckValues,
    testing::Values(
        CheckCase{"Good", {"--rate", "100", "--zoom", "1"}, "", ""},
        CheckCase{"NotANumber", {"--rate", "5x"}, "--rate : de 1 à 100.", "--rate : de 1 à 100."},
        CheckCase{"Empty", {"--zoom="}, "--zoom : de 1 à 4.", "--zoom : de 1 à 4."},
        CheckCase{"OutOfRange", {"--zoom", "5"}, "--zoom : de 1 à 4.", "--zoom : de 1 à 4."},
        // In the order given, or in the table's order on the values that count.
        CheckCase{"OrderGivenOrTable",
                  {"--zoom", "0", "--rate", "0"},
                  "--zoom : de 1 à 4.",
                  "--rate : de 1 à 100."},
        CheckCase{"RepeatedLastCounts", {"--rate", "0", "--rate", "7"}, "--rate : de 1 à 100.", ""},
        CheckCase{"FaultsReadAsTheBusReadsThem",
                  {"--faults", "nack=0.1,noise=1"},
                  "--faults : « noise=1 » : panne inconnue (connues : nack, busy, corrupt, "
                  "unplug, stretch, seed).",
                  "--faults : « noise=1 » : panne inconnue (connues : nack, busy, corrupt, "
                  "unplug, stretch, seed)."}),
    [](const testing::TestParamInfo<CheckCase>& row) { return std::string(row.param.name); });

TEST(CommandLine, LastValueAndOperandAndHint) {
  const cli::CommandLine line =
      cli::ReadCommandLine(Table(), {"--rate", "5", "page100", "--rate", "6", "autre"});
  EXPECT_TRUE(line.Has("rate"));
  EXPECT_FALSE(line.Has("cold"));
  EXPECT_EQ(line.Last("rate"), "6");
  EXPECT_EQ(line.Last("zoom"), std::nullopt);
  EXPECT_EQ(line.UnexpectedOperand(), "Argument inattendu : « page100 ».");
  EXPECT_EQ(cli::WithHelpHint("Option inconnue : -x.", "teletexte"),
            "Option inconnue : -x.\nEssayez « teletexte --help ».");
}

}  // namespace
