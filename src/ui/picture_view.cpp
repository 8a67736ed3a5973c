#include "ui/picture_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/picture_image.h"

namespace ui {

PictureView::PictureView(const view::Picture& picture, QWidget* parent)
    : QWidget(parent), picture_(picture) {}

void PictureView::paintEvent(QPaintEvent* /*event*/) {
  if (picture_.IsNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, ImageOf(picture_));
}

void PictureView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (onMousePress) onMousePress(at.x(), at.y());
  event->accept();
}

}  // namespace ui
