#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "core/app/run_state.h"
#include "core/document/document.h"
#include "core/rename/rename_execute.h"
#include "gui/kit/command_binding.h"
#include "gui/kit/command_context.h"
#include "gui/rename/rename_tool_window.h"
#include "platform/dialogs.h"
#include "platform/job_runner.h"

class QAbstractItemModel;

namespace tunevine {

// "Audio files rename tool..." and Edit > "Undo rename". The tool takes the selected rows
// (every row when none is selected), reads their files' tags in the current mode as a job,
// shows the window with its preview, then plans again at Rename (the disk may have changed
// meanwhile) and renames as a job with progress and Cancel. The rows of each renamed file
// follow it, and the list counts as unsaved. The last batch, of the tool or of an in-place
// rename (F2), can be undone as one step until the list's rows come, go or move.
class TRenameCommands {
 public:
  explicit TRenameCommands(const TCommandContext& context);

  static std::span<const TCommand<TRenameCommands>> commands();

  void Filerenametool1Click();
  void Undorename1Click();

  // The batch the next "Undo rename" takes back: the in-place rename's too.
  void rememberBatch(TRenameBatch batch);
  bool canUndo() const { return lastBatch_.has_value(); }
  // Told whenever canUndo() may have changed, so that the item shows it.
  void onUndoChanged(std::function<void()> changed) { undoChanged_ = std::move(changed); }

  static constexpr std::string_view kOfferedPattern = "[%artist% - ]%title%";

 private:
  TDocument& rows_;
  TRunState& state_;
  IDialogs& dialogs_;
  IJobRunner& jobs_;
  IRenameToolWindow& window_;
  void setBatch(std::optional<TRenameBatch> batch);

  std::optional<TRenameBatch> lastBatch_;
  std::function<void()> undoChanged_;
  std::string lastPattern_{kOfferedPattern};
  QObject watcher_;
};

}  // namespace tunevine
