#include "gui/app/startup_files.h"

#include <exception>

#include "core/app/current_folder.h"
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
  std::vector<std::string> names;
  for (const std::string& file : files) names.push_back(absoluteFromCurrentFolder(file));
  reportingFailure(dialogs, [&] { form.listFileCommands().openNamedList(names.front()); });
  names.erase(names.begin());
  reportingFailure(dialogs, [&] { addDroppedFiles(names, form.rows()); });
}

}  // namespace tunevine
