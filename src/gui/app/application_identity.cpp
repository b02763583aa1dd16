#include "gui/app/application_identity.h"

#include <QApplication>
#include <QDirIterator>

#include "core/app/version.h"

namespace tunevine {

QIcon applicationIcon() {
  // Every size the icon theme folder holds (hicolor/<size>/apps/tunevine.png).
  QIcon icon;
  QDirIterator sizes(QStringLiteral(":/icons/hicolor"), {QStringLiteral("tunevine.png")},
                     QDir::Files, QDirIterator::Subdirectories);
  while (sizes.hasNext()) icon.addFile(sizes.next());
  return icon;
}

void describeApplication() {
  QApplication::setApplicationName(QStringLiteral("Tunevine"));
  QApplication::setApplicationDisplayName(QStringLiteral("Tunevine"));
  QApplication::setApplicationVersion(QString::fromLatin1(kTunevineVersion));
  QApplication::setDesktopFileName(QStringLiteral("tunevine"));
  QApplication::setWindowIcon(applicationIcon());
}

}  // namespace tunevine
