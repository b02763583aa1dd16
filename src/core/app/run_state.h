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

  void FirstActivation() {
    ListFileName.clear();
    ListSaved = true;
  }
  // Also when reading the chosen file failed.
  void ListOpened(const std::string& fileName) {
    ListFileName = fileName;
    ListSaved = true;
  }
  void ListEmptied() {
    ListFileName.clear();
    ListSaved = true;
  }
  void ListWritten(const std::string& fileName) {
    ListFileName = fileName;
    ListSaved = true;
  }
  void ListClicked() { ListSaved = false; }
  void ListChangedByTool() { ListSaved = false; }
};

}  // namespace tunevine
