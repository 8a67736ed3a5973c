#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chip/board_factory.h"
#include "cli/command_line.h"

// What teletexte's command line asks for.
struct TeletexteOptions {
  chip::BoardChoice board;
  chip::BoardShape shape;
  bool television = false;
  bool live = false;
  std::optional<int> zoom;
};

using TeletexteCommandLine = cli::ParsedCommandLine<TeletexteOptions>;

// The command line after the program's name.
TeletexteCommandLine ParseTeletexteArguments(const std::vector<std::string>& arguments);

// What --help prints.
std::string TeletexteHelp();
