#pragma once

#include <optional>
#include <string>

#include "cli/option.h"

namespace cli {

// The options both programs have, written once.
Option HelpOption();
Option VersionOption();  // typed -v too; teletexte-capture takes off the letter
Option SourceOption();
Option BusOption();
// Bus faults on the emulated board; the value is checked as chip::ParseBusFaults reads it.
Option FaultsOption();

// A whole number written in full between least and most, as options take them.
std::optional<int> WholeNumber(const std::string& text, int least, int most);
// A check refusing what WholeNumber does not read, with the message given.
ValueCheck WholeNumberCheck(int least, int most, std::string refusal);

}  // namespace cli
