/*
 * Reads the program's arguments in two stages: a plain scan of argv that needs no application
 * object, and a full parse by QCommandLineParser that does. The parser works on decoded text, so
 * its positional results are matched back to argv to recover the original bytes.
 */
#include "gui/app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <string_view>

namespace tunevine {

bool asksForTextOnly(int argc, char** argv) {
  constexpr std::string_view kTextOptions[] = {"-h", "--help", "--help-all", "-v", "--version"};
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--") break;  // file names follow
    if (std::find(std::begin(kTextOptions), std::end(kTextOptions), word) !=
        std::end(kTextOptions)) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> positionalBytes(const QStringList& positional, int argc, char** argv) {
  // QCoreApplication::arguments() decodes each word of argv alone, so the positional
  // arguments are words of argv, in order; the first word that decodes the same is it.
  std::vector<std::string> bytes;
  // Moves only forward and past each word it takes, so a name given twice matches two different
  // words. If no word matches, it reaches argc, and this name and all later ones are encoded back
  // from the decoded text.
  int next = 1;
  for (const QString& argument : positional) {
    while (next < argc && QString::fromLocal8Bit(argv[next]) != argument) ++next;
    bytes.emplace_back(next < argc ? argv[next++] : argument.toLocal8Bit().toStdString());
  }
  return bytes;
}

std::vector<std::string> startupFiles(int argc, char** argv) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Tunevine, an editor for playlists of local audio files.\n"
                     "Opens LIST as \"Open list...\" does and adds the AUDIO files as a drop "
                     "on the list adds them."));
  parser.addHelpOption();
  parser.addVersionOption();
  // The bracket opened here is closed by the next argument's syntax, so the usage line shows [LIST
  // [AUDIO...]]: audio files can only follow a list.
  parser.addPositionalArgument(QStringLiteral("LIST"),
                               QStringLiteral("A list to open (extended M3U, PLS or XSPF)."),
                               QStringLiteral("[LIST"));
  parser.addPositionalArgument(QStringLiteral("AUDIO"),
                               QStringLiteral("Audio files to add to the list."),
                               QStringLiteral("[AUDIO...]]"));
  parser.process(*QCoreApplication::instance());

  return positionalBytes(parser.positionalArguments(), argc, argv);
}

}  // namespace tunevine
