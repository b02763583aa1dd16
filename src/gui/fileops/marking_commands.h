/*
 * Connects the menu's marking handlers to core functions that work on one document. Ten of the
 * handlers differ only in the TMarkCommand they pass to run(), which forwards it with the rows;
 * selecting duplicates calls its own core function instead. The object keeps no state besides a
 * reference to the document, so the document must outlive it.
 */
#pragma once

#include <span>

#include "core/document/document.h"
#include "core/fileops/duplicates.h"
#include "core/fileops/marking.h"
#include "gui/kit/command_binding.h"
#include "gui/kit/command_context.h"

namespace tunevine {

// The marking commands of the Edit menu, each running its core command over the rows.
class TMarkingCommands {
 public:
  explicit TMarkingCommands(const TCommandContext& context) : rows_(context.rows) {}

  static std::span<const TCommand<TMarkingCommands>> commands();

  void Selectall1Click() { run(TMarkCommand::selectAll); }
  void Unselectall1Click() { run(TMarkCommand::unselectAll); }
  void Contrastselected1Click() { run(TMarkCommand::contrastSelected); }
  void checkall1Click() { run(TMarkCommand::checkAll); }
  void Uncheckall1Click() { run(TMarkCommand::uncheckAll); }
  void Contrastchecked1Click() { run(TMarkCommand::contrastChecked); }
  void Selectedtochecked1Click() { run(TMarkCommand::selectedToChecked); }
  void checkedtoselected1Click() { run(TMarkCommand::checkedToSelected); }
  void Removeselected1Click() { run(TMarkCommand::removeSelected); }
  void Removechecked1Click() { run(TMarkCommand::removeChecked); }
  void Selectduplicates1Click() { selectDuplicates(rows_); }

 private:
  void run(TMarkCommand command) { runMarkCommand(command, rows_); }

  TDocument& rows_;
};

}  // namespace tunevine
