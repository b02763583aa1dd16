#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "gui/app/sort_dialog.h"
#include "gui/intake/list_fix_windows.h"
#include "gui/rename/rename_tool_window.h"

namespace tunevine::testing {

// Answers the sort keys dialog from a script, in order, and records the keys it was shown
// with. A showing the script did not expect is cancelled and noted in unexpected().
class TScriptedSortDialog : public ISortDialog {
 public:
  // The keys the user leaves the dialog with by OK.
  TScriptedSortDialog& then(std::vector<TSortKey> keys);
  TScriptedSortDialog& thenCancel();

  std::optional<std::vector<TSortKey>> chooseSortKeys(std::span<const TSortKey> shown) override;

  const std::vector<std::vector<TSortKey>>& shown() const { return shown_; }
  std::size_t answersLeft() const { return answers_.size(); }
  const std::vector<std::string>& unexpected() const { return unexpected_; }

 private:
  struct TAnswer {
    bool cancelled = false;
    std::vector<TSortKey> keys;
  };
  std::deque<TAnswer> answers_;
  std::vector<std::vector<TSortKey>> shown_;
  std::vector<std::string> unexpected_;
};

// Answers the list fix tool's windows from a script, in order: the folders chosen, and what
// the user does in the preview. Records what each window was shown; a window the script did
// not expect is cancelled and noted in unexpected().
class TScriptedListFixWindows : public IListFixWindows {
 public:
  // What the user does to the review, and whether they apply (true) or cancel.
  using TReviewStep = std::function<bool(TRelinkReview&)>;

  // The folders chosen; none for Cancel.
  TScriptedListFixWindows& thenFolders(std::vector<std::string> folders);
  TScriptedListFixWindows& thenReview(TReviewStep step);

  std::vector<std::string> chooseSearchFolders(const std::vector<std::string>& offered) override;
  bool reviewRelinks(TRelinkReview& review, const TRelinkSearchSummary& search) override;

  const std::vector<std::vector<std::string>>& offered() const { return offered_; }
  // Each preview as it opened, before the user's step.
  const std::vector<TRelinkReview>& previews() const { return previews_; }
  const std::vector<TRelinkSearchSummary>& searches() const { return searches_; }
  std::size_t answersLeft() const { return answers_.size(); }
  const std::vector<std::string>& unexpected() const { return unexpected_; }

 private:
  std::deque<std::variant<std::vector<std::string>, TReviewStep>> answers_;
  std::vector<std::vector<std::string>> offered_;
  std::vector<TRelinkReview> previews_;
  std::vector<TRelinkSearchSummary> searches_;
  std::vector<std::string> unexpected_;
};

// Answers the rename tool's window from a script, in order: the patterns the user types
// (each previewed as the window would, the previews recorded), then Rename with the last
// one, or Cancel. A showing the script did not expect is cancelled and noted.
class TScriptedRenameToolWindow : public IRenameToolWindow {
 public:
  TScriptedRenameToolWindow& thenRename(std::vector<std::string> typed);
  TScriptedRenameToolWindow& thenCancel(std::vector<std::string> typed = {});

  std::optional<std::string> chooseRenamePattern(const std::string& offered,
                                                 const TRenamePreviewer& previewer) override;

  const std::vector<std::string>& offered() const { return offered_; }
  // The preview of each pattern typed, in order.
  const std::vector<TRenamePreview>& previews() const { return previews_; }
  std::size_t answersLeft() const { return answers_.size(); }
  const std::vector<std::string>& unexpected() const { return unexpected_; }

 private:
  struct TAnswer {
    std::vector<std::string> typed;
    bool rename = false;
  };
  std::deque<TAnswer> answers_;
  std::vector<std::string> offered_;
  std::vector<TRenamePreview> previews_;
  std::vector<std::string> unexpected_;
};

}  // namespace tunevine::testing
