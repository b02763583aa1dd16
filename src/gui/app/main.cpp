#include <QApplication>

#include "gui/app/form1.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_job_runner.h"
#include "platform/qt/qt_opener.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tunevine"));
  QApplication::setApplicationDisplayName(QStringLiteral("Tunevine"));
  // The help-file setting; no command reads it (About opens the file by its bare name).
  app.setProperty("helpFile", QStringLiteral("/usr/share/doc/tunevine/Tunevine Help.chm"));

  tunevine::TQtDialogs dialogs;
  tunevine::TQtOpener opener;
  tunevine::TQtJobRunner jobs;
  tunevine::TForm1 form1({dialogs, opener, jobs});
  dialogs.setOwner(&form1);
  jobs.setWindow(&form1);
  form1.show();
  // A new main window is active on the desktop these lists come from; without a window
  // manager (a bare X server) nothing would activate it, and the first activation's
  // start-up step would never run.
  form1.activateWindow();
  return QApplication::exec();
}
