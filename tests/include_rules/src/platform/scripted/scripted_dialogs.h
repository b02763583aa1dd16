// Fixture of the include-rule check: the scripted doubles stand beside the Qt ones.
#include <QString>
#include <deque>

#include "platform/dialogs.h"
#include "platform/qt/native_text.h"
