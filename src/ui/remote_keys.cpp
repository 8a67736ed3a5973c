#include "ui/remote_keys.h"

namespace ui {
namespace {

// X/27/0 sends the four coloured keys' links, then one the television may use as it likes, then
// the index.
constexpr int kIndexLink = 5;

}  // namespace

RemoteCommand RemoteKeys::Press(int key, Qt::KeyboardModifiers modifiers) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9 && !(modifiers & Qt::AltModifier)) {
    const int digit = key - Qt::Key_0;
    if (typed_.isEmpty() && (digit < 1 || digit > 8)) return {};
    typed_ += QChar(u'0' + digit);
    if (typed_.size() < 3) return {};
    const int page = typed_.toInt();
    typed_.clear();
    return {RemoteAction::kPage, page};
  }
  const bool alt = modifiers & Qt::AltModifier;
  switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Up:
      return {RemoteAction::kNextPage};
    case Qt::Key_Minus:
    case Qt::Key_Down:
      return {RemoteAction::kPreviousPage};
    case Qt::Key_PageDown:
      return {RemoteAction::kNextSubpage};
    case Qt::Key_PageUp:
      return {RemoteAction::kPreviousSubpage};
    case Qt::Key_H:
      return {RemoteAction::kHold};
    case Qt::Key_Backspace:
      return {RemoteAction::kBack};
    case Qt::Key_Left:
      return alt ? RemoteCommand{RemoteAction::kBack} : RemoteCommand{};
    case Qt::Key_Right:
      return alt ? RemoteCommand{RemoteAction::kForward} : RemoteCommand{};
    case Qt::Key_R:
      return {RemoteAction::kReveal};
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
      return {RemoteAction::kLink, key - Qt::Key_F1};
    case Qt::Key_F5:
      return {RemoteAction::kLink, kIndexLink};
    default:
      return {};
  }
}

}  // namespace ui
