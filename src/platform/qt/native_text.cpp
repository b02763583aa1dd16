#include "platform/qt/native_text.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace tunevine {

QString pathToQString(std::string_view path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string pathFromQString(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

std::string localPathOf(const QUrl& fileUrl) {
  QByteArray path = QByteArray::fromPercentEncoding(fileUrl.path(QUrl::FullyEncoded).toLatin1());
  const QString host = fileUrl.host(QUrl::FullyEncoded);
  // A file on another host keeps it, as a network path does.
  if (!host.isEmpty()) path.prepend(QByteArray("//") + host.toLatin1());
  return path.toStdString();
}

QUrl localFileUrl(std::string_view absolutePath) {
  const QByteArray bytes(absolutePath.data(), static_cast<qsizetype>(absolutePath.size()));
  // Only the separators and the characters a URL never escapes stay as they are; a path
  // beginning with "//" keeps an empty host in front of it, so it stays a path.
  return QUrl::fromEncoded(QByteArray("file://") + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

QString displayText(std::string_view bytes) {
  const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
  bool ascii = true;
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) return QString::fromLatin1(view);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(view);
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(view);
}

std::string textFromQString(const QString& text) {
  return text.toUtf8().toStdString();
}

namespace {

// How many bytes of the name the first (or, from the end, the last) count characters of its
// shown text stand for.
qsizetype bytesOfShown(const QString& shown, bool shownAsLatin1, qsizetype count, bool fromEnd) {
  if (shownAsLatin1) return count;
  const QString part = fromEnd ? shown.right(count) : shown.left(count);
  return part.toUtf8().size();
}

}  // namespace

std::optional<std::string> editedNameBytes(std::string_view oldBytes, const QString& typed) {
  const QString shown = displayText(oldBytes);
  const QByteArrayView old(oldBytes.data(), static_cast<qsizetype>(oldBytes.size()));
  const bool shownAsLatin1 = shown.size() == old.size() && shown.toUtf8() != old;
  // The part the user left alone: the longest shared start and end, never inside a
  // character made of two UTF-16 units.
  const qsizetype most = std::min(shown.size(), typed.size());
  qsizetype head = 0;
  while (head < most && shown[head] == typed[head]) ++head;
  if (head > 0 && head < shown.size() && shown[head - 1].isHighSurrogate()) --head;
  qsizetype tail = 0;
  while (tail < most - head && shown[shown.size() - 1 - tail] == typed[typed.size() - 1 - tail]) {
    ++tail;
  }
  if (tail > 0 && shown[shown.size() - tail].isLowSurrogate()) --tail;

  const QByteArrayView keptHead = old.first(bytesOfShown(shown, shownAsLatin1, head, false));
  const QByteArrayView keptTail = old.last(bytesOfShown(shown, shownAsLatin1, tail, true));
  const QString middle = typed.mid(head, typed.size() - head - tail);
  const auto joined = [&](const QByteArray& typedBytes) {
    QByteArray bytes(keptHead.data(), keptHead.size());
    bytes += typedBytes;
    bytes.append(keptTail.data(), keptTail.size());
    return bytes.toStdString();
  };
  std::string bytes = joined(QFile::encodeName(middle));
  if (displayText(bytes) == typed) return bytes;
  bool latin1 = true;
  for (QChar c : middle) latin1 = latin1 && c.unicode() <= 0xFF;
  if (latin1) {
    bytes = joined(middle.toLatin1());
    if (displayText(bytes) == typed) return bytes;
  }
  return std::nullopt;
}

}  // namespace tunevine
