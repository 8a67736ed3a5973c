#pragma once

#include <filesystem>
#include <string>

namespace ui {

// The emulated decoder's source, which the window may change while it runs; there is none with a
// real decoder or without one.
class SourceTuner {
 public:
  virtual ~SourceTuner() = default;

  // Feeds the decoder from a recording (FILE, or FILE.ts:PID for one of its teletext streams):
  // empty on success, else the French reason, naming the file.
  virtual std::string TuneRecording(const std::filesystem::path& recording) = 0;
  // Back to the built-in service.
  virtual void TuneDemoService() = 0;
};

}  // namespace ui
