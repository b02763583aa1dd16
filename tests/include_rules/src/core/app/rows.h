// Fixture of the include-rule check: one include of each kind a core file may or may not make.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <taglib/mpegfile.h>
#include <unistd.h>

#include <QString>
#include <vector>

#include "cli/command.h"
#include "core/document/row_status.h"
#include "gui/app/form1.h"
#include "platform/dialogs.h"
