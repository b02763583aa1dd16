#include <QApplication>

#include "gui/app/application_setup.h"
#include "gui/app/form1.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_opener.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tunevine::setUpApplication(app);

  tunevine::TQtDialogs dialogs;
  tunevine::TQtOpener opener;
  tunevine::TForm1 form1(dialogs, opener);
  dialogs.setOwner(&form1);
  form1.show();
  // A new main window is active on the desktop these lists come from; without a window
  // manager (a bare X server) nothing would activate it, and the first activation's
  // start-up step would never run.
  form1.activateWindow();
  return QApplication::exec();
}
