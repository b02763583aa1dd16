#pragma once

#include <QPointer>
#include <QWidget>

#include "gui/intake/list_fix_windows.h"
#include "platform/dialogs.h"

namespace tunevine {

// The list fix tool's windows as Qt shows them, modal over the owner window; the folder
// dialog behind "Add folder..." comes from the dialogs given.
class TQtListFixWindows : public IListFixWindows {
 public:
  explicit TQtListFixWindows(IDialogs& dialogs) : dialogs_(dialogs) {}
  void setOwner(QWidget* owner) { owner_ = owner; }

  std::vector<std::string> chooseSearchFolders(const std::vector<std::string>& offered) override;
  bool reviewRelinks(TRelinkReview& review, const TRelinkSearchSummary& search) override;

 private:
  IDialogs& dialogs_;
  QPointer<QWidget> owner_;
};

}  // namespace tunevine
