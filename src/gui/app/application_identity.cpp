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
  // No display name: Qt's desktop platforms append it to every title that does not end
  // with it ("Tunevine Version 0.41b — Tunevine", "Notification — Tunevine"), and the
  // window's and the boxes' titles are exactly their captions.
  QApplication::setApplicationVersion(QString::fromLatin1(kTunevineVersion));
  QApplication::setDesktopFileName(QStringLiteral("tunevine"));
  QApplication::setWindowIcon(applicationIcon());
}

}  // namespace tunevine
