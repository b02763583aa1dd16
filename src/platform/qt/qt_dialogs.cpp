#include "platform/qt/qt_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <utility>
#include <vector>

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
    case TButton::replace:
    case TButton::skip:
    case TButton::replaceAll:
    case TButton::skipAll:
      break;
  }
  return QMessageBox::NoButton;
}

// The words and place of a button Qt has no standard one for; nullptr for the others.
const char* customButtonText(TButton button, QMessageBox::ButtonRole& role) {
  switch (button) {
    case TButton::replace:
      role = QMessageBox::YesRole;
      return "Replace";
    case TButton::replaceAll:
      role = QMessageBox::YesRole;
      return "Replace all";
    case TButton::skip:
      role = QMessageBox::NoRole;
      return "Skip";
    case TButton::skipAll:
      role = QMessageBox::NoRole;
      return "Skip all";
    default:
      return nullptr;
  }
}

QStringList nameFilters(const TFileDialogSettings& settings) {
  QStringList filters;
  for (const TFileFilter& filter : settings.filters) filters << qtNameFilter(filter);
  return filters;
}

}  // namespace

QString qtNameFilter(const TFileFilter& filter) {
  QString patterns = QString::fromStdString(filter.patterns);
  patterns.replace(';', ' ');
  patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
  const QString label = QString::fromStdString(filter.label);
  if (label.endsWith(')')) {
    // Qt takes the patterns from the final brackets; give it the real ones in that place.
    const qsizetype open = label.lastIndexOf('(');
    if (open >= 0) return label.left(open) + '(' + patterns + ')';
  }
  return label + QStringLiteral(" (") + patterns + ')';
}

TButton TQtDialogs::messageBox(const TMessageBox& box) {
  QMessageBox::StandardButtons buttons;
  for (TButton b : box.buttons) buttons |= qtButton(b);
  QMessageBox dialog(box.icon == TBoxIcon::error ? QMessageBox::Critical : QMessageBox::Question,
                     QString::fromStdString(box.caption), displayText(box.text), buttons, owner_);
  std::vector<std::pair<TButton, QAbstractButton*>> shown;
  for (TButton b : box.buttons) {
    QMessageBox::ButtonRole role = QMessageBox::NoRole;
    const char* text = customButtonText(b, role);
    shown.emplace_back(b, text ? dialog.addButton(QString::fromUtf8(text), role)
                               : dialog.button(qtButton(b)));
  }
  const auto widgetOf = [&shown](TButton b) -> QAbstractButton* {
    for (const auto& [button, widget] : shown) {
      if (button == b) return widget;
    }
    return nullptr;
  };
  if (auto* button = qobject_cast<QPushButton*>(widgetOf(box.defaultButton))) {
    dialog.setDefaultButton(button);
  }
  const TButton escape = escapeButtonOf(box);
  if (QAbstractButton* button = widgetOf(escape)) dialog.setEscapeButton(button);
  dialog.exec();
  for (const auto& [button, widget] : shown) {
    if (widget && dialog.clickedButton() == widget) return button;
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
