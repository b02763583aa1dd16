// The wiring of the command tables: what must hold for any table (every handler bound or
// pending, every pop-up twin and tool button a command of the main menu), and the built
// window doing what its tables say.
#include <gtest/gtest.h>

#include <QActionGroup>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "gui/app/command_wiring.h"
#include "support/form_fixture.h"
#include "support/scripted_window_platform.h"

namespace tunevine {
namespace {

// The length is passed along because a string_view need not end in a zero byte. The bytes are read
// as Latin-1, so each becomes one character.
QString qText(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

class CommandTableTest : public testing::TFormTest {
 protected:
  // The handlers the triggered item reached; none of them runs.
  std::vector<std::string> reached(QAction* item) {
    // Returning false from the probe keeps the handler from running, so a trigger here only
    // records the name. Triggering a checkable item still flips its check mark.
    std::vector<std::string> names;
    form->setHandlerProbe([&](std::string_view name) {
      names.emplace_back(name);
      return false;
    });
    item->trigger();
    // The probe holds a reference to the local names, so it has to be taken off before this
    // returns.
    form->setHandlerProbe(nullptr);
    return names;
  }
};

TEST(CommandWiring, TheWindowsTablesAndHandlerClassesMatch) {
  // The same check stops a debug build at start; a release build's tests stop here.
  testing::TScriptedWindowPlatform platform;
  // The platform is declared first so that it is destroyed after the form that works with its
  // pieces.
  const TForm1 form(platform.pieces());
  EXPECT_EQ(form.wiringFaults(), std::vector<std::string>());
}

TEST(CommandWiring, EachKindOfFaultIsNamed) {
  using K = TItemKind;
  // Open1 appears again inside the View1 submenu, so nested items must be searched too. Save1 has
  // the shortcut of Open1. Lost1 has a handler that is neither bound nor pending, and Idle1 is
  // enabled without one. Later1 and Off1 are the counterexamples: a pending handler, and a
  // disabled item with none, are not reported.
  const std::vector<TMenuSpec> menus = {
      {"File1",
       "&File",
       {
           {K::command, "Open1", "&Open", "", "Ctrl+O", "Open1Click", true, false, {}},
           {K::command, "Save1", "&Save", "", "Ctrl+O", "Save1Click", true, false, {}},
           {K::command, "Lost1", "&Lost", "", "", "Lost1Click", true, false, {}},
           {K::command, "Idle1", "&Idle", "", "", "", true, false, {}},
           {K::command, "Later1", "L&ater", "", "", "Later1Click", true, false, {}},
           {K::command, "Off1", "O&ff", "", "", "", false, false, {}},
       }},
      {"Edit1",
       "&Edit",
       {
           {K::submenu,
            "View1",
            "&View",
            "",
            "",
            "",
            true,
            false,
            {{K::radio, "Open1", "&Open again", "", "", "Open1Click", true, false, {}}}},
       }},
  };
  const std::vector<TPopupItemSpec> popup = {
      {K::command, "Open2", "&Open", "Open1", {}},
      {K::command, "Gone2", "&Gone", "Gone1", {}},
  };
  // The separator "|" passes without a fault. View1 exists, but as a submenu it is no command a
  // button could run.
  const std::vector<TToolBarSpec> toolBars = {{"ToolBar1", false, {"Open1", "|", "View1"}}};
  const std::vector<TPendingCommand> pending = {{"Later1Click"}, {"Save1Click"}, {"Old1Click"}};
  const std::set<std::string, std::less<>> bound = {"Open1Click", "Save1Click", "Stray1Click"};

  // The whole list is compared, order included: the faults of the pop-up and the tool bar come
  // last, and a fault too many fails as well as a missing one.
  EXPECT_EQ(commandWiringFaults({menus, popup, toolBars, pending}, bound),
            (std::vector<std::string>{
                "two items are named \"Open1\"",
                "items \"Open1\" and \"Save1\" share the shortcut \"Ctrl+O\"",
                "handler \"Save1Click\" is bound but still marked pending",
                "handler \"Lost1Click\" of item \"Lost1\" is bound by no class and not pending",
                "item \"Idle1\" runs no handler",
                "pending handler \"Old1Click\" belongs to no item",
                "handler \"Stray1Click\" is bound but belongs to no item",
                "pop-up item \"Gone2\" runs \"Gone1\", no command item of the main menu",
                "tool button \"View1\" of \"ToolBar1\" runs no command item of the main menu",
            }));
}

TEST(CommandWiring, EnabledFollowsTheTablePendingMarksAndBusy) {
  // The second value says whether a pending command is shown enabled: Later1Click is, Tool1Click
  // is not.
  const std::vector<TPendingCommand> pending = {{"Later1Click", true}, {"Tool1Click", false}};
  TMenuItemSpec built{TItemKind::command, "Open1", "&Open", "", "", "Open1Click", true, false, {}};
  TMenuItemSpec later = built;
  later.handler = "Later1Click";
  TMenuItemSpec tool = built;
  tool.handler = "Tool1Click";
  TMenuItemSpec placeholder = built;
  placeholder.handler = "";
  placeholder.enabled = false;
  struct TCase {
    const char* what;
    const TMenuItemSpec& item;
    bool idle;
    bool busy;
  };
  const TCase cases[] = {
      {"built", built, true, false},
      {"pending, shown enabled", later, true, false},
      {"pending, shown disabled", tool, false, false},
      {"disabled in the table", placeholder, false, false},
  };
  // The busy column is false in all four cases: a running job overrides both the table and the
  // pending marks.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(commandEnabled(c.item, pending, false), c.idle);
    EXPECT_EQ(commandEnabled(c.item, pending, true), c.busy);
  }
  // A built command with nothing to work on (an undo with nothing to take back).
  EXPECT_FALSE(commandEnabled(built, pending, false, false));
}

TEST_F(CommandTableTest, MainMenuItemsCarryTheirTablesTextsAndReachTheirHandlersOnly) {
  const QList<QAction*> titles = form->menuBar()->actions();
  const std::vector<TMenuSpec>& menus = mainMenuTable();
  // Titles and menus are paired by position below, so the counts must agree before an index is
  // used.
  ASSERT_EQ(titles.size(), static_cast<qsizetype>(menus.size()));
  for (std::size_t m = 0; m < menus.size(); ++m) {
    QMenu* menu = titles[static_cast<qsizetype>(m)]->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), qText(menus[m].name));
    EXPECT_EQ(menu->title(), qText(menus[m].title));
  }
  forEachCommandItem(menus, [&](const TMenuItemSpec& spec) {
    SCOPED_TRACE(std::string(spec.name));
    QAction* item = form->action(spec.name);
    // Inside this lambda a failed ASSERT returns from the lambda alone, so the walk goes on with
    // the next item.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), qText(spec.caption));
    // Without a tool tip of its own a QAction gives one made from its text, so an empty hint has
    // nothing to be compared with.
    if (!spec.hint.empty()) {
      EXPECT_EQ(item->toolTip(), qText(spec.hint));
    }
    EXPECT_EQ(item->shortcut(), QKeySequence(qText(spec.shortcut)));
    EXPECT_EQ(item->isCheckable(), spec.kind == TItemKind::radio || spec.kind == TItemKind::toggle);
    // A fresh window has nothing to undo or redo.
    const bool available = spec.handler != "Undo1Click" && spec.handler != "Redo1Click";
    EXPECT_EQ(item->isEnabled(), commandEnabled(spec, pendingCommands(), false, available));
    // An enabled item must reach exactly one handler, its own. A disabled one ignores the trigger,
    // so the probe sees nothing.
    if (item->isEnabled()) {
      EXPECT_EQ(reached(item), std::vector<std::string>{std::string(spec.handler)});
    } else {
      EXPECT_TRUE(reached(item).empty());
    }
  });
}

TEST_F(CommandTableTest, RadioItemsOfEachViewSubmenuAreExclusiveWithOneChecked) {
  for (const char* name : {"Listview2", "Browserview1"}) {
    SCOPED_TRACE(name);
    auto* submenu = form->findChild<QMenu*>(QString::fromLatin1(name));
    ASSERT_NE(submenu, nullptr);
    int checked = 0;
    const QActionGroup* group = nullptr;
    for (QAction* item : submenu->actions()) {
      ASSERT_NE(item->actionGroup(), nullptr);
      // The first item's group becomes the measure for the rest; a submenu without items leaves it
      // null and fails after the loop.
      if (group == nullptr) group = item->actionGroup();
      EXPECT_EQ(item->actionGroup(), group);
      checked += item->isChecked() ? 1 : 0;
    }
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    EXPECT_EQ(checked, 1);
  }
  EXPECT_TRUE(form->action("Report1")->isChecked());
}

TEST_F(CommandTableTest, PopupItemsRunTheirTwinsAloneAndFollowTheirEnabledState) {
  forEachPopupCommandItem(popupMenuTable(), [&](const TPopupItemSpec& spec) {
    SCOPED_TRACE(std::string(spec.name));
    auto* item = form->popupMenu()->findChild<QAction*>(qText(spec.name));
    ASSERT_NE(item, nullptr);
    QAction* twin = form->action(spec.runs);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(item->text(), qText(spec.caption));
    // Qt treats a shortcut held by two enabled actions as ambiguous and fires neither, so the twin
    // in the main menu must be the only one of the two to carry it.
    EXPECT_TRUE(item->shortcut().isEmpty());
    EXPECT_FALSE(item->isCheckable());
    EXPECT_EQ(item->isEnabled(), twin->isEnabled());
    // Comparing the two lists covers disabled items too: both are then empty.
    EXPECT_EQ(reached(item), reached(twin));
  });
}

TEST_F(CommandTableTest, ToolBarsInTheirRowsShowTheirItemsWithIconAndHint) {
  // The first bar has no neighbour: with previousRight at -1 a bar without a break is not compared
  // at all.
  int previousRowTop = -1;
  int previousRight = -1;
  for (const TToolBarSpec& spec : toolBarTable()) {
    SCOPED_TRACE(std::string(spec.name));
    auto* bar = form->findChild<QToolBar*>(qText(spec.name));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(form->toolBarArea(bar), Qt::TopToolBarArea);
    EXPECT_EQ(form->toolBarBreak(bar), spec.rowBreak);
    EXPECT_EQ(bar->iconSize(), QSize(16, 16));
    // Bars of one row stand side by side in the table's order; a break starts a lower row.
    if (spec.rowBreak) {
      EXPECT_GT(bar->geometry().top(), previousRowTop);
    } else if (previousRight >= 0) {
      // QRect::right() is the last column inside the bar, so a bar that follows directly starts
      // one past it.
      EXPECT_GE(bar->geometry().left(), previousRight);
    }
    previousRowTop = bar->geometry().top();
    previousRight = bar->geometry().right();

    const QList<QAction*> shown = bar->actions();
    ASSERT_EQ(shown.size(), static_cast<qsizetype>(spec.buttons.size()));
    for (std::size_t i = 0; i < spec.buttons.size(); ++i) {
      QAction* item = shown[static_cast<qsizetype>(i)];
      if (spec.buttons[i] == "|") {
        EXPECT_TRUE(item->isSeparator());
        continue;
      }
      SCOPED_TRACE(std::string(spec.buttons[i]));
      // The button must show the very action of the main menu, not a copy, so that its enabled
      // state, icon and hint come from one object.
      EXPECT_EQ(item, form->action(spec.buttons[i]));
      auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(item));
      ASSERT_NE(button, nullptr);
      EXPECT_FALSE(item->icon().isNull());
      EXPECT_EQ(button->width(), 25);
      // Checked first because two empty tool tips would also be equal.
      EXPECT_FALSE(button->toolTip().isEmpty());
      EXPECT_EQ(button->toolTip(), item->toolTip());
    }
  }
}

TEST_F(CommandTableTest, NoCommandIsEnabledWhileALongJobRuns) {
  // The work only collects names and the expectations come after run returns, so the job must be
  // over by then: the lambdas hold references to these two locals.
  std::vector<std::string> enabledMeanwhile;
  std::vector<std::string> reachedMeanwhile;
  jobs.run({"Adding files", [&](IJobControl& control) {
              control.onUserThread([&] {
                forEachCommandItem(mainMenuTable(), [&](const TMenuItemSpec& spec) {
                  if (form->action(spec.name)->isEnabled()) {
                    enabledMeanwhile.emplace_back(spec.name);
                  }
                });
                for (QAction* item : form->popupMenu()->findChildren<QAction*>()) {
                  // Separators and entries that open a submenu are no commands, so their enabled
                  // state does not count.
                  if (item->isEnabled() && !item->isSeparator() && !item->menu()) {
                    enabledMeanwhile.push_back(item->objectName().toStdString());
                  }
                }
                form->setHandlerProbe([&](std::string_view name) {
                  reachedMeanwhile.emplace_back(name);
                  return false;
                });
                // This goes past the QAction and its enabled state, so it shows that runHandler
                // itself holds the handler back while a job runs.
                form->runHandler("Selectall1Click");
                form->setHandlerProbe(nullptr);
              });
            }});
  EXPECT_EQ(enabledMeanwhile, std::vector<std::string>());
  EXPECT_EQ(reachedMeanwhile, std::vector<std::string>());
  // Afterwards each command is as enabled as before.
  forEachCommandItem(mainMenuTable(), [&](const TMenuItemSpec& spec) {
    EXPECT_EQ(form->action(spec.name)->isEnabled(),
              commandEnabled(spec, pendingCommands(), false,
                             spec.handler != "Undo1Click" && spec.handler != "Redo1Click"))
        << spec.name;
  });
}

}  // namespace
}  // namespace tunevine

namespace tunevine {
namespace {

// The texts the window once showed misspelt ("Lenght", "Plau music files", "Move sleected
// to...", "quiting") are spelt right wherever the window shows a text: every action's
// caption and tool tip, every menu title and every column header.
TEST_F(CommandTableTest, NoTextTheWindowShowsIsMisspelt) {
  const char* misspelt[] = {"Lenght", "Plau ", "sleected", "quiting"};
  std::vector<QString> texts;
  // findChildren goes down through all descendants, so actions are reached however deep below the
  // form they hang.
  for (const QAction* item : form->findChildren<QAction*>()) {
    texts.push_back(item->text());
    texts.push_back(item->toolTip());
  }
  for (const QMenu* menu : form->findChildren<QMenu*>()) texts.push_back(menu->title());
  for (int c = 0; c < form->model()->columnCount(); ++c) {
    texts.push_back(form->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
  }
  for (const QString& text : texts) {
    for (const char* wrong : misspelt) {
      EXPECT_FALSE(text.contains(QLatin1String(wrong))) << text.toStdString();
    }
  }
  // The search above would also pass for a text that is missing, so two of the hints are pinned in
  // full.
  EXPECT_EQ(form->action("Playmusicfile1")->toolTip(), QStringLiteral("Play music files"));
  EXPECT_EQ(form->action("Move1")->toolTip(), QStringLiteral("Move selected to..."));
}

}  // namespace
}  // namespace tunevine
