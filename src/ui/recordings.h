#pragma once

class QWidget;

namespace ui {

class Dialogs;
class SourceTuner;

// "Ouvrir un enregistrement…", "Ouvrir un dossier de pages TTI…" and "Service de démonstration":
// the emulated decoder tuned to another source, when there is a tuner (the emulated decoder's).
class Recordings {
 public:
  // Both references outlive the commands.
  Recordings(Dialogs& dialogs, QWidget& window) : dialogs_(dialogs), window_(window) {}

  // Owned by the caller, outliving the commands; null without an emulated decoder.
  void SetTuner(SourceTuner* tuner) { tuner_ = tuner; }

  // Each is true once the decoder has been tuned to the source chosen.
  bool OpenRecording();
  bool OpenFolder();
  bool TuneDemoService();

 private:
  Dialogs& dialogs_;
  QWidget& window_;
  SourceTuner* tuner_ = nullptr;
};

}  // namespace ui
