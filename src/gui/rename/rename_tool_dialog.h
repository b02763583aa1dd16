#pragma once

#include <QDialog>
#include <QTimer>

#include "gui/rename/rename_preview_model.h"
#include "gui/rename/rename_tool_window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tunevine {

// The rename tool's window: the pattern box (with a short help under it), the preview of the
// new names, updated a moment after each change of the pattern, and Rename and Cancel.
// Rename is refused while the pattern does not parse; the error names its column.
class TRenameToolDialog : public QDialog {
  Q_OBJECT

 public:
  TRenameToolDialog(const std::string& offered, TRenamePreviewer previewer,
                    QWidget* parent = nullptr);

  std::string pattern() const;
  QLineEdit* patternBox() const { return pattern_; }
  QTableView* previewTable() const { return table_; }
  QLabel* errorLabel() const { return error_; }
  QPushButton* renameButton() const { return rename_; }
  // Updates the preview now rather than a moment after the last key.
  void refreshPreview();

 private:
  TRenamePreviewer previewer_;
  QLineEdit* pattern_;
  QLabel* error_;
  QLabel* summary_;
  QTableView* table_;
  QPushButton* rename_;
  TRenamePreviewModel* model_;
  QTimer typing_;
};

}  // namespace tunevine
