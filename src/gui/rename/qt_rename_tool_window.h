#pragma once

#include <QPointer>
#include <QWidget>

#include "gui/rename/rename_tool_window.h"

namespace tunevine {

// The rename tool's window as Qt shows it, modal over the owner window.
class TQtRenameToolWindow : public IRenameToolWindow {
 public:
  void setOwner(QWidget* owner) { owner_ = owner; }
  std::optional<std::string> chooseRenamePattern(const std::string& offered,
                                                 const TRenamePreviewer& previewer) override;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace tunevine
