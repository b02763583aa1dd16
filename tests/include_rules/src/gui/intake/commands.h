#pragma once
// Fixture of the include-rule check: a command folder stands on the kit, not on the shell.
#include <QObject>

#include "gui/app/form1.h"
#include "gui/kit/model.h"
#include "gui/rename/rename_commands.h"
#include "platform/dialogs.h"
