#include "capture_run.h"

#include <algorithm>
#include <sstream>

#include "capture/capture_program.h"

namespace capturetest {

namespace {

ProgramRun Run(const std::vector<std::string>& arguments, unsigned writers, bool fixedStart) {
  std::ostringstream out;
  std::ostringstream err;
  capture::ProgramSurroundings surroundings{out, err};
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
