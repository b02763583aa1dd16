/*
 * Lets an open dialog accept typed names that do not exist yet. A change of the name field or of
 * the Open button's enabled state leads to enableOpenForTypedNames, which turns the button back on
 * while a name is typed. accept() then either leaves the choice to Qt or stores the typed names in
 * typedChoice_, which chosenFiles() prefers to Qt's selection.
 */
#include "platform/qt/typed_names_file_dialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <algorithm>

namespace tunevine {

TTypedNamesFileDialog::TTypedNamesFileDialog(QWidget* parent) : QFileDialog(parent) {
  // A desktop's own dialog would not run accept() below.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::ExistingFiles);
  // Both children are looked up by object name; if either is not found, no hooks are set and the
  // button stays under Qt's control.
  if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))) {
    openButton_ = buttons->button(QDialogButtonBox::Open);
  }
  nameEdit_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (openButton_ && nameEdit_) {
    // Qt greys Open whenever a typed name does not exist; typed names are enough here.
    openButton_->installEventFilter(this);
    connect(nameEdit_, &QLineEdit::textChanged, this,
            &TTypedNamesFileDialog::enableOpenForTypedNames);
  }
}

QStringList TTypedNamesFileDialog::chosenFiles() const {
  return typedChoice_.isEmpty() ? selectedFiles() : typedChoice_;
}

QStringList TTypedNamesFileDialog::typedNames() const {
  if (!nameEdit_) return {};
  const QString text = nameEdit_->text().trimmed();
  if (text.isEmpty()) return {};
  // Several names stand in quotes: "a.mp3" "b.mp3"; one may stand without.
  QStringList names;
  if (!text.contains(QLatin1Char('"'))) {
    names << text;
  } else {
    const QStringList parts = text.split(QLatin1Char('"'));
    // Splitting "a.mp3" "b.mp3" at the quotes gives an empty part, a.mp3, a space, b.mp3 and an
    // empty part, so the names stand at the odd indexes.
    for (qsizetype i = 1; i < parts.size(); i += 2) {
      if (!parts[i].isEmpty()) names << parts[i];
    }
  }
  for (QString& name : names) name = directory().absoluteFilePath(name);
  return names;
}

void TTypedNamesFileDialog::enableOpenForTypedNames() {
  // Enabling the button sends another EnabledChange through eventFilter; the isEnabled() test ends
  // that round.
  if (openButton_ && !openButton_->isEnabled() && !typedNames().isEmpty()) {
    openButton_->setEnabled(true);
  }
}

bool TTypedNamesFileDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == openButton_ && event->type() == QEvent::EnabledChange) enableOpenForTypedNames();
  return QFileDialog::eventFilter(watched, event);
}

void TTypedNamesFileDialog::accept() {
  typedChoice_.clear();
  const QStringList names = typedNames();
  const bool allExist = std::all_of(names.begin(), names.end(),
                                    [](const QString& name) { return QFileInfo::exists(name); });
  if (names.isEmpty() || allExist) {
    QFileDialog::accept();
    return;
  }
  // One missing name is enough to bring all the typed names here. QDialog::accept closes the
  // dialog without the existence check in QFileDialog::accept.
  typedChoice_ = names;
  emit filesSelected(names);
  QDialog::accept();
}

}  // namespace tunevine
