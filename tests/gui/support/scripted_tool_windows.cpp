/*
 * Plays back queued answers in place of modal windows. A test queues answers with the chaining
 * calls; each time a window is asked for, the call records what it was given and takes the front
 * answer off the queue. A call that finds no fitting answer leaves a note in unexpected_ and
 * returns the cancelling result, so the test runs on and can check the notes at its end.
 */
#include "support/scripted_tool_windows.h"

namespace tunevine::testing {

TScriptedSortDialog& TScriptedSortDialog::then(std::vector<TSortKey> keys) {
  answers_.push_back({false, std::move(keys)});
  return *this;
}

TScriptedSortDialog& TScriptedSortDialog::thenCancel() {
  answers_.push_back({true, {}});
  return *this;
}

std::optional<std::vector<TSortKey>> TScriptedSortDialog::chooseSortKeys(
    std::span<const TSortKey> shown) {
  shown_.emplace_back(shown.begin(), shown.end());
  if (answers_.empty()) {
    unexpected_.emplace_back("no answer left for the sort dialog");
    return std::nullopt;
  }
  TAnswer answer = std::move(answers_.front());
  answers_.pop_front();
  if (answer.cancelled) return std::nullopt;
  return std::move(answer.keys);
}

TScriptedListFixWindows& TScriptedListFixWindows::thenFolders(std::vector<std::string> folders) {
  answers_.emplace_back(std::move(folders));
  return *this;
}

TScriptedListFixWindows& TScriptedListFixWindows::thenReview(TReviewStep step) {
  answers_.emplace_back(std::move(step));
  return *this;
}

std::vector<std::string> TScriptedListFixWindows::chooseSearchFolders(
    const std::vector<std::string>& offered) {
  offered_.push_back(offered);
  // An answer of the other kind stays at the front: with folders queued, a preview call returns
  // false and the folders still wait for their turn.
  if (answers_.empty() || !std::holds_alternative<std::vector<std::string>>(answers_.front())) {
    unexpected_.emplace_back("the folder choice came out of turn");
    return {};
  }
  std::vector<std::string> folders =
      std::get<std::vector<std::string>>(std::move(answers_.front()));
  answers_.pop_front();
  return folders;
}

bool TScriptedListFixWindows::reviewRelinks(TRelinkReview& review,
                                            const TRelinkSearchSummary& search) {
  // Copied before the step runs, because the step gets the caller's review by reference and may
  // change it.
  previews_.push_back(review);
  searches_.push_back(search);
  if (answers_.empty() || !std::holds_alternative<TReviewStep>(answers_.front())) {
    unexpected_.emplace_back("the preview came out of turn");
    return false;
  }
  const TReviewStep step = std::get<TReviewStep>(std::move(answers_.front()));
  answers_.pop_front();
  return step(review);
}

TScriptedRenameToolWindow& TScriptedRenameToolWindow::thenRename(std::vector<std::string> typed) {
  answers_.push_back({std::move(typed), true});
  return *this;
}

TScriptedRenameToolWindow& TScriptedRenameToolWindow::thenCancel(std::vector<std::string> typed) {
  answers_.push_back({std::move(typed), false});
  return *this;
}

std::optional<std::string> TScriptedRenameToolWindow::chooseRenamePattern(
    const std::string& offered, const TRenamePreviewer& previewer) {
  offered_.push_back(offered);
  if (answers_.empty()) {
    unexpected_.emplace_back("the rename tool's window came unasked");
    return std::nullopt;
  }
  TAnswer answer = std::move(answers_.front());
  answers_.pop_front();
  // The offered pattern is previewed first, so an answer that types two patterns adds three
  // previews.
  previews_.push_back(previewer(offered));
  for (const std::string& pattern : answer.typed) previews_.push_back(previewer(pattern));
  if (!answer.rename) return std::nullopt;
  // Renaming with nothing typed accepts the offered pattern.
  return answer.typed.empty() ? offered : answer.typed.back();
}

}  // namespace tunevine::testing
