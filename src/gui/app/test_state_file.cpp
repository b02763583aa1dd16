/*
 * Writes a text snapshot of the window's frame and of each row to a file, for a reader outside the
 * program. A repeating timer builds the whole text anew on every tick and compares it with the
 * last text saved, so only a difference reaches the disk. The form is held by reference and must
 * outlive this object.
 */
#include "gui/app/test_state_file.h"

#include <QAbstractItemView>
#include <QSaveFile>

#include "core/document/row_status.h"
#include "gui/app/form1.h"

namespace tunevine {

namespace {
constexpr int kRefreshMilliseconds = 100;

QByteArray number(int value) {
  return QByteArray::number(value);
}
}  // namespace

TTestStateFile::TTestStateFile(const TForm1& form, QString path)
    : form_(form), path_(std::move(path)) {
  // Looking now and then keeps this apart from everything it describes.
  connect(&timer_, &QTimer::timeout, this, &TTestStateFile::refresh);
  timer_.start(kRefreshMilliseconds);
}

QByteArray TTestStateFile::describe() const {
  const QRect frame = form_.frameGeometry();
  QByteArray text = "window\t" + number(frame.x()) + '\t' + number(frame.y()) + '\t' +
                    number(frame.width()) + '\t' + number(frame.height()) + '\n';
  const QAbstractItemView* view = form_.listView()->currentView();
  const TDocument& rows = form_.rows();
  for (std::size_t i = 0; i < rows.count(); ++i) {
    const TTrack& row = rows.track(i);
    const QRect rect = view->visualRect(form_.model()->index(static_cast<int>(i), 0));
    // The rectangle is in the viewport's coordinates, so the viewport maps it; the view itself
    // would be off by its frame and header.
    const QPoint middle = view->viewport()->mapToGlobal(rect.center());
    const std::string_view status = rowStatusName(row.status());
    text += "row\t" + number(static_cast<int>(i)) + '\t' +
            QByteArray(status.data(), static_cast<qsizetype>(status.size())) + '\t' +
            (row.selected() ? '1' : '0') + '\t' + number(middle.x()) + '\t' + number(middle.y()) +
            '\t' +
            QByteArray(row.location().data(), static_cast<qsizetype>(row.location().size())) + '\n';
  }
  return text;
}

void TTestStateFile::refresh() {
  const QByteArray text = describe();
  // The text has at least its window line, so it differs from the initially empty written_ and the
  // first tick tries to save.
  if (text == written_) return;
  // QSaveFile replaces the target only on commit, so a reader never meets half a snapshot.
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(text);
  // Kept only after a successful commit: a failed save is tried again on the next tick.
  if (file.commit()) written_ = text;
}

}  // namespace tunevine
