#include "gui/app/startup_files.h"

#include <exception>

#include "core/intake/add_file.h"

namespace tunevine {

namespace {

template <typename Step>
void reportingFailure(IDialogs& dialogs, Step step) {
  try {
    step();
  } catch (const std::exception& failure) {
    showErrorBox(dialogs, failure.what());
  }
}

}  // namespace

void openStartupFiles(TForm1& form, IDialogs& dialogs, const std::vector<std::string>& files) {
  if (files.empty()) return;
  // The start-up step unnames the list: it goes first (and, having run, not again).
  form.FormActivate();
  reportingFailure(dialogs, [&] { form.listFileCommands().openNamedList(files.front()); });
  const std::vector<std::string> audioFiles(files.begin() + 1, files.end());
  reportingFailure(dialogs, [&] { addDroppedFiles(audioFiles, form.rows()); });
}

}  // namespace tunevine
