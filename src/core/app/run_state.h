#pragma once

#include <string>
#include <vector>

#include "core/app/rules_mode.h"
#include "core/files/file_stamp.h"
#include "core/playlist/list_locations.h"

namespace tunevine {

// The main window's state beside the rows. ListSaved is set by the named events and cleared
// by the tools that change what a save writes (sorting, relinking missing files); the window
// keeps it true exactly while what a save writes is what was last opened or saved (its
// history knows). mode is the user's choice of rules ("Historic mode"), which every command
// that reads a list or an audio file follows.
struct TRunState {
  std::string ListFileName;
  bool ListSaved = false;
  // The folders the list fix tool searched for the list shown, offered again for it alone:
  // another list (opened, or begun anew) starts from its own folder.
  std::vector<std::string> listFixFolders;
  TRulesMode mode = TRulesMode::modern;
  // Counts the times the list was named by a read or a write, so that the recent lists
  // hear of each one, also of the same name again.
  unsigned listNamings = 0;
  // Counts the lists begun (opened, emptied, the first one) and the writes, so that the
  // window's history hears of each: a list begun has no steps to undo, and what was written
  // is the saved state.
  unsigned listsBegun = 0;
  unsigned listsWritten = 0;
  // The form Save writes: the one the list was read in or saved in last; a new list's
  // paths are absolute.
  TListTextForm listForm;
  // The list file as it was when read or written, so that Save can tell when another
  // program has written it since.
  std::optional<TFileStamp> listStamp;

  void firstActivation() {
    ++listsBegun;
    ListFileName.clear();
    ListSaved = true;
    listFixFolders.clear();
    listForm = {};
    listStamp.reset();
  }
  // Also when reading the chosen file failed.
  void listOpened(const std::string& fileName) {
    ListFileName = fileName;
    listForm = {};
    listStamp = fileStampOf(fileName);
    ListSaved = true;
    listFixFolders.clear();
    ++listNamings;
    ++listsBegun;
  }
  void listEmptied() {
    ++listsBegun;
    ListFileName.clear();
    listForm = {};
    listStamp.reset();
    ListSaved = true;
    listFixFolders.clear();
  }
  void listWritten(const std::string& fileName) {
    ListFileName = fileName;
    ListSaved = true;
    ++listNamings;
    ++listsWritten;
  }
  void listChangedByTool() { ListSaved = false; }
};

}  // namespace tunevine
