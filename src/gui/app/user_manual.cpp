/*
 * Works out where the manual belongs relative to the program, tests for it there, and builds the
 * About text from the result. Both steps share one path rule, so the place reported as searched is
 * the one tested.
 */
#include "gui/app/user_manual.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "core/app/version.h"
#include "platform/qt/native_text.h"

namespace tunevine {

QString userManualPath(const QString& programFolder) {
  // cleanPath works on the text alone, so a path comes back whether or not anything stands there.
  return QDir::cleanPath(programFolder + QLatin1Char('/') +
                         QStringLiteral(TUNEVINE_MANUAL_FROM_PROGRAM));
}

std::optional<std::string> findUserManual() {
  const QString path = userManualPath(QCoreApplication::applicationDirPath());
  // A folder of that name does not count as the manual.
  if (!QFileInfo(path).isFile()) return std::nullopt;
  return pathFromQString(path);
}

std::string aboutText() {
  const std::optional<std::string> manual = findUserManual();
  const std::string where =
      manual ? "The user manual (Help > Contents, F1) is " + *manual + "."
             : "The user manual is not installed beside this program (looked for " +
                   pathFromQString(userManualPath(QCoreApplication::applicationDirPath())) + ").";
  return std::string("Tunevine ") + kTunevineVersion +
         "\nAn editor for playlists of local audio files.\n\n"
         "Licence: GNU General Public License, version 3 or (at your option) any later "
         "version (GPL-3.0-or-later). Tunevine comes with absolutely no warranty.\n\n" +
         where;
}

}  // namespace tunevine
