#pragma once

#include <QAbstractSpinBox>
#include <QString>

namespace ui {

// A page-number spin box (100-899). The user may type at most three characters among digits,
// "+", "-" and the decimal separator; any other character, and Enter, is refused with a beep.
// Writing the box and leaving it clamp the value into 100-899. Text that is not a whole number
// reads as 100. A key its window's menus have as a shortcut goes to the menus, even where the
// platform binds it to a line motion (Ctrl+E, end of line, on X11).
class PageBox : public QAbstractSpinBox {
  Q_OBJECT

 public:
  explicit PageBox(QWidget* parent = nullptr);

  // The value as the decoder may be asked for it: the text read as a whole number (100 when it
  // is not one), clamped into 100-899 even before the box is left, so a half-typed 950 or -5
  // never reaches the decoder as a page request.
  int Value() const;
  // Clamps into 100-899 and shows the result.
  void SetValue(int pageNumber);
  // Shows a page the box cannot ask for, a hexadecimal one ("1F0") shown from the page cache;
  // its Value() is then 100, as for any text that is not a number. Its letters can be deleted
  // but not typed.
  void ShowPageName(const QString& name);

  // The page shown, as its header sends it: the box's digits are the header's ("123" is 0x123,
  // "1F0" is 0x1F0, which Value() reads as 100).
  int HeaderPage() const;

  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
  QValidator::State validate(QString& input, int& pos) const override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool IsAcceptedCharacter(QChar character) const;
};

// The text of a page box read as a whole number in base 10 (a leading "+" or "-" allowed);
// 100 when it is not one. No range check.
int ReadPageText(const QString& text);

}  // namespace ui
