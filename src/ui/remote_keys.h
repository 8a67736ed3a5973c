#pragma once

#include <QString>
#include <Qt>

namespace ui {

// What a key of the remote control asks for.
enum class RemoteAction {
  kNone,
  kPage,  // the three digits typed make a page number
  kNextPage,
  kPreviousPage,
  kNextSubpage,
  kPreviousSubpage,
  kHold,
  kBack,
  kForward,
  kReveal,
  kLink,  // a FASTEXT key: the link numbered `page` (0-3 the coloured keys, 5 the index)
};

struct RemoteCommand {
  RemoteAction action = RemoteAction::kNone;
  int page = 0;  // with kPage; with kLink, the link's number
};

// The keyboard as a television's remote control: three digits ask for a page (the first one 1-8,
// so the number is 100-899; others start nothing), + or Up and - or Down the next and previous
// page, Page Down and Page Up the next and previous subpage, H hold, Alt+Left or Backspace back
// and Alt+Right forward through the pages viewed, R reveal, F1-F4 the red, green, yellow and cyan
// FASTEXT keys and F5 the index key. Any other key leaves digits typed so far as they are.
class RemoteKeys {
 public:
  RemoteCommand Press(int key, Qt::KeyboardModifiers modifiers);
  // The digits of a page number being typed, for the window to show.
  const QString& Typed() const { return typed_; }

 private:
  QString typed_;
};

}  // namespace ui
