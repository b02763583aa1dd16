// The menus, context menu and tool bars of the built window, checked item by item
// against the command list the window is meant to offer.
#include <gtest/gtest.h>

#include <QActionGroup>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "support/form_fixture.h"

namespace tunevine {
namespace {

struct TExpectedItem {
  const char* name;  // "-" for a separator
  const char* caption;
  const char* hint;
  const char* shortcut;
  const char* handler;
  bool enabled;
};

struct TExpectedMenu {
  const char* title;
  std::vector<TExpectedItem> items;
};

const TExpectedItem kSeparator{"-", "", "", "", "", true};

const std::vector<TExpectedMenu> kMainMenu = {
    {"&File",
     {
         {"Newlist1", "&New list", "New list", "Ctrl+N", "Newlist1Click", true},
         {"Open1", "&Open list...", "Open list...", "Ctrl+O", "Open1Click", true},
         kSeparator,
         {"Savelist1", "&Save list", "Save list", "Ctrl+S", "Savelist1Click", true},
         {"SaveAslist1", "Save &As list...", "Save As list...", "Ctrl+Alt+S", "SaveAslist1Click",
          true},
         kSeparator,
         {"Exit1", "&Exit", "", "Ctrl+Q", "Exit1Click", true},
     }},
    {"&Edit",
     {
         {"Addmusicfile1", "&Add audio file...", "Add audio file", "Ctrl+I", "Addmusicfile1Click",
          true},
         {"Addrecursive1", "Add rec&ursive...", "Add all files from folder and subfolders",
          "Ctrl+U", "Addrecursive1Click", true},
         {"Removeselected1", "Remo&ve/Unremove selected", "Remove/Unremove selected", "Ctrl+E",
          "Removeselected1Click", true},
         {"Rename1", "&Rename selected", "Rename selected", "Ctrl+R", "Rename1Click", true},
         {"Delete1", "&Delete selected", "Delete selected", "Ctrl+D", "Delete1Click", true},
         {"Deleteandremove1", "De&lete and remove selected", "Delete and remove selected", "Ctrl+W",
          "Deleteandremove1Click", true},
         kSeparator,
         {"Move1", "&Move selected to...", "Move sleected to...", "Ctrl+M", "Move1Click", true},
         {"Copyto1", "&Copy selected to...", "Copy selected to...", "Ctrl+C", "Copyto1Click", true},
         kSeparator,
         {"Selectall1", "&Select all", "Select all", "Ctrl+A", "Selectall1Click", true},
         {"Unselectall1", "U&nselect all", "Unselect all", "Ctrl+G", "Unselectall1Click", true},
         {"Contrastselected1", "Con&trast selected", "Contrast selected", "Ctrl+T",
          "Contrastselected1Click", true},
         kSeparator,
         {"Removechecked1", "Remove/Unremove checked", "Remove/Unremove checked", "Ctrl+Alt+E",
          "Removechecked1Click", true},
         {"Deletechecked1", "D&elete checked", "Delete checked", "Ctrl+Alt+D",
          "Deletechecked1Click", true},
         {"Deleteandremovechecked1", "Delete and remove checked", "Delete and remove checked",
          "Ctrl+Alt+W", "Deleteandremovechecked1Click", true},
         kSeparator,
         {"Movetochecked1", "M&ove checked to...", "Move checked to...", "Ctrl+Alt+M",
          "Movetochecked1Click", true},
         {"Copyto3", "Co&py checked to... ", "Copy checked to...", "Ctrl+Alt+C", "Copyto3Click",
          true},
         kSeparator,
         {"checkall1", "C&heck all", "Check all", "Ctrl+Alt+A", "checkall1Click", true},
         {"Uncheckall1", "&Uncheck all", "Uncheck all", "Ctrl+Alt+G", "Uncheckall1Click", true},
         {"Contrastchecked1", "Contrast c&hecked", "Contrast checked", "Ctrl+Alt+T",
          "Contrastchecked1Click", true},
         kSeparator,
         {"Selectedtochecked1", "Selected to checked", "Selected to checked", "Ctrl+F",
          "Selectedtochecked1Click", true},
         {"checkedtoselected1", "Checked to selected", "Checked to selected", "Ctrl+Alt+F",
          "checkedtoselected1Click", true},
     }},
    {"&Commands",
     {
         {"Playmusicfile1", "Play selected music file", "Plau music files", "Ctrl+P",
          "Playmusicfile1Click", true},
     }},
    {"&Tools",
     {
         {"refreshlist1", "Refresh &list...", "Refresh list...", "", "refreshlist1Click", true},
         {"Sortlist1", "&Sort list...", "", "", "", false},
         {"listfixtool1", "List &fix tool...", "", "", "", false},
         {"Filerenametool1", "Audio files &rename tool...", "", "", "", false},
     }},
    {"&View",
     {
         {"Listview2", "&List view", "", "", "", true},
         {"Browserview1", "Browser view", "", "", "", false},
     }},
    {"&Help",
     {
         {"About1", "&About...", "", "", "About1Click", true},
     }},
};

struct TExpectedPopupItem {
  const char* name;  // "-" for a separator
  const char* caption;
  const char* runs;
};

const std::vector<TExpectedPopupItem> kPopupMenu = {
    {"Addaudiofile1", "&Add audio file...", "Addmusicfile1"},
    {"Addrecursive2", "Add recursive...", "Addrecursive1"},
    {"RemoveUnremoveselected1", "Remo&ve/Unremove selected", "Removeselected1"},
    {"Rename2", "&Rename selected", "Rename1"},
    {"Delete2", "&Delete selected", "Delete1"},
    {"Deleteandremoveselected1", "De&lete and remove selected", "Deleteandremove1"},
    {"-", "", ""},
    {"MoveTo1", "&Move selected to...", "Move1"},
    {"Copyto2", "&Copy selected to...", "Copyto1"},
    {"-", "", ""},
    {"Selectall2", "&Select all", "Selectall1"},
    {"Unselectall2", "U&nselect all", "Unselectall1"},
    {"Contrastselected2", "Co&ntrast selected", "Contrastselected1"},
    {"-", "", ""},
    {"RemoveUnremovechecked1", "Remove/Unremove checked", "Removechecked1"},
    {"Deletechecked2", "D&elete checked", "Deletechecked1"},
    {"Deleteandremovechecked2", "Delete and remove checked", "Deleteandremovechecked1"},
    {"-", "", ""},
    {"Movecheckedto1", "M&ove checked to...", "Movetochecked1"},
    {"Copycheckedto1", "Co&py checked to...", "Copyto3"},
    {"-", "", ""},
    {"Checkall2", "C&heck all", "checkall1"},
    {"Uncheckall2", "&Uncheck all", "Uncheckall1"},
    {"Contrastchecked2", "Contrast c&hecked", "Contrastchecked1"},
    {"-", "", ""},
    {"Selectedtochecked2", "Selected to checked", "Selectedtochecked1"},
    {"Checkedtoselected2", "Checked to selected", "checkedtoselected1"},
    {"-", "", ""},
    {"View2", "&View", ""},
};

const std::vector<TExpectedPopupItem> kPopupViewMenu = {
    {"Icon3", "&Icon", "Icon1"},
    {"List3", "&List", "List1"},
    {"Report3", "&Report", "Report1"},
    {"Smallicon2", "&Small icon", "SmallIcon1"},
};

// The name of an action in a menu or tool bar: its own, its submenu's, or "-".
std::string nameOf(QAction* action) {
  if (action->isSeparator()) return "-";
  if (action->menu()) return action->menu()->objectName().toStdString();
  return action->objectName().toStdString();
}

class CommandTableTest : public testing::TFormTest {
 protected:
  // The handlers the triggered item reached; none of them runs.
  std::vector<std::string> reached(QAction* item) {
    std::vector<std::string> names;
    form->setHandlerProbe([&](std::string_view name) {
      names.emplace_back(name);
      return false;
    });
    item->trigger();
    form->setHandlerProbe(nullptr);
    return names;
  }
};

TEST_F(CommandTableTest, MainMenuItemsInOrderWithTheirTextsShortcutsAndHandlers) {
  const QList<QAction*> titles = form->menuBar()->actions();
  ASSERT_EQ(titles.size(), static_cast<qsizetype>(kMainMenu.size()));
  for (std::size_t m = 0; m < kMainMenu.size(); ++m) {
    const TExpectedMenu& expectedMenu = kMainMenu[m];
    QMenu* menu = titles[static_cast<qsizetype>(m)]->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title().toStdString(), expectedMenu.title);
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), static_cast<qsizetype>(expectedMenu.items.size()))
        << expectedMenu.title;
    for (std::size_t i = 0; i < expectedMenu.items.size(); ++i) {
      const TExpectedItem& expected = expectedMenu.items[i];
      QAction* item = items[static_cast<qsizetype>(i)];
      SCOPED_TRACE(expected.name);
      ASSERT_EQ(nameOf(item), expected.name);
      if (item->isSeparator()) continue;
      EXPECT_EQ(item->text().toStdString(), expected.caption);
      EXPECT_EQ(item->isEnabled(), expected.enabled);
      if (item->menu()) continue;
      if (*expected.hint) {
        EXPECT_EQ(item->toolTip().toStdString(), expected.hint);
      }
      EXPECT_EQ(item->shortcut(), QKeySequence(QString::fromLatin1(expected.shortcut)));
      const std::vector<std::string> handlers = reached(item);
      if (*expected.handler) {
        EXPECT_EQ(handlers, std::vector<std::string>{expected.handler});
      } else {
        EXPECT_TRUE(handlers.empty());
      }
    }
  }
}

TEST_F(CommandTableTest, ViewSubmenusHoldRadioItemsWithReportChecked) {
  struct TCase {
    const char* submenu;
    std::vector<std::string> items;
    std::vector<std::string> handlers;
  };
  const TCase cases[] = {
      {"Listview2",
       {"Icon1", "List1", "Report1", "SmallIcon1"},
       {"Icon1Click", "List1Click", "Report1Click", "SmallIcon1Click"}},
      {"Browserview1", {"Icon2", "List2", "Report2", "Smallicons1"}, {}},
  };
  const std::vector<std::string> captions = {"&Icon", "&List", "&Report", "&Small icon"};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.submenu);
    auto* submenu = form->findChild<QMenu*>(QString::fromLatin1(c.submenu));
    ASSERT_NE(submenu, nullptr);
    const QList<QAction*> items = submenu->actions();
    ASSERT_EQ(items.size(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(nameOf(items[i]), c.items[static_cast<std::size_t>(i)]);
      EXPECT_EQ(items[i]->text().toStdString(), captions[static_cast<std::size_t>(i)]);
      EXPECT_TRUE(items[i]->isCheckable());
      EXPECT_EQ(items[i]->isChecked(), i == 2);
      ASSERT_NE(items[i]->actionGroup(), nullptr);
      EXPECT_TRUE(items[i]->actionGroup()->isExclusive());
    }
    for (int i = 0; i < 4; ++i) {
      if (!c.handlers.empty()) {
        EXPECT_EQ(reached(items[i]),
                  std::vector<std::string>{c.handlers[static_cast<std::size_t>(i)]});
      }
    }
  }
}

TEST_F(CommandTableTest, PopupItemsRunTheirMainMenuTwinsAndHaveNoShortcuts) {
  QMenu* popup = form->popupMenu();
  ASSERT_EQ(popup->objectName(), "PopupMenu1");
  auto check = [&](QMenu* menu, const std::vector<TExpectedPopupItem>& expectedItems) {
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), static_cast<qsizetype>(expectedItems.size()));
    for (std::size_t i = 0; i < expectedItems.size(); ++i) {
      const TExpectedPopupItem& expected = expectedItems[i];
      QAction* item = items[static_cast<qsizetype>(i)];
      SCOPED_TRACE(expected.name);
      ASSERT_EQ(nameOf(item), expected.name);
      if (item->isSeparator()) continue;
      EXPECT_EQ(item->text().toStdString(), expected.caption);
      if (item->menu()) continue;
      EXPECT_TRUE(item->shortcut().isEmpty());
      EXPECT_FALSE(item->isCheckable());
      // The handler reached is the twin's, and only that one.
      QAction* twin = form->action(expected.runs);
      ASSERT_NE(twin, nullptr);
      const std::vector<std::string> viaTwin = reached(twin);
      ASSERT_EQ(viaTwin.size(), 1u);
      EXPECT_EQ(reached(item), viaTwin);
    }
  };
  check(popup, kPopupMenu);
  auto* viewMenu = popup->findChild<QMenu*>(QStringLiteral("View2"));
  ASSERT_NE(viewMenu, nullptr);
  check(viewMenu, kPopupViewMenu);
}

TEST_F(CommandTableTest, ToolBarsInTwoRowsRunTheirMenuItemsWithItsHint) {
  struct TBar {
    const char* name;
    bool startsRow;
    std::vector<std::string> buttons;
  };
  const TBar bars[] = {
      {"ToolBar2", false, {"Newlist1", "Open1", "Savelist1", "SaveAslist1"}},
      {"ToolBar4", false, {"Playmusicfile1"}},
      {"ToolBar3", false, {"refreshlist1"}},
      {"ToolBar1",
       true,
       {"Addmusicfile1",
        "Addrecursive1",
        "Removeselected1",
        "Rename1",
        "Delete1",
        "Deleteandremove1",
        "-",
        "Move1",
        "Copyto1",
        "-",
        "Selectall1",
        "Unselectall1",
        "Contrastselected1",
        "-",
        "Removechecked1",
        "Deletechecked1",
        "Deleteandremovechecked1",
        "-",
        "Movetochecked1",
        "Copyto3",
        "-",
        "checkall1",
        "Uncheckall1",
        "Contrastchecked1",
        "-",
        "Selectedtochecked1",
        "checkedtoselected1"}},
  };
  int previousRowTop = -1;
  int previousRight = -1;
  for (const TBar& expected : bars) {
    SCOPED_TRACE(expected.name);
    auto* bar = form->findChild<QToolBar*>(QString::fromLatin1(expected.name));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(form->toolBarArea(bar), Qt::TopToolBarArea);
    EXPECT_EQ(form->toolBarBreak(bar), expected.startsRow);
    EXPECT_EQ(bar->iconSize(), QSize(16, 16));
    // Bars of one row stand side by side in the table's order; a break starts a lower row.
    if (expected.startsRow) {
      EXPECT_GT(bar->geometry().top(), previousRowTop);
    } else if (previousRight >= 0) {
      EXPECT_GE(bar->geometry().left(), previousRight);
    }
    previousRowTop = bar->geometry().top();
    previousRight = bar->geometry().right();

    std::vector<std::string> names;
    for (QAction* item : bar->actions()) {
      names.push_back(nameOf(item));
      if (item->isSeparator()) continue;
      auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(item));
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->defaultAction(), item);
      EXPECT_FALSE(item->icon().isNull()) << nameOf(item);
      EXPECT_EQ(button->width(), 25);
      EXPECT_EQ(button->toolTip(), item->toolTip());
      EXPECT_FALSE(button->toolTip().isEmpty());
    }
    EXPECT_EQ(names, expected.buttons);
  }
}

}  // namespace
}  // namespace tunevine
