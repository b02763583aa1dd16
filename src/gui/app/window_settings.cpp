/*
 * Keeps window, column, folder, recent-list and sort settings in a QSettings store, and checks
 * them on the way back in. Reads pass through value(), which yields an empty QVariant once the
 * store reports an error, and then through a check for the setting's own form. Setters with
 * several keys stage the first ones with setValue and finish with write(), whose sync puts them
 * all in the file together.
 */
#include "gui/app/window_settings.h"

#include <algorithm>

namespace tunevine {

namespace {

// These keys are the stored format: after renaming one, values saved under the old key are no
// longer found. Each setter and its getter must use the same key.
const QString kPlace = QStringLiteral("window/place");
const QString kMaximized = QStringLiteral("window/maximized");
const QString kBars = QStringLiteral("window/bars");
const QString kView = QStringLiteral("window/view");
const QString kWidths = QStringLiteral("columns/widths");
const QString kOrder = QStringLiteral("columns/order");
const QString kHidden = QStringLiteral("columns/hidden");
const QString kRecent = QStringLiteral("recent/lists");
const QString kSortKeys = QStringLiteral("sort/keys");

QString folderKey(const std::string& dialog) {
  return QStringLiteral("folders/") + QString::fromStdString(dialog);
}

// Paths are kept as their bytes, so that a name in any encoding comes back whole.
QByteArray bytesOf(const std::string& text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Takes exactly count whole numbers, each from low to high inclusive, or nothing at all: one bad
// item rejects the list. With count 4, "10", "20", "800" fails on size; with high 1, a 2 fails on
// range.
std::optional<std::vector<int>> intList(const QVariant& stored, int count, int low, int high) {
  const QStringList items = stored.toStringList();
  if (items.size() != count) return std::nullopt;
  std::vector<int> values;
  for (const QString& item : items) {
    bool ok = false;
    const int value = item.toInt(&ok);
    if (!ok || value < low || value > high) return std::nullopt;
    values.push_back(value);
  }
  return values;
}

QStringList textsOf(const std::vector<int>& values) {
  QStringList texts;
  for (int value : values) texts << QString::number(value);
  return texts;
}

}  // namespace

TWindowSettings::TWindowSettings()
    : settings_(
          std::make_unique<QSettings>(QStringLiteral("Tunevine"), QStringLiteral("tunevine"))) {}

TWindowSettings::TWindowSettings(const QString& fileName)
    : settings_(std::make_unique<QSettings>(fileName, QSettings::IniFormat)) {}

// The status also reflects a failed write, so after one the getters fall back to their empty
// results.
bool TWindowSettings::readable() const {
  return settings_->status() == QSettings::NoError;
}

QVariant TWindowSettings::value(const QString& key) const {
  return readable() ? settings_->value(key) : QVariant();
}

void TWindowSettings::write(const QString& key, const QVariant& value) {
  settings_->setValue(key, value);
  // setValue alone may leave the change in memory for a while; sync writes it out, along with
  // changes staged earlier.
  settings_->sync();
}

std::optional<QRect> TWindowSettings::windowPlace() const {
  // Negative positions are accepted, since a screen may lie left of or above the primary one.
  const std::optional<std::vector<int>> place = intList(value(kPlace), 4, -100000, 100000);
  if (!place) return std::nullopt;
  const QRect rect((*place)[0], (*place)[1], (*place)[2], (*place)[3]);
  // A place of 0, 0, 80, 600 passes the range check but is dropped here, as too narrow to use.
  if (rect.width() < 100 || rect.height() < 100) return std::nullopt;
  return rect;
}

bool TWindowSettings::maximized() const {
  // Comparing text handles both a bool still in memory and the word read from an INI file. A
  // missing value gives false.
  return value(kMaximized).toString() == QStringLiteral("true");
}

QByteArray TWindowSettings::barsState() const {
  return value(kBars).toByteArray();
}

void TWindowSettings::setWindow(const QRect& place, bool maximized, const QByteArray& barsState) {
  settings_->setValue(kPlace, textsOf({place.x(), place.y(), place.width(), place.height()}));
  settings_->setValue(kMaximized, maximized);
  write(kBars, barsState);
}

std::optional<TViewStyle> TWindowSettings::viewStyle() const {
  // Wrapping the single value in a list reuses intList's checks. A missing value becomes an empty
  // text, which fails as a number. The bounds rely on vsIcon and vsSmallIcon being the ends of the
  // enum's range.
  const std::optional<std::vector<int>> style =
      intList(QStringList{value(kView).toString()}, 1, static_cast<int>(TViewStyle::vsIcon),
              static_cast<int>(TViewStyle::vsSmallIcon));
  if (!style) return std::nullopt;
  return static_cast<TViewStyle>(style->front());
}

void TWindowSettings::setViewStyle(TViewStyle style) {
  write(kView, static_cast<int>(style));
}

// The three lists stand or fall together, so a layout saved for another number of columns is
// rejected whole. count must be at least 1, because the first hidden flag is read below.
std::optional<TColumnLayout> TWindowSettings::columns(int count) const {
  const auto widths = intList(value(kWidths), count, 0, 10000);
  const auto order = intList(value(kOrder), count, 0, count - 1);
  const auto hidden = intList(value(kHidden), count, 0, 1);
  if (!widths || !order || !hidden) return std::nullopt;
  std::vector<int> places = *order;
  std::sort(places.begin(), places.end());
  // With count values all within 0 to count - 1, having no duplicates proves that each place is
  // used once. An order of 0, 2, 2 has equal neighbours after sorting and is rejected. The sort
  // works on a copy, so the layout keeps the stored order.
  if (std::adjacent_find(places.begin(), places.end()) != places.end()) return std::nullopt;
  TColumnLayout layout{*widths, *order, {}};
  for (int flag : *hidden) layout.hidden.push_back(flag != 0);
  // The file name carries the check box and the rename: it is always shown.
  if (layout.hidden.front()) return std::nullopt;
  return layout;
}

void TWindowSettings::setColumns(const TColumnLayout& layout) {
  // Flags are stored as 0 and 1, the range columns() accepts.
  std::vector<int> hidden;
  for (bool flag : layout.hidden) hidden.push_back(flag ? 1 : 0);
  settings_->setValue(kWidths, textsOf(layout.widths));
  settings_->setValue(kOrder, textsOf(layout.visualOrder));
  write(kHidden, textsOf(hidden));
}

std::string TWindowSettings::lastFolder(const std::string& dialog) const {
  return value(folderKey(dialog)).toByteArray().toStdString();
}

void TWindowSettings::setLastFolder(const std::string& dialog, const std::string& folder) {
  write(folderKey(dialog), bytesOf(folder));
}

std::vector<std::string> TWindowSettings::recentLists() const {
  std::vector<std::string> names;
  const QVariant stored = value(kRecent);
  // A list of one reads back as its one value.
  const QVariantList items =
      stored.typeId() == QMetaType::QVariantList || stored.typeId() == QMetaType::QStringList
          ? stored.toList()
          : QVariantList{stored};
  for (const QVariant& name : items) {
    const QByteArray bytes = name.toByteArray();
    // Only absolute paths are kept, in their stored order. A missing setting arrives here as one
    // empty item and is skipped, giving an empty list.
    if (!bytes.isEmpty() && bytes.front() == '/') names.push_back(bytes.toStdString());
  }
  return names;
}

void TWindowSettings::setRecentLists(const std::vector<std::string>& names) {
  QVariantList stored;
  for (const std::string& name : names) stored << bytesOf(name);
  write(kRecent, stored);
}

std::optional<std::vector<TSortKey>> TWindowSettings::sortKeys() const {
  const QStringList words = value(kSortKeys).toStringList();
  // One to three keys are accepted, so saving an empty list makes sortKeys() return nothing.
  if (words.isEmpty() || words.size() > 3) return std::nullopt;
  std::vector<TSortKey> keys;
  for (const QString& word : words) {
    const QStringList parts = word.split(QLatin1Char(':'));
    const std::optional<TSortColumn> column = sortColumnFromName(parts.front().toStdString());
    // A word is a column name alone, for ascending, or the name with ":desc". A word ending in
    // ":asc" is rejected, as is one with a second colon, and one bad word discards the whole
    // order.
    if (!column || parts.size() > 2 || (parts.size() == 2 && parts[1] != QStringLiteral("desc"))) {
      return std::nullopt;
    }
    keys.push_back({*column, parts.size() == 2});
  }
  return keys;
}

void TWindowSettings::setSortKeys(const std::vector<TSortKey>& keys) {
  QStringList words;
  for (const TSortKey& key : keys) {
    const std::string_view name = sortColumnInfo(key.column).name;
    // The length is passed explicitly because a string_view need not end in a null character.
    QString word = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    if (key.descending) word += QStringLiteral(":desc");
    words << word;
  }
  write(kSortKeys, words);
}

}  // namespace tunevine
