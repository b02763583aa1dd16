#include "gui/playlist/list_file_commands.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/app/system_error.h"
#include "core/files/file_exists.h"
#include "core/files/file_stamp.h"
#include "core/files/path_style.h"
#include "core/playlist/list_format.h"
#include "core/playlist/list_reader.h"
#include "core/playlist/list_writer.h"

namespace tunevine {

namespace {

constexpr const char* kNotSavedQuestion = "List is not saved, do you want to save it?";
constexpr const char* kRelativePathsCaption = "&Relative paths (from the list's folder)";

// Whether another program wrote the list file since this one read or wrote it.
bool changedOnDisk(const TRunState& state) {
  const std::optional<TFileStamp> now = fileStampOf(state.ListFileName);
  return now && now != state.listStamp;
}

TFileDialogSettings openListSettings(const std::string& startFolder) {
  return {openListFilters(), startFolder, {}, false};
}

}  // namespace

std::vector<TFileFilter> openListFilters() {
  return {{"Playlists (*.m3u; *.m3u8; *.pls; *.xspf)", "*.m3u;*.m3u8;*.pls;*.xspf"},
          {"M3U Files", "*.m3u"},
          {"M3U8 files, UTF-8", "*.m3u8"},
          {"PLS files", "*.pls"},
          {"XSPF files", "*.xspf"},
          {"All files", "*.*"}};
}

std::vector<TFileFilter> saveListFilters(std::string_view listFileName) {
  std::vector<TFileFilter> filters = {{"M3U files (*.m3u)", "*.m3u"},
                                      {"M3U8 files, UTF-8 (*.m3u8)", "*.m3u8"},
                                      {"PLS files", "*.pls"},
                                      {"XSPF files", "*.xspf"}};
  // The list's own form is the one the dialog opens with.
  std::size_t own = 0;
  if (isM3u8FileName(listFileName)) {
    own = 1;
  } else if (listFormatOfName(listFileName) == TListFormat::pls) {
    own = 2;
  } else if (listFormatOfName(listFileName) == TListFormat::xspf) {
    own = 3;
  }
  std::rotate(filters.begin(), filters.begin() + static_cast<std::ptrdiff_t>(own),
              filters.begin() + static_cast<std::ptrdiff_t>(own) + 1);
  return filters;
}

TListFileCommands::TListFileCommands(const TCommandContext& context)
    : rows_(context.rows),
      history_(context.history),
      state_(context.state),
      dialogs_(context.dialogs) {}

std::span<const TCommand<TListFileCommands>> TListFileCommands::commands() {
  using T = TListFileCommands;
  static constexpr std::array<TCommand<T>, 5> table = {{
      {"Newlist1Click", &T::Newlist1Click},
      {"Open1Click", &T::Open1Click},
      {"Savelist1Click", &T::Savelist1Click},
      {"SaveAslist1Click", &T::SaveAslist1Click},
      {"Reopenwithencoding1Click", &T::Reopenwithencoding1Click},
  }};
  return table;
}

TSaveStep TListFileCommands::SaveThroughDialog() {
  // The writer goes by the extension of the name: the filters only show the lists there.
  bool relative = state_.listForm.paths == TLocationForm::relativeToList;
  TFileDialogSettings settings{saveListFilters(state_.ListFileName), {}, saveDialogName_, false};
  settings.checkBoxCaption = kRelativePathsCaption;
  settings.checkBox = &relative;
  const auto name = dialogs_.saveFile(settings);
  if (!name) return TSaveStep::cancelled;
  saveDialogName_ = *name;
  if (fileExists(*name)) {
    const TButton answer =
        askQuestion(dialogs_, "File " + *name + " already exists, do you want to overwrite it?",
                    {TButton::yes, TButton::no});
    if (answer != TButton::yes) return TSaveStep::declined;
  }
  const TListTextForm before = state_.listForm;
  state_.listForm.paths = relative ? TLocationForm::relativeToList : TLocationForm::absolute;
  try {
    saveas(*name, rows_, state_);
  } catch (...) {
    state_.listForm = before;
    throw;
  }
  return TSaveStep::written;
}

bool TListFileCommands::askSaveFirst(const char* question) {
  return askQuestion(dialogs_, question, {TButton::yes, TButton::no}) == TButton::yes;
}

void TListFileCommands::Open1Click() {
  if (state_.ListSaved) {
    if (!state_.ListFileName.empty()) {
      openDialogFolder_ = folderOf(kNativePathStyle, state_.ListFileName);
    }
  } else if (askSaveFirst(kNotSavedQuestion)) {
    // Saving is all this command does now; the user opens again to open a list.
    SaveThroughDialog();
    return;
  }
  openChosenList();
}

TLoadResult TListFileCommands::skaityti(const std::string& name, const TListReadOptions& options) {
  return loadListFile(name, rows_, kNativePathStyle, TPipeReading::whatIsThere, kMaxListLineLength,
                      options);
}

void TListFileCommands::openChosenList() {
  const std::vector<std::string> chosen = dialogs_.openFiles(openListSettings(openDialogFolder_));
  if (chosen.empty()) return;
  openNamedList(chosen.front());
}

void TListFileCommands::openNamedList(const std::string& name,
                                      std::optional<TTextEncoding> encoding) {
  // A list read is a list begun anew: nothing to undo, and its reading is no step.
  const THistory::TUnrecorded anew = history_.beginAnew();
  rows_.clear();
  TListReadOptions options = readOptionsOf(state_.mode);
  if (encoding) {
    options.infoEncoding = *encoding;
    options.encodingChosen = true;
  }
  const TLoadResult result = skaityti(name, options);
  // A missing or empty file becomes the current list, to be written by Save; any other file
  // that is no list (an audio file picked by mistake) must never be, or Save would write
  // over it.
  if (listMayTakeNameOf(name, result.outcome)) {
    state_.listOpened(name);
    state_.listForm.paths = locationFormOf(result.facts);
    if (encoding && *encoding != TTextEncoding::utf8) state_.listForm.eightBitEncoding = *encoding;
  } else {
    state_.listEmptied();
  }
  if (result.outcome == TReadOutcome::lineTooLong) {
    showErrorBox(dialogs_, std::string(readOutcomeMessage(result.outcome)) + "\n" + result.reason);
  } else if (result.outcome != TReadOutcome::ok) {
    showErrorBox(dialogs_, std::string(readOutcomeMessage(result.outcome)));
  }
}

void TListFileCommands::openRecentList(const std::string& name) {
  if (!state_.ListSaved && askSaveFirst(kNotSavedQuestion)) {
    SaveThroughDialog();
    return;
  }
  openNamedList(name);
}

void TListFileCommands::Savelist1Click() {
  if (state_.ListFileName.empty()) {
    SaveThroughDialog();
    return;
  }
  if (changedOnDisk(state_) &&
      askQuestion(dialogs_,
                  "The list file " + state_.ListFileName +
                      " was changed by another program since it was opened or saved. Do you "
                      "want to replace it with this list?",
                  {TButton::yes, TButton::no}) != TButton::yes) {
    return;
  }
  saveas(state_.ListFileName, rows_, state_);
}

void TListFileCommands::SaveAslist1Click() {
  SaveThroughDialog();
}

void TListFileCommands::Reopenwithencoding1Click() {
  if (state_.ListFileName.empty()) {
    showInformationBox(dialogs_, "Reopen with encoding",
                       "The list has no file to read again: open one first.");
    return;
  }
  if (!state_.ListSaved && askSaveFirst(kNotSavedQuestion)) {
    SaveThroughDialog();
    return;
  }
  TItemChoice choice{"Reopen with encoding", "Read the list's info text as:", {}, 0};
  for (const TTextEncoding encoding : textEncodings()) {
    if (encoding == state_.listForm.eightBitEncoding) choice.current = choice.items.size();
    choice.items.emplace_back(encodingCaption(encoding));
  }
  const std::optional<std::size_t> chosen = dialogs_.chooseItem(choice);
  if (!chosen || *chosen >= textEncodings().size()) return;
  // A copy: the read may change the list's name.
  const std::string name = state_.ListFileName;
  openNamedList(name, textEncodings()[*chosen]);
}

void TListFileCommands::Newlist1Click() {
  if (!state_.ListSaved && askSaveFirst(kNotSavedQuestion)) {
    // The rows stay; once the list is saved, New list empties it without a question.
    SaveThroughDialog();
    return;
  }
  const THistory::TUnrecorded anew = history_.beginAnew();
  rows_.clear();
  state_.listEmptied();
}

bool TListFileCommands::FormClose() {
  if (state_.ListSaved) {
    return askQuestion(dialogs_, "Do you really want to quit?", {TButton::yes, TButton::no}) ==
           TButton::yes;
  }
  const TButton answer = askQuestion(dialogs_, "Do you want to save list before quitting?",
                                     {TButton::yes, TButton::no, TButton::cancel});
  if (answer == TButton::no) return true;
  if (answer != TButton::yes) return false;
  try {
    // Only a list that was written lets the window close: declining the overwrite
    // question would otherwise end the program and lose the list.
    return SaveThroughDialog() == TSaveStep::written;
  } catch (const TSystemError& error) {
    showErrorBox(dialogs_, error.what());
    return false;
  }
}

}  // namespace tunevine
