#pragma once

#include <QWidget>
#include <functional>

#include "view/picture.h"

namespace ui {

// Shows a picture at 1:1 from the top-left corner, clipped to the control, and reports mouse
// presses in picture pixels. The picture is owned by the window; call update() after it changes.
class PictureView : public QWidget {
  Q_OBJECT

 public:
  explicit PictureView(const view::Picture& picture, QWidget* parent = nullptr);

  // Called with the press position for a press of any button, with any modifier keys.
  std::function<void(int x, int y)> onMousePress;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  const view::Picture& picture_;
};

}  // namespace ui
