#include "gui/app/application_setup.h"

#include <QApplication>

namespace tunevine {

void setUpApplication(QApplication& app) {
  QApplication::setApplicationName(QStringLiteral("Tunevine"));
  // No display name: Qt's desktop platforms append it to every title that does not end
  // with it ("Tunevine Version 0.41b — Tunevine", "Notification — Tunevine").
  // The help-file setting; no command reads it (About opens the file by its bare name).
  app.setProperty("helpFile", QStringLiteral("/usr/share/doc/tunevine/Tunevine Help.chm"));
}

}  // namespace tunevine
