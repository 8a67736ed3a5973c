#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chip/board_factory.h"

// What teletexte's command line asks for.
struct TeletexteOptions {
  chip::BoardChoice board;
  chip::BoardShape shape;
  bool television = false;
  bool live = false;
  std::optional<int> zoom;
};

struct TeletexteCommandLine {
  TeletexteOptions options;
  bool help = false;
  bool version = false;
  // What is wrong with the command line, in French; empty when nothing.
  std::string error;
};

// The command line after the program's name.
TeletexteCommandLine ParseTeletexteArguments(const std::vector<std::string>& arguments);

// What --help prints.
std::string TeletexteHelp();
