#include "platform/qt/typed_names_file_dialog.h"

#include <QFileInfo>
#include <algorithm>

namespace tunevine {

TTypedNamesFileDialog::TTypedNamesFileDialog(QWidget* parent) : QFileDialog(parent) {
  // A desktop's own dialog would not run accept() below.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::ExistingFiles);
}

void TTypedNamesFileDialog::accept() {
  const QStringList names = selectedFiles();
  const bool allExist = std::all_of(names.begin(), names.end(),
                                    [](const QString& name) { return QFileInfo::exists(name); });
  if (names.isEmpty() || allExist) {
    QFileDialog::accept();
    return;
  }
  emit filesSelected(names);
  QDialog::accept();
}

}  // namespace tunevine
