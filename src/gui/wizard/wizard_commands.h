#pragma once

#include <span>

#include "gui/kit/command_binding.h"
#include "gui/kit/command_context.h"

namespace tunevine {

class TForm4;

// "Refresh list...": shows the refresh wizard modally and does nothing else; what the
// wizard does is its own affair.
class TWizardCommands {
 public:
  explicit TWizardCommands(const TCommandContext& context) : wizard_(context.refreshWizard) {}

  static std::span<const TCommand<TWizardCommands>> commands();

  void refreshlist1Click();

 private:
  TForm4& wizard_;
};

}  // namespace tunevine
