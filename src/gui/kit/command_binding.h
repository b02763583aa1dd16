#pragma once

#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tunevine {

// One command of a handler class: the handler name that the command tables give its items,
// and the member function that runs it. Each handler class lists its own in a table:
//   static std::span<const TCommand<TListFileCommands>> commands();
template <class THandlers>
struct TCommand {
  std::string_view handler;
  void (THandlers::*run)();
};

// Every handler the window can run, collected from the handler classes' tables.
class TCommandBindings {
 public:
  template <class THandlers>
  void collect(THandlers& handlers) {
    for (const TCommand<THandlers>& command : THandlers::commands()) {
      bind(command.handler, [&handlers, run = command.run] { (handlers.*run)(); });
    }
  }

  // The handler's run, or null when no class binds the name.
  const std::function<void()>* find(std::string_view handler) const;
  std::set<std::string, std::less<>> names() const;
  // Names that more than one table binds; the first binding is kept.
  const std::vector<std::string>& boundTwice() const { return boundTwice_; }

 private:
  void bind(std::string_view handler, std::function<void()> run);

  std::map<std::string, std::function<void()>, std::less<>> runs_;
  std::vector<std::string> boundTwice_;
};

}  // namespace tunevine
