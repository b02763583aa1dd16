#include "platform/qt/qt_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include "platform/qt/native_text.h"

namespace tunevine {

namespace {

QMessageBox::StandardButton qtButton(TButton button) {
  switch (button) {
    case TButton::ok:
      return QMessageBox::Ok;
    case TButton::yes:
      return QMessageBox::Yes;
    case TButton::no:
      return QMessageBox::No;
    case TButton::cancel:
      return QMessageBox::Cancel;
  }
  return QMessageBox::NoButton;
}

QStringList nameFilters(const TFileDialogSettings& settings) {
  QStringList filters;
  for (const TFileFilter& filter : settings.filters) filters << qtNameFilter(filter);
  return filters;
}

}  // namespace

QString qtNameFilter(const TFileFilter& filter) {
  QString patterns = QString::fromStdString(filter.patterns);
  patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
  patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
  const QString label = QString::fromStdString(filter.label);
  if (label.endsWith(QLatin1Char(')'))) {
    // Qt takes the patterns from the final brackets; give it the real ones in that place.
    const qsizetype open = label.lastIndexOf(QLatin1Char('('));
    if (open >= 0) return label.left(open) + QLatin1Char('(') + patterns + QLatin1Char(')');
  }
  return label + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

TButton TQtDialogs::messageBox(const TMessageBox& box) {
  QMessageBox::StandardButtons buttons;
  for (TButton b : box.buttons) buttons |= qtButton(b);
  QMessageBox dialog(box.icon == TBoxIcon::error ? QMessageBox::Critical : QMessageBox::Question,
                     QString::fromStdString(box.caption), displayText(box.text), buttons, owner_);
  dialog.setDefaultButton(qtButton(box.defaultButton));
  const TButton escape = escapeButtonOf(box);
  dialog.setEscapeButton(qtButton(escape));
  const int result = dialog.exec();
  for (TButton b : box.buttons) {
    if (result == qtButton(b)) return b;
  }
  return escape;
}

std::vector<std::string> TQtDialogs::openFiles(const TFileDialogSettings& settings) {
  QFileDialog dialog(owner_);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Qt has no mode for several names that need not exist; one name may be typed freely.
  dialog.setFileMode(settings.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
  dialog.setNameFilters(nameFilters(settings));
  if (!settings.startFolder.empty()) dialog.setDirectory(pathToQString(settings.startFolder));
  if (!settings.fileName.empty()) dialog.selectFile(pathToQString(settings.fileName));
  if (dialog.exec() != QDialog::Accepted) return {};
  std::vector<std::string> names;
  for (const QString& name : dialog.selectedFiles()) names.push_back(pathFromQString(name));
  return names;
}

std::optional<std::string> TQtDialogs::saveFile(const TFileDialogSettings& settings) {
  QFileDialog dialog(owner_);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The program asks about an existing file itself, and adds no extension.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setDefaultSuffix(QString());
  dialog.setNameFilters(nameFilters(settings));
  if (!settings.startFolder.empty()) dialog.setDirectory(pathToQString(settings.startFolder));
  if (!settings.fileName.empty()) dialog.selectFile(pathToQString(settings.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return pathFromQString(dialog.selectedFiles().front());
}

std::optional<std::string> TQtDialogs::selectfolder(const std::string& title) {
  const QString folder = QFileDialog::getExistingDirectory(owner_, displayText(title), QString());
  if (folder.isEmpty()) return std::nullopt;
  return pathFromQString(folder);
}

}  // namespace tunevine
