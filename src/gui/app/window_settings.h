#pragma once

#include <QByteArray>
#include <QRect>
#include <QSettings>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/order/row_sort.h"
#include "gui/kit/playlist_view.h"

namespace tunevine {

// The report view's columns as the user left them, by logical column (the order of the
// model): widths, the place each column is shown at, and which are hidden.
struct TColumnLayout {
  std::vector<int> widths;
  std::vector<int> visualOrder;  // visualOrder[logical] = the place it is shown at
  std::vector<bool> hidden;
};

// What the window remembers from one run to the next, in the desktop's settings folder
// (organization "Tunevine", application "tunevine": $XDG_CONFIG_HOME/Tunevine/tunevine.conf).
// Every value is checked when read; one that is missing, of the wrong kind or out of range
// reads as nothing, so that a damaged or unreadable file gives the defaults, never a failed
// start. Writes go to the file at once.
class TWindowSettings {
 public:
  // The user's settings.
  TWindowSettings();
  // The settings in this file (tests).
  explicit TWindowSettings(const QString& fileName);

  QString fileName() const { return settings_->fileName(); }

  std::optional<QRect> windowPlace() const;
  bool maximized() const;
  QByteArray barsState() const;
  void setWindow(const QRect& place, bool maximized, const QByteArray& barsState);

  std::optional<TViewStyle> viewStyle() const;
  void setViewStyle(TViewStyle style);

  std::optional<TColumnLayout> columns(int count) const;
  void setColumns(const TColumnLayout& layout);

  // The folder a dialog showed last, by the dialog's own key; empty when none.
  std::string lastFolder(const std::string& dialog) const;
  void setLastFolder(const std::string& dialog, const std::string& folder);

  std::vector<std::string> recentLists() const;
  void setRecentLists(const std::vector<std::string>& names);

  std::optional<std::vector<TSortKey>> sortKeys() const;
  void setSortKeys(const std::vector<TSortKey>& keys);

 private:
  // Nothing of a file that could not be read or parsed is trusted.
  bool readable() const;
  QVariant value(const QString& key) const;
  void write(const QString& key, const QVariant& value);

  std::unique_ptr<QSettings> settings_;
};

}  // namespace tunevine
