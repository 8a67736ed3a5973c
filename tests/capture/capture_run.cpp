#include "capture_run.h"

#include <algorithm>
#include <sstream>

#include "capture/capture_program.h"

namespace capturetest {

ProgramRun RunProgram(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  ProgramRun run;
  run.status = capture::RunCaptureProgram(arguments, {out, err, false, [] { return false; }});
  run.out = out.str();
  run.err = err.str();
  return run;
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
