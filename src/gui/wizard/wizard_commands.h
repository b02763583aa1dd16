#pragma once

#include <span>

#include "gui/app/command_binding.h"

namespace tunevine {

class TForm4;

// "Refresh list...": shows the refresh wizard modally and does nothing else; what the
// wizard does is its own affair.
class TWizardCommands {
 public:
  explicit TWizardCommands(TForm4& wizard) : wizard_(wizard) {}

  static std::span<const TCommand<TWizardCommands>> commands();

  void refreshlist1Click();

 private:
  TForm4& wizard_;
};

}  // namespace tunevine
