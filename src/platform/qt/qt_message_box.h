#pragma once

#include <QMessageBox>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs.h"

namespace tunevine {

// A message box that only its buttons can answer, unless it has an escape button (see
// escapeButtonOf): then Esc and the frame's close button give that one. Qt would otherwise
// make No the escape button of a Yes/No question.
class TQtMessageBox : public QMessageBox {
  Q_OBJECT

 public:
  TQtMessageBox(const TMessageBox& box, QWidget* owner);

  // Shows the box modally and returns the button that answered it.
  TButton ask();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QAbstractButton* widgetOf(TButton button) const;
  void addReportList(const std::vector<std::string>& items);

  const TMessageBox& box_;
  std::optional<TButton> escape_;
  std::vector<std::pair<TButton, QAbstractButton*>> shown_;
};

}  // namespace tunevine
