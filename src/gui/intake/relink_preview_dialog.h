#pragma once

#include <QDialog>

#include "gui/intake/list_fix_windows.h"
#include "gui/intake/relink_preview_model.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tunevine {

// The list fix tool's preview: what the search went through, the folder prefix to replace,
// and the table of missing rows with their proposed Locations. Nothing changes the list
// here; "Apply" accepts the dialog, and the caller relinks what the review then holds.
//
// At the keyboard: the table has the focus, Space accepts or refuses the current row, F2
// (or a double-click) opens the choice among its proposals; Alt+O and Alt+N reach the
// prefixes, Enter there (or Alt+P) replaces them; Alt+L and Alt+U check and uncheck every row;
// Alt+A applies, Esc cancels.
class TRelinkPreviewDialog : public QDialog {
  Q_OBJECT

 public:
  TRelinkPreviewDialog(TRelinkReview& review, const TRelinkSearchSummary& search,
                       QWidget* parent = nullptr);

  QTableView* table() const { return table_; }
  TRelinkPreviewModel* model() const { return model_; }
  QLineEdit* oldPrefixEdit() const { return oldPrefix_; }
  QLineEdit* newPrefixEdit() const { return newPrefix_; }
  QPushButton* replaceButton() const { return replaceButton_; }
  QPushButton* applyButton() const { return applyButton_; }
  QLabel* prefixResult() const { return prefixResult_; }
  QLabel* acceptedLabel() const { return accepted_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* makeSummary(const TRelinkSearchSummary& search);
  QWidget* makePrefixBox();
  void replacePrefix();
  void showDecisions();

  TRelinkPreviewModel* model_;
  QTableView* table_;
  QLineEdit* oldPrefix_ = nullptr;
  QLineEdit* newPrefix_ = nullptr;
  QPushButton* replaceButton_ = nullptr;
  QLabel* prefixResult_ = nullptr;
  QLabel* accepted_ = nullptr;
  QPushButton* applyButton_ = nullptr;
};

}  // namespace tunevine
