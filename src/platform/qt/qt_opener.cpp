#include "platform/qt/qt_opener.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

#include "platform/qt/native_text.h"

namespace tunevine {

void TQtOpener::executefile(const std::string& path) {
  // The outcome is not read: when the desktop cannot open the path, its own report is
  // all the user sees.
  const QString absolute = QDir::current().absoluteFilePath(pathToQString(path));
  (void)QDesktopServices::openUrl(QUrl::fromLocalFile(absolute));
}

}  // namespace tunevine
