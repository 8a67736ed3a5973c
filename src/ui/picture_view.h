#pragma once

#include <QWidget>
#include <functional>

#include "view/picture.h"

namespace ui {

// Shows a picture from the top-left corner, each of its pixels as a square of zoom x zoom
// (no smoothing), clipped to the control, and reports mouse presses in picture pixels. The picture
// is owned by whoever draws it; call update() after it changes.
class PictureView : public QWidget {
  Q_OBJECT

 public:
  explicit PictureView(QWidget* parent = nullptr) : QWidget(parent) {}

  // Called with the press position for a press of any button, with any modifier keys.
  std::function<void(int x, int y)> onMousePress;
  // Called for a key pressed while the picture has the focus; true when it was used.
  std::function<bool(int key, Qt::KeyboardModifiers modifiers)> onKeyPress;

  void SetZoom(int zoom);
  // The picture shown, and one already drawn at the zoom, shown in place of the picture enlarged
  // whenever it has that size: the television picture with its text rounded. Both outlive the
  // control; nothing is shown before they are given.
  void SetPictures(const view::Picture& picture, const view::Picture& zoomed) {
    picture_ = &picture;
    zoomed_ = &zoomed;
  }
  int Zoom() const { return zoom_; }
  // Repaints the picture's rectangle (picture pixels) only.
  void UpdatePictureRect(int x, int y, int width, int height);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const view::Picture* picture_ = nullptr;
  const view::Picture* zoomed_ = nullptr;
  int zoom_ = 1;
};

}  // namespace ui
