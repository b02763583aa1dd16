#pragma once

#include <string>

namespace tunevine {

// The main window's state beside the rows. ListSaved is set by the named events and
// cleared by a mouse click on the list and by the tools that change what a save writes
// (sorting, relinking missing files).
struct TRunState {
  std::string ListFileName;
  bool ListSaved = false;
  int MouseDownX = 0;  // -1: no drag gesture armed
  int MouseDownY = 0;
  // Counts the times the list was named by a read or a write, so that the recent lists
  // hear of each one, also of the same name again.
  unsigned listNamings = 0;

  void firstActivation() {
    ListFileName.clear();
    ListSaved = true;
  }
  // Also when reading the chosen file failed.
  void listOpened(const std::string& fileName) {
    ListFileName = fileName;
    ListSaved = true;
    ++listNamings;
  }
  void listEmptied() {
    ListFileName.clear();
    ListSaved = true;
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
