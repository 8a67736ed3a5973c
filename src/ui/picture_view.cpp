#include "ui/picture_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/picture_image.h"

namespace ui {

void PictureView::SetZoom(int zoom) {
  zoom_ = zoom;
  update();
}

void PictureView::UpdatePictureRect(int x, int y, int width, int height) {
  update(x * zoom_, y * zoom_, width * zoom_, height * zoom_);
}

void PictureView::paintEvent(QPaintEvent* /*event*/) {
  if (picture_ == nullptr || picture_->IsNull()) return;
  QPainter painter(this);
  if (zoomed_ != nullptr && zoom_ > 1 && zoomed_->Width() == picture_->Width() * zoom_ &&
      zoomed_->Height() == picture_->Height() * zoom_) {
    painter.drawImage(QPoint(0, 0), ImageOf(*zoomed_));
    return;
  }
  // Without smooth transformation the painter repeats pixels: whole squares, no blur.
  painter.drawImage(QRect(0, 0, picture_->Width() * zoom_, picture_->Height() * zoom_),
                    ImageOf(*picture_));
}

void PictureView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (onMousePress) onMousePress(at.x() / zoom_, at.y() / zoom_);
  event->accept();
}

void PictureView::keyPressEvent(QKeyEvent* event) {
  if (onKeyPress && onKeyPress(event->key(), event->modifiers())) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace ui
