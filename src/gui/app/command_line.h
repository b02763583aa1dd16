#pragma once

#include <QStringList>
#include <string>
#include <vector>

namespace tunevine {

// Whether the command line asks only for the help or the version text, which is printed
// without a window, so that the program can start without a display for it.
bool asksForTextOnly(int argc, char** argv);

// Takes the command line after QApplication has taken Qt's own options out of it: --help
// and --version print their text and end the program, as does a word it cannot take (with
// a message and status 1). Returns the file names it names, as the bytes they were given
// in: the list to open, then audio files.
std::vector<std::string> startupFiles(int argc, char** argv);

// The bytes behind the positional arguments a parser found in the (decoded) arguments
// of argv: file names are bytes, and a name that is not valid in the locale's encoding
// would not survive the decoding.
std::vector<std::string> positionalBytes(const QStringList& positional, int argc, char** argv);

}  // namespace tunevine
