#pragma once

#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

namespace tunevine {

// An open dialog for several files that also takes typed names at which nothing exists.
// Qt's widget-based dialog refuses such a name ("File not found") when several files may
// be chosen, and greys its Open button meanwhile; this one returns the typed names as they
// are. Names that all exist, and a typed folder (which the dialog opens), go Qt's own way.
class TTypedNamesFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  explicit TTypedNamesFileDialog(QWidget* parent);

  // The chosen files, full paths in the order given, once the dialog was accepted.
  QStringList chosenFiles() const;

  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QStringList typedNames() const;
  void enableOpenForTypedNames();

  QPointer<QPushButton> openButton_;
  QPointer<QLineEdit> nameEdit_;
  QStringList typedChoice_;
};

}  // namespace tunevine
