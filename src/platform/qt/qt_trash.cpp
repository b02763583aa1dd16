#include "platform/qt/qt_trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "core/app/system_error.h"
#include "core/playlist/safe_file_replace.h"
#include "platform/qt/native_text.h"
#include "platform/trash_info.h"

namespace tunevine {

namespace {

// Escapes the Path line of the trashed file's .trashinfo where Qt left it unescaped, so
// that file managers put the file back where it was. Best effort: the file is in the
// trash whatever happens here.
void mendTrashInfo(const QString& source, const QString& inTrash) {
  const std::string path = pathFromQString(QDir::cleanPath(QFileInfo(source).absoluteFilePath()));
  // A path of plain letters reads the same escaped or not: no need to open its record.
  if (trashInfoPathValue(path) == path) return;
  const QFileInfo trashed(inTrash);
  const QString infoName = trashed.dir().absoluteFilePath(QStringLiteral("../info/")) +
                           trashed.fileName() + QStringLiteral(".trashinfo");
  QFile infoFile(infoName);
  if (!infoFile.open(QIODevice::ReadOnly)) return;
  const QByteArray info = infoFile.readAll();
  infoFile.close();
  const auto fixed = escapedTrashInfo(std::string_view(info.constData(), info.size()), path);
  if (!fixed) return;
  try {
    TSafeFileReplace::write(pathFromQString(QDir::cleanPath(infoName)), TNonRegularTarget::refuse,
                            [&](TTextSink& sink) { sink.append(*fixed); });
  } catch (const TSystemError&) {
  }
}

}  // namespace

std::optional<std::string> TQtTrash::moveToTrash(const std::string& path) {
  const QString source = pathToQString(path);
  QFile file(source);
  if (file.moveToTrash()) {
    mendTrashInfo(source, file.fileName());
    return std::nullopt;
  }
  // Where the file's disk has no trash Qt can use, it tries the home trash, which a
  // rename across disks cannot reach; sometimes it gives no reason at all.
  const std::string reason = textFromQString(file.errorString());
  if (file.error() == QFileDevice::NoError || reason.empty() || reason == "Unknown error" ||
      reason == systemReason(EXDEV)) {
    return std::string("its disk has no trash folder that can take it");
  }
  return reason;
}

}  // namespace tunevine
