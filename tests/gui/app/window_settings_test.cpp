// What the window keeps from one run to the next, tried with a window closed and a new one
// made over the same settings file: in a config folder of the test's own, never the user's.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTreeView>

#include "gui/kit/playlist_model.h"
#include "support/form_fixture.h"

namespace tunevine::testing {
namespace {

class WindowSettingsTest : public TFormTest {
 protected:
  QString settingsFile() const { return QString::fromStdString(dir.file("tunevine.conf")); }

  // The window of a new run over the settings file.
  void restart() {
    closeWindow();
    openWindow();
  }
  // The run ends as the user ends it, which writes what the window keeps.
  void closeWindow() {
    if (form && form->isVisible()) {
      // "Do you really want to quit?" Yes, or "Do you want to save list before quitting?" No.
      dialogs.then(form->state().ListSaved ? TButton::yes : TButton::no);
      ASSERT_TRUE(form->close());
    }
    form.reset();
  }
  void openWindow() {
    form = std::make_unique<TForm1>(platform.pieces());
    form->attachSettings(std::make_unique<TWindowSettings>(settingsFile()));
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  QHeaderView* header() const { return form->listView()->reportView()->header(); }

  std::vector<std::string> recentMenu() const {
    std::vector<std::string> captions;
    auto* menu = form->findChild<QMenu*>(QStringLiteral("Recentlists1"));
    for (QAction* item : menu->actions()) {
      if (!item->isSeparator()) captions.push_back(item->text().toStdString());
    }
    return captions;
  }

  std::string writeList(const std::string& name) {
    const std::string path = dir.file(name);
    writeFile(path, "#EXTM3U\r\n/m/a.mp3\r\n");
    return path;
  }
};

TEST_F(WindowSettingsTest, TheWindowViewColumnsAndSortKeysComeBackAfterARestart) {
  restart();  // a first run: nothing stored, the defaults
  EXPECT_EQ(form->size(), QSize(750, 549));
  EXPECT_EQ(form->listView()->viewStyle(), TViewStyle::vsReport);

  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  form->move(screen.topLeft() + QPoint(40, 30));
  form->resize(900, 600);
  trigger("SmallIcon1");
  header()->resizeSection(2, 222);
  header()->moveSection(header()->visualIndex(9), 1);  // Location after File name
  header()->setSectionHidden(6, true);                 // Year
  sortDialog.then({{TSortColumn::artist, true}, {TSortColumn::year, false}});
  trigger("Sortlist1");
  const QPoint place = form->pos();

  restart();
  EXPECT_EQ(form->pos(), place);
  EXPECT_EQ(form->size(), QSize(900, 600));
  EXPECT_EQ(form->listView()->viewStyle(), TViewStyle::vsSmallIcon);
  EXPECT_TRUE(form->action("SmallIcon1")->isChecked());
  EXPECT_FALSE(form->action("Report1")->isChecked());
  EXPECT_EQ(header()->sectionSize(2), 222);
  EXPECT_EQ(header()->sectionSize(1), kColumnWidths[1]);
  EXPECT_EQ(header()->visualIndex(9), 1);
  EXPECT_EQ(header()->visualIndex(1), 2);
  EXPECT_TRUE(header()->isSectionHidden(6));
  EXPECT_FALSE(header()->isSectionHidden(5));
  sortDialog.thenCancel();
  trigger("Sortlist1");
  ASSERT_EQ(sortDialog.shown().size(), 2u);
  EXPECT_EQ(sortDialog.shown()[1],
            (std::vector<TSortKey>{{TSortColumn::artist, true}, {TSortColumn::year, false}}));
}

TEST_F(WindowSettingsTest, ADamagedOrUnreadableFileGivesTheDefaults) {
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"binary noise", QByteArray("\x00\xff\x13[window\nplace=\x01\x02", 19)},
      {"values of the wrong kind",
       "[window]\nplace=a, b, c\nview=9\nbars=@ByteArray(nonsense)\n"
       "[columns]\nwidths=1, 2\norder=0, 0, 0, 0, 0, 0, 0, 0, 0, 0\nhidden=1, 0, 0, 0, 0, 0, 0, 0, "
       "0, 0\n"
       "[sort]\nkeys=colour, name:down\n[recent]\nlists=relative.m3u\n"},
      {"a window far off every screen", "[window]\nplace=-90000, -90000, 800, 500\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    closeWindow();
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.bytes);
    file.close();
    openWindow();
    EXPECT_EQ(form->listView()->viewStyle(), TViewStyle::vsReport);
    EXPECT_FALSE(header()->isSectionHidden(0));
    for (int column = 0; column < header()->count(); ++column) {
      EXPECT_EQ(header()->visualIndex(column), column);
    }
    EXPECT_TRUE(form->recentLists().names().empty());
    const QRect frame = form->frameGeometry();
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens()) {
      onScreen = onScreen || screen->availableGeometry().intersects(frame);
    }
    EXPECT_TRUE(onScreen) << frame.x() << "," << frame.y();
    sortDialog.thenCancel();
    trigger("Sortlist1");
    EXPECT_EQ(sortDialog.shown().back(), (std::vector<TSortKey>{{TSortColumn::fileName, false}}));
  }
  // A file the user may not read is no reason not to start either.
  if (::geteuid() != 0) {
    closeWindow();
    QFile(settingsFile()).setPermissions(QFileDevice::WriteOwner);
    openWindow();
    EXPECT_EQ(form->listView()->viewStyle(), TViewStyle::vsReport);
  }
}

TEST_F(WindowSettingsTest, TheUsersSettingsLiveInTheDesktopsConfigFolder) {
  // The test program points XDG_CONFIG_HOME at a folder of its own before Qt starts (Qt
  // reads it once), so the user's settings are never touched.
  const std::string configHome = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString();
  ASSERT_FALSE(configHome.empty());
  TWindowSettings settings;
  settings.setViewStyle(TViewStyle::vsList);
  EXPECT_EQ(settings.fileName().toStdString(), configHome + "/Tunevine/tunevine.conf");
  EXPECT_TRUE(QFile::exists(settings.fileName()));
  EXPECT_EQ(TWindowSettings(settings.fileName()).viewStyle(), TViewStyle::vsList);
  // One list, and names the file's own syntax uses, come back as they were.
  for (const std::vector<std::string>& names :
       {std::vector<std::string>{"/m/one, with a comma.m3u"},
        std::vector<std::string>{"/m/a=b;c.m3u", "/m/\xff\x01 not utf-8.m3u",
                                 "/m/@ByteArray(x)"}}) {
    settings.setRecentLists(names);
    EXPECT_EQ(TWindowSettings(settings.fileName()).recentLists(), names);
  }
}

TEST_F(WindowSettingsTest, RecentListsNewestFirstKeptAtOnceAndAVanishedOneLeaves) {
  restart();
  std::vector<std::string> lists;
  for (int i = 0; i < 12; ++i) lists.push_back(writeList("l" + std::to_string(i) + ".m3u"));
  // Opened through the dialog, saved under a name, and opened again: each goes first once.
  for (int i = 0; i < 11; ++i) {
    dialogs.then(std::vector<std::string>{lists[i]});
    trigger("Open1");
  }
  dialogs.then(lists[11]).then(TButton::yes);  // the name exists: overwrite it
  trigger("SaveAslist1");
  dialogs.then(std::vector<std::string>{lists[5]});
  trigger("Open1");
  const std::vector<std::string> expected = {lists[5], lists[11], lists[10], lists[9], lists[8],
                                             lists[7], lists[6],  lists[4],  lists[3], lists[2]};
  EXPECT_EQ(form->recentLists().names(), expected);
  // Written at once: a second window over the same file sees them before this one closes.
  {
    TScriptedWindowPlatform other;
    TForm1 second(other.pieces());
    second.attachSettings(std::make_unique<TWindowSettings>(settingsFile()));
    EXPECT_EQ(second.recentLists().names(), expected);
  }
  ASSERT_EQ(recentMenu().size(), 11u);  // ten lists and Clear
  EXPECT_EQ(recentMenu()[1], "&2 " + lists[11]);

  // Choosing one asks Open's question about an unsaved list first.
  addByCommand({"/music/x.mp3"});
  ASSERT_FALSE(form->state().ListSaved);
  dialogs.then(TButton::no);
  form->findChild<QAction*>(QStringLiteral("RecentList3"))->trigger();
  EXPECT_EQ(dialogs.boxTexts().back(), "List is not saved, do you want to save it?");
  EXPECT_EQ(form->state().ListFileName, lists[10]);
  EXPECT_EQ(form->recentLists().names().front(), lists[10]);

  // A list whose file is gone says so and leaves the menu.
  ASSERT_TRUE(QFile::remove(QString::fromStdString(lists[9])));
  ASSERT_EQ(form->recentLists().names()[3], lists[9]);
  dialogs.then(TButton::ok);
  form->findChild<QAction*>(QStringLiteral("RecentList4"))->trigger();
  EXPECT_NE(dialogs.boxTexts().back().find(lists[9]), std::string::npos);
  EXPECT_EQ(form->state().ListFileName, lists[10]);
  EXPECT_EQ(
      std::count(form->recentLists().names().begin(), form->recentLists().names().end(), lists[9]),
      0);
  EXPECT_EQ(form->recentLists().names().size(), 9u);
  EXPECT_EQ(TWindowSettings(settingsFile()).recentLists(), form->recentLists().names());

  form->findChild<QAction*>(QStringLiteral("ClearRecentLists1"))->trigger();
  EXPECT_TRUE(TWindowSettings(settingsFile()).recentLists().empty());
  EXPECT_EQ(recentMenu().size(), 1u);
}

TEST_F(WindowSettingsTest, EachDialogOpensWhereItWasLeftAndOpenAtTheCurrentList) {
  restart();
  makeFolder(dir.file("lists"));
  makeFolder(dir.file("music"));
  const std::string list = dir.file("lists/a.m3u");
  writeFile(list, "#EXTM3U\r\n");
  dialogs.then(std::vector<std::string>{dir.file("music/x.mp3")});
  trigger("Addmusicfile1");
  // The row added makes the list unsaved: Open asks first, and No opens.
  dialogs.then(TButton::no).then(std::vector<std::string>{list});
  trigger("Open1");
  dialogs.then(dir.file("music"));
  trigger("Addrecursive1");
  restart();
  dialogs.clearRecord();
  dialogs.then(TScriptedDialogs::TCancel{});
  trigger("Open1");  // no current list: where a list was opened last
  dialogs.then(TScriptedDialogs::TCancel{});
  trigger("Addmusicfile1");
  ASSERT_EQ(dialogs.asked().size(), 2u);
  EXPECT_EQ(dialogs.asked()[0].settings.startFolder, dir.file("lists"));
  EXPECT_EQ(dialogs.asked()[1].settings.startFolder, dir.file("music"));
  EXPECT_EQ(TWindowSettings(settingsFile()).lastFolder("folder:Addrecursive1Click"),
            dir.file("music"));
}

}  // namespace
}  // namespace tunevine::testing
