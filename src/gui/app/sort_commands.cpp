/*
 * Binds the sort handler, which asks for keys and reorders the rows by them.
 */
#include "gui/app/sort_commands.h"

#include <array>

namespace tunevine {

std::span<const TCommand<TSortCommands>> TSortCommands::commands() {
  static constexpr std::array<TCommand<TSortCommands>, 1> table = {{
      {"Sortlist1Click", &TSortCommands::Sortlist1Click},
  }};
  return table;
}

void TSortCommands::Sortlist1Click() {
  const std::optional<std::vector<TSortKey>> keys = dialog_.chooseSortKeys(lastKeys_);
  if (!keys || keys->empty()) return;
  // Reached only after a real choice, so cancelling keeps the earlier keys for next time.
  lastKeys_ = *keys;
  sortList(rows_, state_, lastKeys_);
}

}  // namespace tunevine
