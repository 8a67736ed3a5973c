#pragma once

#include <chrono>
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
  // The calendar's time when the capture starts: its times and names count from it.
  std::function<std::chrono::system_clock::time_point()> now = [] {
    return std::chrono::system_clock::now();
  };
  // Threads writing the archive's files at once; 0: one per core, at most 8.
  unsigned writers = 0;
};

// The whole teletexte-capture program but its main: the command line after the program's name,
// and the exit status.
int RunCaptureProgram(const std::vector<std::string>& arguments,
                      const ProgramSurroundings& surroundings);

}  // namespace capture
