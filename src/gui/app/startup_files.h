#pragma once

#include <string>
#include <vector>

#include "gui/app/form1.h"

namespace tunevine {

// Opens the files the program was started with, as a file manager passes them: the first
// as Open opens the list its dialog gives, the others as a drop on the list adds them.
// Relative names are taken from the current folder, as the dialog and a drop give none.
// The first activation's start-up step runs before, if it has not yet, since it would
// leave the list unnamed. A failure is reported in the error box, as for a command.
void openStartupFiles(TForm1& form, const std::vector<std::string>& files);

}  // namespace tunevine
