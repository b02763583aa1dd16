#pragma once

#include <span>

#include "gui/kit/command_binding.h"
#include "gui/kit/command_context.h"
#include "platform/dialogs.h"
#include "platform/opener.h"

namespace tunevine {

// The Help menu: the user manual in the desktop's browser, and the About box.
class THelpCommands {
 public:
  explicit THelpCommands(const TCommandContext& context)
      : dialogs_(context.dialogs), opener_(context.platform.opener) {}

  static std::span<const TCommand<THelpCommands>> commands();

  // The manual installed beside the program; an error box says where it was looked for when
  // it is not there.
  void Contents1Click();
  // The version, the licence and where the manual is.
  void About1Click();

 private:
  IDialogs& dialogs_;
  IOpener& opener_;
};

}  // namespace tunevine
