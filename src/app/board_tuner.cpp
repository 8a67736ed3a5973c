#include "app/board_tuner.h"

#include <utility>

#include "teletext/demo_service.h"
#include "teletext/open_source.h"

std::string BoardTuner::TuneRecording(const std::filesystem::path& recording) {
  teletext::OpenedSource opened = teletext::OpenSource(recording, packetsPerSecond_);
  if (!opened.source) return opened.error;
  board_.ChangeSource(std::move(opened.source));
  return {};
}

void BoardTuner::TuneDemoService() {
  board_.ChangeSource(teletext::MakeDemoService());
}
