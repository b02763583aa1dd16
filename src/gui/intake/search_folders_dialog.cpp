/*
 * Lets the user put together the list of folders to search. The folders are held twice, as the
 * original strings in folders_ and as display text in the list widget, and entry i of one must be
 * row i of the other. Adding and removing therefore change both together. The caller reads
 * folders() once the dialog is accepted, so the display text is never converted back into a path.
 */
#include "gui/intake/search_folders_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/native_text.h"

namespace tunevine {

TSearchFoldersDialog::TSearchFoldersDialog(IDialogs& dialogs,
                                           const std::vector<std::string>& offered, QWidget* parent)
    : QDialog(parent),
      dialogs_(dialogs),
      folderList_(new QListWidget(this)),
      addButton_(new QPushButton(QStringLiteral("&Add folder..."), this)),
      removeButton_(new QPushButton(QStringLiteral("&Remove"), this)),
      searchButton_(new QPushButton(QStringLiteral("&Search"), this)) {
  setObjectName(QStringLiteral("SearchFoldersDialog"));
  setWindowTitle(QStringLiteral("List fix tool"));
  folderList_->setObjectName(QStringLiteral("SearchFolders"));
  folderList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* label = new QLabel(
      QStringLiteral("Look for the missing files in these &folders and every folder below them:"),
      this);
  // Alt+F, from the label's mnemonic, moves the focus to the list.
  label->setBuddy(folderList_);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(searchButton_, QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  searchButton_->setDefault(true);
  // Enter means Search wherever the focus is.
  addButton_->setAutoDefault(false);
  removeButton_->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(addButton_, &QPushButton::clicked, this, &TSearchFoldersDialog::addFolder);
  connect(removeButton_, &QPushButton::clicked, this, &TSearchFoldersDialog::removeSelected);
  connect(folderList_, &QListWidget::itemSelectionChanged, this,
          &TSearchFoldersDialog::updateButtons);

  auto* side = new QVBoxLayout;
  side->addWidget(addButton_);
  side->addWidget(removeButton_);
  side->addStretch();
  auto* middle = new QHBoxLayout;
  middle->addWidget(folderList_, 1);
  middle->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addLayout(middle);
  layout->addWidget(buttons);
  resize(560, 280);

  for (const std::string& folder : offered) addToList(folder);
  // Makes the first row current for the arrow keys without selecting it, so Remove starts out
  // disabled.
  if (folderList_->count() > 0) folderList_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  updateButtons();
  folderList_->setFocus();
}

void TSearchFoldersDialog::addFolder() {
  const std::optional<std::string> folder = dialogs_.selectfolder("Select a directory");
  if (folder) {
    // A folder that was already listed is selected in its old row, which shows the user where it
    // is. A cancelled folder dialog leaves list and selection alone.
    folderList_->setCurrentRow(addToList(*folder), QItemSelectionModel::ClearAndSelect);
  }
  updateButtons();
}

int TSearchFoldersDialog::addToList(const std::string& folder) {
  // Compares the exact strings, so "/music" and "/music/" count as two folders. The position found
  // is also the widget's row.
  const auto known = std::find(folders_.begin(), folders_.end(), folder);
  if (known != folders_.end()) return static_cast<int>(known - folders_.begin());
  folders_.push_back(folder);
  folderList_->addItem(pathToQString(folder));
  return folderList_->count() - 1;
}

void TSearchFoldersDialog::removeSelected() {
  // Goes from the bottom up because a removal shifts the rows below it. With rows 1 and 2
  // selected, row 2 goes first and row 1 is still in its place; going down, the second one would
  // be skipped.
  for (int row = folderList_->count() - 1; row >= 0; --row) {
    if (!folderList_->item(row)->isSelected()) continue;
    // takeItem() hands the item over to the caller, so it must be deleted here.
    delete folderList_->takeItem(row);
    folders_.erase(folders_.begin() + row);
  }
  // Taking an item out can signal a selection change while folders_ still holds its entry; this
  // call sets the buttons from the final state.
  updateButtons();
}

void TSearchFoldersDialog::updateButtons() {
  removeButton_->setEnabled(!folderList_->selectedItems().isEmpty());
  searchButton_->setEnabled(!folders_.empty());
}

}  // namespace tunevine
