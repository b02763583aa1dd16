// Fixture of the include-rule check: the CLI stands on the core alone.
#include <QCoreApplication>
#include <iosfwd>

#include "cli/cli_app.h"
#include "core/playlist/list_reader.h"
#include "gui/app/form1.h"
#include "platform/dialogs.h"
