#pragma once

#include <QList>
#include <QUrl>
#include <span>

#include "core/app/run_state.h"
#include "core/document/document.h"
#include "gui/kit/command_binding.h"
#include "gui/kit/command_context.h"
#include "platform/dialogs.h"
#include "platform/job_runner.h"

namespace tunevine {

// The two roads by which single files become rows: the add-file dialog and files dropped
// from the desktop. A list file chosen in the dialog (".m3u", ".pls", ".xspf") adds its
// entries. Neither touches the saved state of the list. A file that exists but cannot be
// opened gets its row (empty tags, "Unknown"), then stops the command with TSystemError, as
// the folder walk does; the rows added before it stay.
class TIntakeCommands {
 public:
  explicit TIntakeCommands(const TCommandContext& context);

  static std::span<const TCommand<TIntakeCommands>> commands();

  void Addmusicfile1Click();
  // Files dropped on the list (WMDROPFILES on the desktop these lists come from), in order,
  // the first where the row at place `before` stood (at the end from the row count on): local
  // files that exist become rows, and each folder is walked as "Add recursive..." walks one,
  // as a job (its Cancel ends the drop there); missing paths and other URLs are passed over.
  // All of it is one step, "Add dropped files".
  void filesDropped(const QList<QUrl>& urls, std::size_t before);

  // The add-file dialog's filters: "Audio files" takes every extension a tag reader knows
  // (the dialog ignores case), or in the historic mode ".mp3", ".wma" and ".wav".
  static TFileDialogSettings audioDialogSettings(TRulesMode mode);

 private:
  TDocument& rows_;
  THistory& history_;
  const TRunState& state_;
  IDialogs& dialogs_;
  IJobRunner& jobs_;
};

}  // namespace tunevine
