/*
 * Holds the main menu, the context menu and the tool bars as tables, each built at its first use
 * and then shared by reference. The main menu is the root: its items alone carry handlers,
 * shortcuts and hints, while the other two tables name its items. So a click on the context item
 * Copyto2 leads to the main item Copyto1 and from there to the handler name Copyto1Click. These
 * links are plain strings the compiler does not check, so renaming or removing a main item means
 * searching the other two tables as well.
 */
#include "gui/app/command_table.h"

#include <array>

namespace tunevine {

namespace {

using K = TItemKind;

// The helpers store views, not copies, of the texts they are given. String literals live as long
// as the program, so the tables stay valid; a text built at run time and passed here would leave a
// dangling view.
TMenuItemSpec item(std::string_view name, std::string_view caption, std::string_view hint,
                   std::string_view shortcut, std::string_view handler) {
  // The values are matched to the fields of TMenuItemSpec by position: enabled is true, checked is
  // false, and there are no children. A field added in the middle of the struct has to be added in
  // each of these helpers too, or the values after it shift.
  return {K::command, name, caption, hint, shortcut, handler, true, false, {}};
}

// Has no hint or shortcut to give. checked is the state at start, and in the table one entry of
// each radio submenu passes true: Report1 and Report2.
TMenuItemSpec radio(std::string_view name, std::string_view caption, std::string_view handler,
                    bool checked = false) {
  return {K::radio, name, caption, {}, {}, handler, true, checked, {}};
}

// Takes no checked argument, so a toggle starts unchecked in the table.
TMenuItemSpec toggle(std::string_view name, std::string_view caption, std::string_view handler) {
  return {K::toggle, name, caption, {}, {}, handler, true, false, {}};
}

// Has no name, so neither of the other tables can refer to it.
TMenuItemSpec separator() {
  return {K::separator, {}, {}, {}, {}, {}, true, false, {}};
}

// A submenu has no handler of its own. enabled is asked for here, unlike in the other helpers,
// because Browserview1 is listed but switched off.
TMenuItemSpec submenu(std::string_view name, std::string_view caption, bool enabled,
                      std::vector<TMenuItemSpec> children) {
  // The children are taken by value and moved on, which spares a second copy of the whole list.
  return {K::submenu, name, caption, {}, {}, {}, enabled, false, std::move(children)};
}

// twin is the name of a main-menu item, not of a handler. Hint, shortcut and handler are left to
// that item, so they are written down once.
TPopupItemSpec runs(std::string_view name, std::string_view caption, std::string_view twin) {
  return {K::command, name, caption, twin, {}};
}

TPopupItemSpec popupSeparator() {
  return {K::separator, {}, {}, {}, {}};
}

}  // namespace

// Handler names are spelled out in full, each being the item's name with Click after it; nothing
// derives them, so a renamed item needs both strings changed. No shortcut is used twice, which
// matters because Qt triggers neither of two active actions that share one. Commands on the
// selected rows mostly use Ctrl and a letter, and their checked counterparts add Alt: Ctrl+E is
// Removeselected1, Ctrl+Alt+E is Removechecked1.
const std::vector<TMenuSpec>& mainMenuTable() {
  // A local static is built once, at the first call, and lives until the program ends, so callers
  // may keep references into it. Recentlists1 is enabled but gets no children from this table.
  static const std::vector<TMenuSpec> table = {
      {"File1",
       "&File",
       {
           item("Newlist1", "&New list", "New list", "Ctrl+N", "Newlist1Click"),
           item("Open1", "&Open list...", "Open list...", "Ctrl+O", "Open1Click"),
           separator(),
           item("Savelist1", "&Save list", "Save list", "Ctrl+S", "Savelist1Click"),
           item("SaveAslist1", "Save &As list...", "Save As list...", "Ctrl+Alt+S",
                "SaveAslist1Click"),
           item("Reopenwithencoding1", "Reopen &with encoding...",
                "Read the list again with its info text in another encoding", "",
                "Reopenwithencoding1Click"),
           item("Exportwithfiles1", "E&xport with files...", "Export with files...", "",
                "Exportwithfiles1Click"),
           separator(),
           submenu("Recentlists1", "&Recent lists", true, {}),
           separator(),
           item("Exit1", "&Exit", "", "Ctrl+Q", "Exit1Click"),
       }},
      {"Edit1",
       "&Edit",
       {
           item("Undo1", "&Undo", "Take back the last change of the list", "Ctrl+Z", "Undo1Click"),
           item("Redo1", "&Redo", "Do again what was taken back", "Ctrl+Shift+Z", "Redo1Click"),
           separator(),
           item("Addmusicfile1", "&Add audio file...", "Add audio file", "Ctrl+I",
                "Addmusicfile1Click"),
           item("Addrecursive1", "Add rec&ursive...", "Add all files from folder and subfolders",
                "Ctrl+U", "Addrecursive1Click"),
           item("Removefromlist1", "Remove from lis&t",
                "Take the selected rows out of the list (their files stay)", "Del",
                "Removefromlist1Click"),
           item("Moveup1", "Move rows u&p", "Move the selected rows one place up", "Ctrl+Up",
                "Moveup1Click"),
           item("Movedown1", "Move rows do&wn", "Move the selected rows one place down",
                "Ctrl+Down", "Movedown1Click"),
           item("Removeselected1", "Remo&ve/Unremove selected", "Remove/Unremove selected",
                "Ctrl+E", "Removeselected1Click"),
           item("Rename1", "&Rename selected", "Rename selected", "Ctrl+R", "Rename1Click"),
           item("Delete1", "&Delete selected", "Delete selected", "Ctrl+D", "Delete1Click"),
           item("Deleteandremove1", "De&lete and remove selected", "Delete and remove selected",
                "Ctrl+W", "Deleteandremove1Click"),
           separator(),
           item("Move1", "&Move selected to...", "Move selected to...", "Ctrl+M", "Move1Click"),
           item("Copyto1", "&Copy selected to...", "Copy selected to...", "Ctrl+C", "Copyto1Click"),
           separator(),
           item("Selectall1", "&Select all", "Select all", "Ctrl+A", "Selectall1Click"),
           item("Unselectall1", "U&nselect all", "Unselect all", "Ctrl+G", "Unselectall1Click"),
           item("Contrastselected1", "Con&trast selected", "Contrast selected", "Ctrl+T",
                "Contrastselected1Click"),
           item("Selectduplicates1", "Select dupl&icates",
                "Select the rows whose file stands on an earlier row", "",
                "Selectduplicates1Click"),
           item("Filter1", "&Filter rows...", "Show only the rows that hold a text", "Ctrl+K",
                "Filter1Click"),
           separator(),
           item("Removechecked1", "Remove/Unremove checked", "Remove/Unremove checked",
                "Ctrl+Alt+E", "Removechecked1Click"),
           item("Deletechecked1", "D&elete checked", "Delete checked", "Ctrl+Alt+D",
                "Deletechecked1Click"),
           item("Deleteandremovechecked1", "Delete and remove checked", "Delete and remove checked",
                "Ctrl+Alt+W", "Deleteandremovechecked1Click"),
           separator(),
           item("Movetochecked1", "M&ove checked to...", "Move checked to...", "Ctrl+Alt+M",
                "Movetochecked1Click"),
           item("Copyto3", "Co&py checked to... ", "Copy checked to...", "Ctrl+Alt+C",
                "Copyto3Click"),
           separator(),
           item("checkall1", "C&heck all", "Check all", "Ctrl+Alt+A", "checkall1Click"),
           item("Uncheckall1", "&Uncheck all", "Uncheck all", "Ctrl+Alt+G", "Uncheckall1Click"),
           item("Contrastchecked1", "Contrast c&hecked", "Contrast checked", "Ctrl+Alt+T",
                "Contrastchecked1Click"),
           separator(),
           item("Selectedtochecked1", "Selected to checked", "Selected to checked", "Ctrl+F",
                "Selectedtochecked1Click"),
           item("checkedtoselected1", "Checked to selected", "Checked to selected", "Ctrl+Alt+F",
                "checkedtoselected1Click"),
       }},
      {"Commands1",
       "&Commands",
       {
           item("Playmusicfile1", "Play selected music file", "Play music files", "Ctrl+P",
                "Playmusicfile1Click"),
       }},
      {"Tools1",
       "&Tools",
       {
           item("refreshlist1", "Refresh &list...", "Refresh list...", "", "refreshlist1Click"),
           item("Sortlist1", "&Sort list...", "", "", "Sortlist1Click"),
           item("listfixtool1", "List &fix tool...", "", "", "listfixtool1Click"),
           item("Filerenametool1", "Audio files &rename tool...",
                "Rename the rows' files from their tags", "", "Filerenametool1Click"),
           separator(),
           toggle("Historicmode1", "&Historic mode", "Historicmode1Click"),
       }},
      {"View1",
       "&View",
       {
           submenu("Listview2", "&List view", true,
                   {
                       radio("Icon1", "&Icon", "Icon1Click"),
                       radio("List1", "&List", "List1Click"),
                       radio("Report1", "&Report", "Report1Click", true),
                       radio("SmallIcon1", "&Small icon", "SmallIcon1Click"),
                   }),
           submenu("Browserview1", "Browser view", false,
                   {
                       radio("Icon2", "&Icon", "Icon2Click"),
                       radio("List2", "&List", "List2Click"),
                       radio("Report2", "&Report", "Report2Click", true),
                       radio("Smallicons1", "&Small icon", "Smallicons1Click"),
                   }),
       }},
      {"Help1",
       "&Help",
       {
           item("Contents1", "&Contents", "User manual", "F1", "Contents1Click"),
           item("About1", "&About...", "", "", "About1Click"),
       }},
  };
  return table;
}

// The digits at the end of a name do not pair up across the tables; only the third argument links
// them. Copyto2 here runs Copyto1, the copy of the selected rows, while Copycheckedto1 runs
// Copyto3, the copy of the checked ones. The names given here differ from those in the main menu,
// so a name still points to one item.
const std::vector<TPopupItemSpec>& popupMenuTable() {
  // View2 is written out as a braced entry because the helpers above make no context submenu. Its
  // runs field is empty, and its four children lead to the radio items of Listview2, not to those
  // of Browserview1.
  static const std::vector<TPopupItemSpec> table = {
      runs("Addaudiofile1", "&Add audio file...", "Addmusicfile1"),
      runs("Addrecursive2", "Add recursive...", "Addrecursive1"),
      runs("Removefromlist2", "Remove from lis&t", "Removefromlist1"),
      runs("RemoveUnremoveselected1", "Remo&ve/Unremove selected", "Removeselected1"),
      runs("Rename2", "&Rename selected", "Rename1"),
      runs("Delete2", "&Delete selected", "Delete1"),
      runs("Deleteandremoveselected1", "De&lete and remove selected", "Deleteandremove1"),
      popupSeparator(),
      runs("MoveTo1", "&Move selected to...", "Move1"),
      runs("Copyto2", "&Copy selected to...", "Copyto1"),
      popupSeparator(),
      runs("Selectall2", "&Select all", "Selectall1"),
      runs("Unselectall2", "U&nselect all", "Unselectall1"),
      runs("Contrastselected2", "Co&ntrast selected", "Contrastselected1"),
      popupSeparator(),
      runs("RemoveUnremovechecked1", "Remove/Unremove checked", "Removechecked1"),
      runs("Deletechecked2", "D&elete checked", "Deletechecked1"),
      runs("Deleteandremovechecked2", "Delete and remove checked", "Deleteandremovechecked1"),
      popupSeparator(),
      runs("Movecheckedto1", "M&ove checked to...", "Movetochecked1"),
      runs("Copycheckedto1", "Co&py checked to...", "Copyto3"),
      popupSeparator(),
      runs("Checkall2", "C&heck all", "checkall1"),
      runs("Uncheckall2", "&Uncheck all", "Uncheckall1"),
      runs("Contrastchecked2", "Contrast c&hecked", "Contrastchecked1"),
      popupSeparator(),
      runs("Selectedtochecked2", "Selected to checked", "Selectedtochecked1"),
      runs("Checkedtoselected2", "Checked to selected", "checkedtoselected1"),
      popupSeparator(),
      {K::submenu,
       "View2",
       "&View",
       {},
       {
           runs("Icon3", "&Icon", "Icon1"),
           runs("List3", "&List", "List1"),
           runs("Report3", "&Report", "Report1"),
           runs("Smallicon2", "&Small icon", "SmallIcon1"),
       }},
  };
  return table;
}

// The order of the entries is the order of the bars, whatever their numbers say: ToolBar2,
// ToolBar4 and ToolBar3 share the first row, and ToolBar1, the only one with rowBreak, opens the
// second.
const std::vector<TToolBarSpec>& toolBarTable() {
  // Buttons are main-menu names and must match them to the letter, case included: checkall1 and
  // refreshlist1 begin with a small letter, Uncheckall1 with a capital. Within ToolBar1 the groups
  // for selected rows come before those for checked rows.
  static const std::vector<TToolBarSpec> table = {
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
        "|",
        "Move1",
        "Copyto1",
        "|",
        "Selectall1",
        "Unselectall1",
        "Contrastselected1",
        "|",
        "Removechecked1",
        "Deletechecked1",
        "Deleteandremovechecked1",
        "|",
        "Movetochecked1",
        "Copyto3",
        "|",
        "checkall1",
        "Uncheckall1",
        "Contrastchecked1",
        "|",
        "Selectedtochecked1",
        "checkedtoselected1"}},
  };
  return table;
}

// The span is empty at present, so a loop over it does nothing and no handler counts as pending.
std::span<const TPendingCommand> pendingCommands() {
  // It must stay static, since the returned span only points at the array. The count is part of
  // the type and has to grow with the entries: one entry with a count of 0 does not compile, and
  // one entry with a count of 2 adds a second with an empty handler name and shownEnabled true.
  static constexpr std::array<TPendingCommand, 0> table = {};
  return table;
}

}  // namespace tunevine
