#pragma once

#include <string>
#include <vector>

#include "cli/option.h"

namespace cli {

// The options as teletexte's --help has always listed them, in the toolkit's layout: names and
// values as "--source <FICHIER>", each help wrapped afresh beside them within 79 columns.
std::string WrappedOptionRows(const OptionTable& table);

// The options named, in that order, as teletexte-capture's help lists them: names and values as
// "--source FICHIER" in a column of 25, each help broken where its text breaks.
std::string BrokenOptionRows(const OptionTable& table, const std::vector<std::string>& names);

}  // namespace cli
