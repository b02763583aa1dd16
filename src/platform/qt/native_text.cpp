#include "platform/qt/native_text.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>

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

}  // namespace tunevine
