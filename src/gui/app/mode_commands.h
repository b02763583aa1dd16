#pragma once

#include <functional>
#include <span>

#include "core/app/run_state.h"
#include "gui/kit/command_binding.h"
#include "gui/kit/command_context.h"

namespace tunevine {

// "Historic mode" (Tools): the one switch between today's rules and the historic ones
// (TRulesMode). It starts as the user left it in the last run and is saved when changed.
class TModeCommands {
 public:
  // shown is told the mode whenever it is set, so the menu item shows it checked or not.
  TModeCommands(const TCommandContext& context, std::function<void(TRulesMode)> shown);

  static std::span<const TCommand<TModeCommands>> commands();

  void Historicmode1Click();
  // Shows the mode in the menu (after the menus are built).
  void show() const;

 private:
  TRunState& state_;
  std::function<void(TRulesMode)> shown_;
};

}  // namespace tunevine
