#pragma once

#include <QFileDialog>

namespace tunevine {

// An open dialog for several files that also takes typed names at which nothing exists.
// Qt's widget-based dialog refuses such a name ("File not found") when several files may
// be chosen; this one returns the typed names as they are. Names that all exist, and a
// typed folder (which the dialog opens), still go Qt's own way.
class TTypedNamesFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  explicit TTypedNamesFileDialog(QWidget* parent);

  void accept() override;
};

}  // namespace tunevine
