#pragma once

#include <span>

#include "core/document/document.h"
#include "core/document/history.h"
#include "gui/kit/command_binding.h"
#include "gui/kit/command_context.h"

namespace tunevine {

// The commands of the list as a document: Undo and Redo of the history's steps, "Remove from
// list" (the selected rows out, their files untouched), and moving the selected rows a place
// up or down.
class TDocumentCommands {
 public:
  explicit TDocumentCommands(const TCommandContext& context);

  static std::span<const TCommand<TDocumentCommands>> commands();

  void Undo1Click();
  void Redo1Click();
  void Removefromlist1Click();
  void Moveup1Click();
  void Movedown1Click();

 private:
  void showFocusedRow();

  TDocument& rows_;
  THistory& history_;
  TPlaylistView& listView_;
};

}  // namespace tunevine
