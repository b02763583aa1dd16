#pragma once

#include <QDialog>

#include "core/wizard/refresh_wizard_state.h"
#include "gui/kit/status_images.h"
#include "gui/wizard/category_list_view.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tunevine {

class TPlaylistModel;

// The refresh wizard: shows the wizard's state (its two category lists and its two boxes)
// and refreshes the playlist with it. Made once with the main window and shown modally by
// "Refresh list..."; closing only hides it, so the state it shows stays from one opening to
// the next. The controls keep the names the wizard's users know (ListV1 is the available
// list, ListV2 the removal list); the state inside has readable ones.
class TForm4 : public QDialog {
  Q_OBJECT

 public:
  // The refresh changes the rows behind the model and has the playlist's view repainted.
  TForm4(TRefreshWizardState& state, TPlaylistModel& playlist, QWidget& playlistView,
         QWidget* parent);

  void Button1Click();  // "&Cancel"
  void Button2Click();  // "&Refresh"
  void Button3Click();  // "Move-->"
  void Button4Click();  // "<--Remove"
  // A drop on a list moves the other list's selected entries into it, wherever the drag
  // came from; a list takes any drag whose source is a list control.
  bool ListV1DragOver(QObject* source) const;
  void ListV1DragDrop(QObject* source);
  bool ListV2DragOver(QObject* source) const;
  void ListV2DragDrop(QObject* source);

 protected:
  // The state may have changed while hidden (the first activation adds categories).
  void showEvent(QShowEvent* event) override;

 private:
  void buildControls();
  void layOut();
  void chainTabOrder();
  void showState();
  void takeSelections();

  TRefreshWizardState& state_;
  TPlaylistModel& playlist_;
  QWidget& playlistView_;
  TStatusImages images_;

  QGroupBox* GroupBox2;
  QLabel* Label1;
  TCategoryListView* ListV1;
  QPushButton* Button3;
  QPushButton* Button4;
  QLabel* Label2;
  TCategoryListView* ListV2;
  QGroupBox* GroupBox1;
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox2;
  QPushButton* Button2;
  QPushButton* Button1;
};

}  // namespace tunevine
