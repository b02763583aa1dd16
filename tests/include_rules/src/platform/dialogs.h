// Fixture of the include-rule check: the platform's interfaces use no toolkit.
#include <QWidget>
#include <string>

#include "core/document/document.h"
#include "gui/app/form1.h"
#include "platform/opener.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/scripted/scripted_dialogs.h"
