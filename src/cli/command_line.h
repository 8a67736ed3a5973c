#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/option.h"

namespace cli {

// One option as it was given, with its value (empty for a switch).
struct GivenOption {
  const Option* option;
  std::string value;
};

// A command line read against a table of options, which must outlive it. Options come as
// --name, --name=value, --name value, and letters run together (-hv) up to one taking a value;
// "--" ends them.
struct CommandLine {
  std::vector<GivenOption> given;     // in the order given
  std::vector<std::string> operands;  // what is no option
  // Unknown options (all of them), or else the first value missing or given to a switch; empty
  // when none.
  std::string error;

  bool Has(std::string_view name) const;
  // The value given last, as a repeated option's last word counts.
  std::optional<std::string> Last(std::string_view name) const;
  // What the checks of the values given say first, in the order given.
  std::string FirstRefusedValue() const;
  // What the checks say of each option's last value, in the order of the table.
  std::string FirstRefusedLastValue(const OptionTable& table) const;
  // The first operand refused, or empty when there is none.
  std::string UnexpectedOperand() const;
};

// What a program takes from its command line: its options, or the help or version asked for, or
// what is wrong.
template <typename Options>
struct ParsedCommandLine {
  Options options;
  bool help = false;
  bool version = false;
  // What is wrong with the command line, in French; empty when nothing.
  std::string error;
};

// The command line after the program's name.
CommandLine ReadCommandLine(const OptionTable& table, const std::vector<std::string>& arguments);

// A mistake as the programs report it, with the way to their help.
std::string WithHelpHint(const std::string& mistake, const std::string& program);

}  // namespace cli
