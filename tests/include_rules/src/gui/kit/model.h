#pragma once
// Fixture of the include-rule check: the kit under the window includes nothing above it.
#include <QAbstractTableModel>

#include "core/document/document.h"
#include "gui/app/form1.h"
#include "gui/intake/commands.h"
#include "gui/kit/command_binding.h"
