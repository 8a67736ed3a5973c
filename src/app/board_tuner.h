#pragma once

#include <filesystem>
#include <string>

#include "chip/emulated_driver.h"
#include "ui/source_tuner.h"

// The window's way to change the emulated board's source: recordings are opened as on the
// command line (the same formats, the same messages), the demo service is built afresh.
class BoardTuner : public ui::SourceTuner {
 public:
  BoardTuner(chip::EmulatedDriver& board, int packetsPerSecond)
      : board_(board), packetsPerSecond_(packetsPerSecond) {}

  std::string TuneRecording(const std::filesystem::path& recording) override;
  void TuneDemoService() override;

 private:
  chip::EmulatedDriver& board_;
  int packetsPerSecond_;
};
