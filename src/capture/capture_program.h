#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace capture {

inline constexpr int kEverythingCaptured = 0;
inline constexpr int kPagesMissing = 1;
inline constexpr int kUsageOrSourceError = 2;

struct ProgramSurroundings {
  std::ostream& out;      // help, version, summary
  std::ostream& err;      // progress and errors
  bool terminal = false;  // err is a terminal: draw a progress bar
  // True once the user asked the capture to stop (Ctrl-C): what was captured is still written.
  std::function<bool()> interrupted = [] { return false; };
};

// The whole teletexte-capture program but its main: the command line after the program's name,
// and the exit status.
int RunCaptureProgram(const std::vector<std::string>& arguments,
                      const ProgramSurroundings& surroundings);

}  // namespace capture
