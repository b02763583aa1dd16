#pragma once

#include <QIcon>

namespace tunevine {

// The application icon, built into the program so that it shows also when the program
// runs from its build folder: the same pictures as the installed icon theme files.
QIcon applicationIcon();

// Tells Qt who the program is: its name and title, its version, the desktop entry that
// starts it, and the icon every window of it shows.
void describeApplication();

}  // namespace tunevine
