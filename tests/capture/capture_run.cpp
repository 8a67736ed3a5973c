#include "capture_run.h"

#include <algorithm>
#include <functional>
#include <regex>
#include <sstream>

#include "capture/capture_program.h"
#include "capture/capture_run.h"

namespace capturetest {

namespace {

ProgramRun Run(
    const std::vector<std::string>& arguments, unsigned writers, bool fixedStart,
    std::function<bool()> interrupted = [] { return false; }) {
  std::ostringstream out;
  std::ostringstream err;
  capture::ProgramSurroundings surroundings{out, err};
  surroundings.interrupted = std::move(interrupted);
  surroundings.writers = writers;
  if (fixedStart)
    surroundings.now = [] {
      return std::chrono::system_clock::time_point(std::chrono::seconds(1797366852));
    };
  ProgramRun run;
  run.status = capture::RunCaptureProgram(arguments, surroundings);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& arguments) {
  return Run(arguments, 0, false);
}

ProgramRun RunProgramWithWriters(const std::vector<std::string>& arguments, unsigned writers) {
  return Run(arguments, writers, true);
}

ProgramRun RunProgramWithin(const std::vector<std::string>& arguments,
                            std::chrono::seconds emulated) {
  // The capture asks once a step of its emulated clock.
  long long steps = emulated / capture::CaptureRun::kStep;
  return Run(arguments, 0, false, [steps]() mutable { return --steps < 0; });
}

long long EmulatedSeconds(const ProgramRun& run) {
  static const std::regex kTime(" en ([0-9]+) s d'émission");
  std::smatch match;
  if (!std::regex_search(run.out, match, kTime)) return -1;
  return std::stoll(match[1]);
}

std::filesystem::path RunFolder(const std::filesystem::path& out) {
  std::filesystem::path folder;
  for (const auto& entry : std::filesystem::directory_iterator(out)) {
    if (!entry.is_directory()) continue;
    if (!folder.empty()) return {};
    folder = entry.path();
  }
  return folder;
}

std::vector<std::string> FilesEndingWith(const std::filesystem::path& folder,
                                         const std::string& extension) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(extension)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace capturetest
