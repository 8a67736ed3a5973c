#include "ui/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace ui {
namespace {

const QString kBoxTitle = QStringLiteral("Décodeur Télétexte");

// A fresh dialog each time, so the name field is empty. Qt's own dialog is used rather than the
// desktop's: its name filters ignore case, so page.btx and PAGE.BTX are both listed.
std::optional<QString> AskFileName(QWidget* parent, const FileDialogSetup& setup,
                                   QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setWindowTitle(mode == QFileDialog::AcceptOpen ? QStringLiteral("Ouvrir")
                                                        : QStringLiteral("Sauver"));
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilter(setup.filter);
  dialog.setDefaultSuffix(setup.defaultSuffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

}  // namespace

void ScreenDialogs::Warning(QWidget* parent, const QString& text) {
  QMessageBox::warning(parent, kBoxTitle, text, QMessageBox::Ok);
}

void ScreenDialogs::Error(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, kBoxTitle, text, QMessageBox::Ok);
}

void ScreenDialogs::Information(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

std::optional<QString> ScreenDialogs::OpenFileName(QWidget* parent, const FileDialogSetup& setup) {
  return AskFileName(parent, setup, QFileDialog::AcceptOpen);
}

std::optional<QString> ScreenDialogs::SaveFileName(QWidget* parent, const FileDialogSetup& setup) {
  return AskFileName(parent, setup, QFileDialog::AcceptSave);
}

}  // namespace ui
