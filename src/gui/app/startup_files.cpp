#include "gui/app/startup_files.h"

#include "core/files/current_folder.h"
#include "core/intake/add_file.h"

namespace tunevine {

void openStartupFiles(TForm1& form, const std::vector<std::string>& files) {
  if (files.empty()) return;
  // The start-up step unnames the list: it goes first (and, having run, not again).
  form.FormActivate();
  std::vector<std::string> names;
  for (const std::string& file : files) names.push_back(absoluteFromCurrentFolder(file));
  form.runGuarded([&] { form.listFileCommands().openNamedList(names.front()); });
  names.erase(names.begin());
  form.runGuarded([&] {
    const THistory::TStep step = form.history().step("Add audio files");
    addDroppedFiles(names, form.rows(), form.state().mode);
  });
}

}  // namespace tunevine
