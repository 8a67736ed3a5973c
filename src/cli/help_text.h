#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/option.h"

namespace cli {

// The options as teletexte's --help has always listed them, in the toolkit's layout: names and
// values as "--source <FICHIER>", each help wrapped afresh beside them within 79 columns.
std::string WrappedOptionRows(const OptionTable& table);

// The options named, in that order, as teletexte-capture's help lists them: names and values as
// "--source FICHIER" in a column of 25, each help broken where its text breaks.
std::string BrokenOptionRows(const OptionTable& table, const std::vector<std::string>& names);

// A help text made from parts (a list of formats…) broken between words into the lines of that
// layout's help column, as its fixed texts are written by hand.
std::string BrokenBetweenWords(std::string_view text);

}  // namespace cli
