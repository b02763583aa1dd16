#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/app/run_state.h"
#include "core/document/document.h"
#include "core/playlist/list_reader.h"
#include "core/playlist/text_encoding.h"
#include "gui/kit/command_binding.h"
#include "gui/kit/command_context.h"
#include "platform/dialogs.h"

namespace tunevine {

// The filters of the open dialog (every list form first) and of the save dialog (one form
// each, M3U first).
std::vector<TFileFilter> openListFilters();
// The save dialog's filters open with the one of listFileName's form.
std::vector<TFileFilter> saveListFilters(std::string_view listFileName = {});

// How the save step ended. declined: a name was chosen, but the user would not overwrite
// the file there, so nothing was written.
enum class TSaveStep { cancelled, written, declined };

// Open, Save, Save As, New list and the closing questions, over the window's rows and run
// state. A failed write throws TSystemError out of the command, having changed nothing.
class TListFileCommands {
 public:
  explicit TListFileCommands(const TCommandContext& context);

  static std::span<const TCommand<TListFileCommands>> commands();

  void Open1Click();
  void Savelist1Click();
  void SaveAslist1Click();
  // Reads the current list file again with the info text's 8-bit encoding the user picks;
  // Save then writes that text back in the same encoding.
  void Reopenwithencoding1Click();
  void Newlist1Click();
  // Whether the window may close. A write that fails here is reported, and the window
  // stays open.
  bool FormClose();

  TSaveStep SaveThroughDialog();
  // Opens a list by its full name as Open does once its dialog has given that name: the
  // rows go, the file is read, and the list counts as saved, also when reading failed (the
  // error box says why). It is named after the file when that was read as a list or is
  // missing or empty; otherwise it stays unnamed. For a list the program is started with.
  // With an encoding ("Reopen with encoding..."), the info text is read in it, for this read
  // only, and Save writes it back so.
  void openNamedList(const std::string& name, std::optional<TTextEncoding> encoding = std::nullopt);
  // A list from File > "Recent lists": Open's question about an unsaved list first (Yes
  // saves, and opens nothing), then the list as Open reads it.
  void openRecentList(const std::string& name);

  void setOpenDialogFolder(std::string folder) { openDialogFolder_ = std::move(folder); }
  const std::string& openDialogFolder() const { return openDialogFolder_; }

 private:
  // Reads the named list file into the rows, as the program always has: after its rows, and
  // each rsUntouched or rsDeleted.
  TLoadResult skaityti(const std::string& name, const TListReadOptions& options);
  bool askSaveFirst(const char* question);
  void openChosenList();

  TDocument& rows_;
  THistory& history_;
  TRunState& state_;
  IDialogs& dialogs_;
  std::string openDialogFolder_;
  std::string saveDialogName_;  // the save dialog shows the name chosen last time
};

}  // namespace tunevine
