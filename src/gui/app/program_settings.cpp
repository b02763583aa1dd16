/*
 * Keeps the rules mode as one boolean in the user's settings, opening a fresh QSettings for each
 * read or write. A missing key reads as false, which means modern.
 */
#include "gui/app/program_settings.h"

#include <QSettings>
#include <stdexcept>
#include <string>

namespace tunevine {

namespace {

const QString kHistoricModeKey = QStringLiteral("historicMode");

QSettings programSettings() {
  return QSettings(QStringLiteral("Tunevine"), QStringLiteral("tunevine"));
}

}  // namespace

TRulesMode savedRulesMode() {
  return programSettings().value(kHistoricModeKey, false).toBool() ? TRulesMode::historic
                                                                   : TRulesMode::modern;
}

void saveRulesMode(TRulesMode mode) {
  QSettings settings = programSettings();
  settings.setValue(kHistoricModeKey, mode == TRulesMode::historic);
  // setValue alone may leave the write for later; syncing now lets status() report a failure while
  // the caller can still be told.
  settings.sync();
  if (settings.status() != QSettings::NoError) {
    throw std::runtime_error("Cannot save the settings in \"" + settings.fileName().toStdString() +
                             "\".");
  }
}

}  // namespace tunevine
