#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/dialogs.h"

namespace tunevine {

// The boxes and dialogs as Qt shows them, modal over the given window.
class TQtDialogs : public IDialogs {
 public:
  void setOwner(QWidget* owner) { owner_ = owner; }

  TButton messageBox(const TMessageBox& box) override;
  std::vector<std::string> openFiles(const TFileDialogSettings& settings) override;
  std::optional<std::string> saveFile(const TFileDialogSettings& settings) override;
  std::optional<std::string> selectfolder(const std::string& title) override;
  std::optional<std::size_t> chooseItem(const TItemChoice& choice) override;
  std::optional<std::string> selectfolderAt(const std::string& title,
                                            const std::string& startFolder) override;

 private:
  QPointer<QWidget> owner_;
};

// "M3U Files (*.m3u)": the label, with the patterns in brackets unless the label shows
// them already. "*.*" means every file, as on the desktop the lists come from.
QString qtNameFilter(const TFileFilter& filter);

}  // namespace tunevine
