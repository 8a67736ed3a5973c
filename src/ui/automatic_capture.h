#pragma once

#include <QString>
#include <array>
#include <functional>

#include "decoder/decoder.h"
#include "decoder/range_capture.h"
#include "page/page_state.h"

class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace ui {

class BusStatus;
class Dialogs;
class PageBox;

// "Capture automatique": the pages from "Page début" to "Fin" saved one after the other into
// files named from "Vers", the page box stepping through them. While it runs it owns the chip:
// the page box, "Chercher" and "100" are locked, and live viewing and the harvest hold back.
class AutomaticCapture {
 public:
  // The window's controls the capture works with.
  struct Controls {
    PageBox& pageBox;
    PageBox& firstPage;
    PageBox& lastPage;
    QLineEdit& fileStart;
    QPushButton& startStop;
    // Locked while a capture runs: the page box, "Chercher" and "100".
    std::array<QWidget*, 3> pageChoice;
  };

  // Its poll timer is a child of `window`; `sayNote` puts its progress, then what it did, in the
  // window's title. All references outlive the capture.
  AutomaticCapture(decoder::Decoder& decoder, const page::PageState& state,
                   const Controls& controls, BusStatus& bus, Dialogs& dialogs, QWidget& window,
                   std::function<void(const QString&)> sayNote);

  QTimer* Timer() const { return timer_; }
  // Whether a capture runs: the one query for whether it owns the chip.
  bool OwnsChip() const;

  void Start();
  void Stop();
  // A tick of the poll timer.
  void Poll();

 private:
  void SetPageChoiceEnabled(bool enabled);
  void ShowProgress();

  decoder::RangeCapture capture_;
  Controls controls_;
  BusStatus& bus_;
  Dialogs& dialogs_;
  QWidget& window_;
  std::function<void(const QString&)> sayNote_;
  QTimer* timer_;
  // A poll's error box is open; its own event loop keeps delivering the timer's ticks.
  bool pollErrorShown_ = false;
};

}  // namespace ui
