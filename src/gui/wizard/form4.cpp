/*
 * Builds the refresh wizard's window and keeps its controls in step with a TRefreshWizardState
 * that it holds by reference. Ticks and list selections are written to that state as they happen.
 * The move buttons and the drops take the selections, let the state move the entries and then
 * redraw both lists from it, so the state, not the controls, decides what is shown. Refresh hands
 * the playlist's rows to the state inside one model reset and closes the window as accepted.
 */
#include "gui/wizard/form4.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "gui/kit/playlist_model.h"

namespace tunevine {

namespace {

// The name is set as the Qt object name, by which the control can be found. The width is a
// minimum, so a wider font can still stretch the button.
QPushButton* button(const char* name, const char* caption, int width, QWidget* parent) {
  auto* made = new QPushButton(QString::fromLatin1(caption), parent);
  made->setObjectName(QString::fromLatin1(name));
  made->setMinimumWidth(width);
  return made;
}

}  // namespace

TForm4::TForm4(TRefreshWizardState& state, TPlaylistModel& playlist, QWidget& playlistView,
               QWidget* parent)
    : QDialog(parent), state_(state), playlist_(playlist), playlistView_(playlistView) {
  setObjectName(QStringLiteral("Form4"));
  setWindowTitle(QStringLiteral("Refresh wizard"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // This has to come first: the control members are raw pointers with no value until it has run,
  // and the three steps after it use them.
  buildControls();
  layOut();
  chainTabOrder();
  showState();
}

void TForm4::buildControls() {
  // Made in the tab order, which Tab follows from the first of them.
  Button1 = button("Button1", "&Cancel", 81, this);
  Button2 = button("Button2", "&Refresh", 81, this);
  GroupBox1 = new QGroupBox(QStringLiteral("Additional options"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  CheckBox1 =
      new QCheckBox(QStringLiteral("Check for files with badly speciefied location"), GroupBox1);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox2 = new QCheckBox(
      QStringLiteral("Do not check found badly specified location files with Remove tool"),
      GroupBox1);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  GroupBox2 = new QGroupBox(QStringLiteral("Remove tool"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  ListV2 = new TCategoryListView(images_, GroupBox2);
  ListV2->setObjectName(QStringLiteral("ListV2"));
  Button4 = button("Button4", "<--Remove", 73, GroupBox2);
  ListV1 = new TCategoryListView(images_, GroupBox2);
  ListV1->setObjectName(QStringLiteral("ListV1"));
  Button3 = button("Button3", "Move-->", 73, GroupBox2);
  // Tab passes the available list by; its label's mnemonic reaches it from the keyboard.
  ListV1->setFocusPolicy(Qt::ClickFocus);
  Label1 = new QLabel(QStringLiteral("&Available files:"), GroupBox2);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setBuddy(ListV1);
  Label2 = new QLabel(QStringLiteral("Remove files while refreshing::"), GroupBox2);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setBuddy(ListV2);

  connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm4::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm4::Button4Click);
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { state_.checkFiles = on; });
  connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) { state_.checkLate = on; });
  // The entries' flags follow the selections, so a move acts on what is shown selected.
  connect(ListV1, &QListWidget::itemSelectionChanged, this,
          [this] { ListV1->takeSelection(state_.available); });
  // Redrawing a list does not come back through these handlers, because showCategories blocks the
  // list's signals while it fills it. Otherwise a half-filled list could overwrite the flags it is
  // being drawn from.
  connect(ListV2, &QListWidget::itemSelectionChanged, this,
          [this] { ListV2->takeSelection(state_.removal); });
  // The handlers belong to the list under the pointer, not to the one where the drag began; that
  // one arrives as the source.
  ListV1->setDragHandlers([this](QObject* source) { return ListV1DragOver(source); },
                          [this](QObject* source) { ListV1DragDrop(source); });
  ListV2->setDragHandlers([this](QObject* source) { return ListV2DragOver(source); },
                          [this](QObject* source) { ListV2DragDrop(source); });
}

void TForm4::layOut() {
  auto* lists = new QGridLayout(GroupBox2);
  lists->addWidget(Label1, 0, 0);
  lists->addWidget(Label2, 0, 2);
  lists->addWidget(ListV1, 1, 0);
  auto* moves = new QVBoxLayout;
  // The stretches above and below keep the two buttons centred beside the lists.
  moves->addStretch();
  moves->addWidget(Button3);
  moves->addWidget(Button4);
  moves->addStretch();
  lists->addLayout(moves, 1, 1);
  lists->addWidget(ListV2, 1, 2);

  auto* options = new QVBoxLayout(GroupBox1);
  options->addWidget(CheckBox1);
  options->addWidget(CheckBox2);

  auto* closing = new QHBoxLayout;
  closing->addStretch();
  closing->addWidget(Button2);
  closing->addWidget(Button1);

  auto* window = new QVBoxLayout(this);
  window->setContentsMargins(4, 4, 4, 4);
  window->addWidget(GroupBox2);
  window->addWidget(GroupBox1);
  window->addLayout(closing);
  // The window takes the size of what it holds, whatever the font and the scale.
  window->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm4::chainTabOrder() {
  // Cancel, Refresh, the options, then the removal list and its buttons; the available
  // list is left out of the Tab round but hands on to "Move-->" when it has the focus.
  QWidget* const order[] = {Button1, Button2, CheckBox1, CheckBox2,
                            ListV2,  Button4, ListV1,    Button3};
  // Each pass links a control to the next, so the eight controls make seven links, the last from
  // ListV1 to Button3.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i)
    QWidget::setTabOrder(order[i], order[i + 1]);
}

void TForm4::showEvent(QShowEvent* event) {
  showState();
  QDialog::showEvent(event);
}

void TForm4::showState() {
  ListV1->showCategories(state_.available);
  ListV2->showCategories(state_.removal);
  // A box that changes here emits toggled, whose handler writes the same value back to the state,
  // so no signal blocking is needed.
  CheckBox1->setChecked(state_.checkFiles);
  CheckBox2->setChecked(state_.checkLate);
}

void TForm4::takeSelections() {
  // Entries are matched to the shown items by position. This must therefore run before the state
  // moves anything, while the lists still show the entries in the state's order.
  ListV1->takeSelection(state_.available);
  ListV2->takeSelection(state_.removal);
}

void TForm4::Button1Click() {
  // Nothing is taken back: moves and ticks are in the state already and are still there at the
  // next opening.
  reject();
}

void TForm4::Button2Click() {
  // The window takes no input while the refresh runs. It must be enabled again before it closes,
  // because the same window is shown the next time.
  setEnabled(false);
  // The refresh works on the rows themselves rather than through the model, so the reset around it
  // is what tells the views to read everything again.
  playlist_.changeInOneReset([this] { state_.refresh(playlist_.rows()); });
  playlistView_.update();
  setEnabled(true);
  accept();
}

void TForm4::Button3Click() {
  // Selections first, then the move, then the redraw: the state moves the entries by their
  // Selected flags, and the lists show the result only once they are filled again.
  takeSelections();
  state_.moveToRemoval();
  showState();
}

void TForm4::Button4Click() {
  takeSelections();
  state_.moveToAvailable();
  showState();
}

bool TForm4::ListV1DragOver(QObject* source) const {
  // The cast gives null for a null source as well as for an object that is no item view, and both
  // are refused. A list's own drag passes: ListV1 dropped on itself brings over what is selected
  // in ListV2.
  return qobject_cast<const QAbstractItemView*>(source) != nullptr;
}

void TForm4::ListV1DragDrop(QObject* /*source*/) {
  Button4Click();
}

bool TForm4::ListV2DragOver(QObject* source) const {
  return qobject_cast<const QAbstractItemView*>(source) != nullptr;
}

void TForm4::ListV2DragDrop(QObject* /*source*/) {
  Button3Click();
}

}  // namespace tunevine
