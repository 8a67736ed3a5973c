#pragma once

#include <functional>

class QMainWindow;
class QMenu;
class QWidget;

namespace ui {

class Dialogs;
class PagePicture;
class PictureView;
class ZoomFit;
struct DisplayOptions;

// The "Zoom" menu and the window laid out at the zoom: fixed at its size, or fitted to the
// window ("Ajuster à la fenêtre") with the zoom following the window's size; a zoom too large for
// the screen is shrunk, saying so. It writes the options' zoom; the rest it only reads.
class PictureZoom {
 public:
  // `onFollowed` is called when the window's size has changed the zoom. All references outlive
  // the zoom.
  PictureZoom(QMainWindow& window, QWidget& client, PictureView& view, QMenu& menu,
              DisplayOptions& display, PagePicture& picture, Dialogs& dialogs,
              std::function<void()> onFollowed);

  // Lays the window out for the options' zoom and fit.
  void Apply();
  // A zoom chosen in the menu.
  void Choose(int zoom);
  // The fit chosen in the options, with the maximize button it gives the window.
  void ApplyFit();

 private:
  // The zoom shown, chosen or followed, checked in the menu.
  void SetZoom(int zoom);
  // Shrinks a zoom too large for the screen the window is on, saying so.
  void FitZoomToScreen();

  QMainWindow& window_;
  QMenu& menu_;
  DisplayOptions& display_;
  PagePicture& picture_;
  Dialogs& dialogs_;
  ZoomFit* fit_;
};

}  // namespace ui
