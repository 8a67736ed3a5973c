#include "ui/page_box.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <algorithm>

#include "page/page_state.h"
#include "teletext/page_number.h"

namespace ui {
namespace {

constexpr int kMaxCharacters = 3;

bool IsEditingKey(int key) {
  switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
      return true;
    default:
      return false;
  }
}

}  // namespace

int ReadPageText(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  return ok ? value : page::kFirstPage;
}

PageBox::PageBox(QWidget* parent) : QAbstractSpinBox(parent) {
  lineEdit()->setMaxLength(kMaxCharacters);
  SetValue(page::kFirstPage);
}

int PageBox::Value() const {
  return std::clamp(ReadPageText(text()), page::kFirstPage, page::kLastPage);
}

void PageBox::SetValue(int pageNumber) {
  lineEdit()->setText(QString::number(std::clamp(pageNumber, page::kFirstPage, page::kLastPage)));
}

int PageBox::HeaderPage() const {
  bool digits = false;
  const int named = text().toInt(&digits, 16);
  return digits && teletext::IsHeaderPage(named) ? named : teletext::HeaderPage(Value());
}

void PageBox::ShowPageName(const QString& name) {
  lineEdit()->setText(name);
}

void PageBox::stepBy(int steps) {
  SetValue(Value() + steps);
}

QAbstractSpinBox::StepEnabled PageBox::stepEnabled() const {
  StepEnabled enabled = StepNone;
  if (Value() < page::kLastPage) enabled |= StepUpEnabled;
  if (Value() > page::kFirstPage) enabled |= StepDownEnabled;
  return enabled;
}

QValidator::State PageBox::validate(QString& input, int& /*pos*/) const {
  if (input.size() > kMaxCharacters) return QValidator::Invalid;
  const bool allAccepted =
      std::all_of(input.cbegin(), input.cend(), [this](QChar c) { return IsAcceptedCharacter(c); });
  if (allAccepted) return QValidator::Acceptable;
  // What is left of a hexadecimal page name the window showed.
  const bool hexadecimal = std::all_of(input.cbegin(), input.cend(), [this](QChar c) {
    return IsAcceptedCharacter(c) || (c >= u'A' && c <= u'F');
  });
  return hexadecimal ? QValidator::Intermediate : QValidator::Invalid;
}

bool PageBox::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    const QList<QAction*> actions = window()->findChildren<QAction*>();
    if (std::any_of(actions.cbegin(), actions.cend(),
                    [&](const QAction* action) { return action->shortcut() == pressed; })) {
      event->ignore();
      return true;
    }
  }
  return QAbstractSpinBox::event(event);
}

void PageBox::keyPressEvent(QKeyEvent* event) {
  const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool isShortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
  const QString typed = event->text();
  const bool refusedText = !isShortcut && !IsEditingKey(event->key()) && !typed.isEmpty() &&
                           !std::all_of(typed.cbegin(), typed.cend(),
                                        [this](QChar c) { return IsAcceptedCharacter(c); });
  if (isEnter || refusedText) {
    QApplication::beep();
    event->accept();
    return;
  }
  QAbstractSpinBox::keyPressEvent(event);
}

void PageBox::focusOutEvent(QFocusEvent* event) {
  QAbstractSpinBox::focusOutEvent(event);
  SetValue(Value());
}

bool PageBox::IsAcceptedCharacter(QChar character) const {
  return (character >= u'0' && character <= u'9') || character == u'+' || character == u'-' ||
         character == locale().decimalPoint().front();
}

}  // namespace ui
