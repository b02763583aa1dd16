#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace tunevine {

class TForm1;

// For tests that drive the real program from outside, on a virtual display with synthetic
// mouse and keys: when the environment variable TUNEVINE_TEST_STATE_FILE names a file, the
// window keeps in it what such a test cannot see otherwise, replaced whole whenever it
// changes. Nothing else reads or sets it; without the variable nothing is written.
//   window <x> <y> <width> <height>                 the window's place on the screen
//   row <index> <status> <selected> <x> <y> <location>   each row: status name, 1 or 0,
//                                                   the screen point at its middle
// Fields are separated by one TAB; the location is the last field, bytes as they are.
class TTestStateFile : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kVariable = "TUNEVINE_TEST_STATE_FILE";

  TTestStateFile(const TForm1& form, QString path);

 private:
  QByteArray describe() const;
  void refresh();

  const TForm1& form_;
  QString path_;
  QByteArray written_;
  QTimer timer_;
};

}  // namespace tunevine
