// Fixture of the include-rule check: the Qt implementations use Qt, never a test double.
#include <qglobal.h>

#include <QMessageBox>
#include <QtWidgets/QWidget>

#include "gui/app/form1.h"
#include "platform/dialogs.h"
#include "platform/scripted/scripted_dialogs.h"
