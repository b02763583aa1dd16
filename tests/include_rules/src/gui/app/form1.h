// Fixture of the include-rule check: the window uses every layer but the CLI and the doubles.
#include <QMainWindow>

#include "cli/command.h"
#include "core/document/document.h"
#include "gui/kit/playlist_view.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/scripted/scripted_dialogs.h"
#include "support/form_fixture.h"
