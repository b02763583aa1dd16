#include "platform/qt/qt_dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QStringList>

#include "platform/qt/native_text.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/typed_names_file_dialog.h"

namespace tunevine {

namespace {

QStringList nameFilters(const TFileDialogSettings& settings) {
  QStringList filters;
  for (const TFileFilter& filter : settings.filters) filters << qtNameFilter(filter);
  return filters;
}

// Shows the dialog with the filters, folder and name asked for; true when confirmed.
bool runFileDialog(QFileDialog& dialog, const TFileDialogSettings& settings) {
  dialog.setNameFilters(nameFilters(settings));
  if (!settings.startFolder.empty()) dialog.setDirectory(pathToQString(settings.startFolder));
  if (!settings.fileName.empty()) dialog.selectFile(pathToQString(settings.fileName));
  return dialog.exec() == QDialog::Accepted;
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
  return TQtMessageBox(box, owner_).ask();
}

std::vector<std::string> TQtDialogs::openFiles(const TFileDialogSettings& settings) {
  QStringList chosen;
  if (settings.multiSelect) {
    TTypedNamesFileDialog dialog(owner_);
    if (runFileDialog(dialog, settings)) chosen = dialog.chosenFiles();
  } else {
    // One name, which may be typed freely.
    QFileDialog dialog(owner_);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (runFileDialog(dialog, settings)) chosen = dialog.selectedFiles();
  }
  std::vector<std::string> names;
  for (const QString& name : chosen) names.push_back(pathFromQString(name));
  return names;
}

std::optional<std::string> TQtDialogs::saveFile(const TFileDialogSettings& settings) {
  QFileDialog dialog(owner_);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The program asks about an existing file itself, and adds no extension.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setDefaultSuffix(QString());
  QCheckBox* check = nullptr;
  if (settings.checkBox && !settings.checkBoxCaption.empty()) {
    // Qt's own dialog, the one that takes a widget of ours.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
      check = new QCheckBox(displayText(settings.checkBoxCaption), &dialog);
      check->setObjectName(QStringLiteral("saveDialogCheckBox"));
      check->setChecked(*settings.checkBox);
      grid->addWidget(check, grid->rowCount(), 0, 1, -1);
    }
  }
  if (!runFileDialog(dialog, settings) || dialog.selectedFiles().isEmpty()) return std::nullopt;
  if (check) *settings.checkBox = check->isChecked();
  return pathFromQString(dialog.selectedFiles().front());
}

std::optional<std::size_t> TQtDialogs::chooseItem(const TItemChoice& choice) {
  QStringList items;
  for (const std::string& item : choice.items) items << displayText(item);
  QInputDialog dialog(owner_);
  dialog.setWindowTitle(displayText(choice.caption));
  dialog.setLabelText(displayText(choice.label));
  dialog.setComboBoxItems(items);
  dialog.setComboBoxEditable(false);
  if (choice.current < choice.items.size()) {
    dialog.setTextValue(items[static_cast<qsizetype>(choice.current)]);
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const qsizetype chosen = items.indexOf(dialog.textValue());
  if (chosen < 0) return std::nullopt;
  return static_cast<std::size_t>(chosen);
}

std::optional<std::string> TQtDialogs::selectfolder(const std::string& title) {
  return selectfolderAt(title, {});
}

std::optional<std::string> TQtDialogs::selectfolderAt(const std::string& title,
                                                      const std::string& startFolder) {
  // Without a folder of the user's own, the browser opens at the top of the user's files,
  // not where Qt's dialogs were last nor in the current folder, which the folder walk moves.
  const QString start = startFolder.empty() || !QDir(pathToQString(startFolder)).exists()
                            ? QDir::homePath()
                            : pathToQString(startFolder);
  const QString folder = QFileDialog::getExistingDirectory(owner_, displayText(title), start);
  if (folder.isEmpty()) return std::nullopt;
  return pathFromQString(folder);
}

}  // namespace tunevine
