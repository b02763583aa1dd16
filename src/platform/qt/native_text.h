#pragma once

#include <QString>
#include <QUrl>
#include <optional>
#include <string>
#include <string_view>

namespace tunevine {

// Paths cross between the core's bytes and Qt's strings in the system's file-name
// encoding, so that a name the file system gave comes back to it unchanged.
QString pathToQString(std::string_view path);
std::string pathFromQString(const QString& path);
// The path of a file: URL as the file system's bytes, taken from the URL's percent-encoding,
// so that a name that is not UTF-8 (which no QString can carry) arrives whole.
std::string localPathOf(const QUrl& fileUrl);
// The file: URL of an absolute path, the reverse of localPathOf: the path's bytes
// percent-encoded as they are, so that any name the file system holds survives the trip.
QUrl localFileUrl(std::string_view absolutePath);

// A text to show: UTF-8 when the bytes are valid UTF-8, otherwise Latin-1, so that old
// ID3v1 tags written in an 8-bit code page still show their letters.
QString displayText(std::string_view bytes);
// The text for the core: UTF-8.
std::string textFromQString(const QString& text);

// The bytes of a file name the user edited where displayText showed it: what the user left
// as it was keeps its bytes (a name that is not UTF-8 is not written anew), and what the
// user typed is written so that the whole name shows as typed: in the file system's encoding,
// or beside kept bytes that are not UTF-8 in Latin-1, as they are shown. Nothing when no
// bytes would show as typed (a letter outside Latin-1 typed into such a name).
std::optional<std::string> editedNameBytes(std::string_view oldBytes, const QString& typed);

}  // namespace tunevine
