#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "platform/dialogs.h"

class QListWidget;
class QPushButton;

namespace tunevine {

// The first window of the list fix tool: the folders to search, each with every folder below
// it. It opens with the offered folders listed; "Add folder..." asks for one more through the
// folder dialog, "Remove" takes the selected ones out, and "Search" needs at least one.
class TSearchFoldersDialog : public QDialog {
  Q_OBJECT

 public:
  TSearchFoldersDialog(IDialogs& dialogs, const std::vector<std::string>& offered,
                       QWidget* parent = nullptr);

  const std::vector<std::string>& folders() const { return folders_; }

  QListWidget* folderList() const { return folderList_; }
  QPushButton* addButton() const { return addButton_; }
  QPushButton* removeButton() const { return removeButton_; }
  QPushButton* searchButton() const { return searchButton_; }

 private:
  void addFolder();
  void removeSelected();
  // The folder's row in the list; a folder listed already is not listed twice.
  int addToList(const std::string& folder);
  void updateButtons();

  IDialogs& dialogs_;
  std::vector<std::string> folders_;  // the list's entries, as bytes
  QListWidget* folderList_;
  QPushButton* addButton_;
  QPushButton* removeButton_;
  QPushButton* searchButton_;
};

}  // namespace tunevine
