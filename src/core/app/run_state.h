#pragma once

#include <string>
#include <vector>

#include "core/app/rules_mode.h"
#include "core/files/file_stamp.h"
#include "core/playlist/list_locations.h"

namespace tunevine {

// The main window's state beside the rows. ListSaved is set by the named events and
// cleared by a mouse click on the list and by the tools that change what a save writes
// (sorting, relinking missing files). mode is the user's choice of rules ("Historic mode"),
// which every command that reads a list or an audio file follows.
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
  // The form Save writes: the one the list was read in or saved in last; a new list's
  // paths are absolute.
  TListTextForm listForm;
  // The list file as it was when read or written, so that Save can tell when another
  // program has written it since.
  std::optional<TFileStamp> listStamp;

  void firstActivation() {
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
  }
  void listEmptied() {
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
  }
  void listClicked() { ListSaved = false; }
  void listChangedByTool() { ListSaved = false; }
};

}  // namespace tunevine
