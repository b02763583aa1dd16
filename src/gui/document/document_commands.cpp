/*
 * Binds handler names to the commands that undo, redo, remove and move rows. Each hands its work
 * to the history or to a function on the document, which acts on the rows marked as selected. Only
 * the moves touch the view directly, and only when they report that something moved.
 */
#include "gui/document/document_commands.h"

#include <array>

#include "core/document/arrange.h"
#include "gui/kit/playlist_view.h"

namespace tunevine {

TDocumentCommands::TDocumentCommands(const TCommandContext& context)
    : rows_(context.rows), history_(context.history), listView_(context.listView) {}

std::span<const TCommand<TDocumentCommands>> TDocumentCommands::commands() {
  using T = TDocumentCommands;
  static constexpr std::array<TCommand<T>, 5> table = {{
      {"Undo1Click", &T::Undo1Click},
      {"Redo1Click", &T::Redo1Click},
      {"Removefromlist1Click", &T::Removefromlist1Click},
      {"Moveup1Click", &T::Moveup1Click},
      {"Movedown1Click", &T::Movedown1Click},
  }};
  return table;
}

void TDocumentCommands::Undo1Click() {
  history_.undo();
}

void TDocumentCommands::Redo1Click() {
  history_.redo();
}

void TDocumentCommands::Removefromlist1Click() {
  removeSelectedTracks(rows_);
}

void TDocumentCommands::Moveup1Click() {
  // When nothing moved, the view keeps its scroll position.
  if (moveSelectedTracks(rows_, TMoveDirection::up)) showFocusedRow();
}

void TDocumentCommands::Movedown1Click() {
  if (moveSelectedTracks(rows_, TMoveDirection::down)) showFocusedRow();
}

// Must run after the move, since it asks for the focused row's index anew: focus that went from
// row 5 to row 4 scrolls to 4. Without a focused row nothing scrolls.
void TDocumentCommands::showFocusedRow() {
  // The rows moved under the user's eyes: the one the keys move from stays in view.
  if (const auto focused = rows_.focusedIndex()) listView_.showRow(static_cast<int>(*focused));
}

}  // namespace tunevine
