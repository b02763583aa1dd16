#pragma once

class QApplication;

namespace tunevine {

// The program's identity as the desktop sees it: the name "Tunevine" (the task bar text)
// and the help-file setting. Window and box titles stay exactly the captions the program
// gives them.
void setUpApplication(QApplication& app);

}  // namespace tunevine
