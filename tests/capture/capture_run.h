#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace capturetest {

// What one run of the program gave.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

ProgramRun RunProgram(const std::vector<std::string>& arguments);
// With the threads writing the archive given, and the capture started at a fixed time so that
// two runs write the same names and bytes.
ProgramRun RunProgramWithWriters(const std::vector<std::string>& arguments, unsigned writers);

// Stopped as Ctrl-C would stop it once `emulated` of broadcast has gone by, however the capture
// would end by itself: a capture that would not end fails its test instead of hanging it.
ProgramRun RunProgramWithin(const std::vector<std::string>& arguments,
                            std::chrono::seconds emulated);

// The broadcast time a run on the emulated decoder took, from its summary ("en 80 s
// d'émission"); -1 when the summary does not say.
long long EmulatedSeconds(const ProgramRun& run);

// The folder a run made inside `out`: the only one there (empty path when there is none).
std::filesystem::path RunFolder(const std::filesystem::path& out);

// The files of a folder with this extension, names only.
std::vector<std::string> FilesEndingWith(const std::filesystem::path& folder,
                                         const std::string& extension);

}  // namespace capturetest
